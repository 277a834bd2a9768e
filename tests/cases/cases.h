/* SPDX-License-Identifier: MIT */
/*
 * Cases of the library's behaviour as plain data, for a program without a
 * test framework, a heap or a C library: each case is a list of calls,
 * each call repeated `count` times and expected to return `expected` every
 * time.  The same table runs on the build machine and on every emulated
 * core (run_cases.c).
 *
 * What it does not do: it holds no case of argument bits beyond the
 * declared widths (these programs call through the public header, which
 * cuts them off); the seeded stream (stream.c) passes such bits.
 */
#ifndef PHYSIORATE_FIRMWARE_CASES_H
#define PHYSIORATE_FIRMWARE_CASES_H

#include <stdint.h>

enum export_id { CALC_HR, CALC_PR, CALC_RR, MRI_HR, MRI_PR, MRI_RR };

struct call {
  uint8_t export_id;
  uint16_t first;  /* interval or status */
  uint16_t second; /* reset */
  uint16_t expected;
  uint16_t count;
};

struct case_ {
  const char *name;
  /* The first case runs on the library as it was loaded; every later one
   * starts with a reset of all three channels, which puts all six records
   * back into their load state. */
  const struct call *calls;
  uint16_t call_count;
};

extern const struct case_ cases[];
extern const uint16_t case_count;

#endif
