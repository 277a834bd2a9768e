/* SPDX-License-Identifier: MIT */
/*
 * The semihosting interface of the test programs on the build machine:
 * standard output and the exit status, so that the same program runs
 * there and on the emulated cores.
 */
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>

#include "semihosting.h"

void semihosting_write(const char *text) { fputs(text, stdout); }

void semihosting_write_u32(uint32_t value) { printf("%" PRIu32, value); }

void semihosting_exit(int ok) { exit(ok ? EXIT_SUCCESS : EXIT_FAILURE); }
