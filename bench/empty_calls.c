/* SPDX-License-Identifier: MIT */
/* The baseline of the benchmarks: empty functions with the signatures of
 * the library's exports, in a shared library of their own, so that a call
 * of one costs what a call into physiorate costs before any of its work:
 * the call through the procedure linkage table, the arguments and the
 * return. */
#include "empty_calls.h"

int32_t empty_front_end(uint16_t status, uint16_t reset) {
  (void)status;
  (void)reset;
  return 0;
}

uint16_t empty_beat_estimator(uint16_t interval, uint8_t reset) {
  (void)interval;
  (void)reset;
  return 0;
}

int32_t empty_breath_estimator(uint16_t interval, uint8_t reset) {
  (void)interval;
  (void)reset;
  return 0;
}
