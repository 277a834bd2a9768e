/* SPDX-License-Identifier: MIT */
/*
 * The stream step of the C test hosts: gap - 1 plain samples on one front
 * end, then a trigger mark.  The plain samples must all return the rate the
 * channel held before them; the mark's answer is the new held rate.
 */
#ifndef PHYSIORATE_TESTS_GAP_THEN_MARK_H
#define PHYSIORATE_TESTS_GAP_THEN_MARK_H

#include <stdint.h>

#include "physiorate.h"

typedef int32_t(PHYSIORATE_CALL *GapFrontEnd)(uint16_t, uint16_t);

/* Returns what the mark returned; adds to *stray the plain samples that did
 * not return `held`. */
static int32_t gap_then_mark(GapFrontEnd front_end, int gap, int32_t held,
                             int *stray) {
  int sample;
  for (sample = 1; sample < gap; ++sample) {
    if (front_end(0, 0) != held) {
      ++*stray;
    }
  }
  return front_end(PHYSIORATE_TRIGGER_BIT, 0);
}

#endif
