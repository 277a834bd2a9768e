/* SPDX-License-Identifier: MIT */
/*
 * Output and exit of a program under a debugger or emulator that offers
 * Arm semihosting (qemu-system-arm -semihosting): text goes to the host's
 * standard output, and the program's end becomes the emulator's exit
 * status.
 *
 * What it does not do: no input, no files, no formatting beyond unsigned
 * numbers; nothing here is linked into the library.
 */
#ifndef PHYSIORATE_SEMIHOSTING_H
#define PHYSIORATE_SEMIHOSTING_H

#include <stdint.h>

void semihosting_write(const char *text);
/* In decimal. */
void semihosting_write_u32(uint32_t value);
/* Ends the program: exit status 0 when ok is nonzero, 1 otherwise. */
void semihosting_exit(int ok) __attribute__((noreturn));

#endif
