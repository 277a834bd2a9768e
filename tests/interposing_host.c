/* SPDX-License-Identifier: MIT */
/*
 * A host that defines functions of its own named like the library's
 * estimators.  The library's front ends must still reach the library's own
 * estimators: a trigger every 500 samples after a reset gives 60 at the
 * fourth mark.  The host's CalcHR answers 999 so that a captured call shows.
 */
#include <stdio.h>

#include "gap_then_mark.h"
#include "physiorate.h"

static int host_calls;

uint16_t CalcHR(uint16_t interval, uint8_t reset) {
  (void)interval;
  (void)reset;
  ++host_calls;
  return 999;
}

int32_t CalcRR(uint16_t interval, uint8_t reset) {
  (void)interval;
  (void)reset;
  ++host_calls;
  return 99;
}

static int stray;

static long marks_apart(GapFrontEnd front_end, int gap) {
  int32_t held = 0;
  int mark;
  (void)front_end(0, 1);
  for (mark = 1; mark <= 4; ++mark) {
    held = gap_then_mark(front_end, gap, held, &stray);
  }
  return held;
}

int main(void) {
  const long hr = marks_apart(MRI_HR_Cal, 500);
  const long rr = marks_apart(MRI_RR_Cal, 300);
  if (hr != 60 || rr != 20 || host_calls != 0 || stray != 0) {
    fprintf(stderr,
            "HR %ld (want 60), RR %ld (want 20), host calls %d, plain "
            "samples off the held rate %d\n",
            hr, rr, host_calls, stray);
    return 1;
  }
  return 0;
}
