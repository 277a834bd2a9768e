/*
 * A host that defines functions of its own named like the library's
 * estimators.  The library's front ends must still reach the library's own
 * estimators: a trigger every 500 samples after a reset gives 60 at the
 * fourth mark.  The host's CalcHR answers 999 so that a captured call shows.
 */
#include <stdio.h>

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

static long marks_apart(int32_t (*front_end)(uint16_t, uint16_t), int gap) {
  long held = 0;
  int mark;
  (void)front_end(0, 1);
  for (mark = 1; mark <= 4; ++mark) {
    int sample;
    for (sample = 1; sample < gap; ++sample) {
      (void)front_end(0, 0);
    }
    held = front_end(PHYSIORATE_TRIGGER_BIT, 0);
  }
  return held;
}

int main(void) {
  const long hr = marks_apart(MRI_HR_Cal, 500);
  const long rr = marks_apart(MRI_RR_Cal, 300);
  if (hr != 60 || rr != 20 || host_calls != 0) {
    fprintf(stderr, "HR %ld (want 60), RR %ld (want 20), host calls %d\n", hr,
            rr, host_calls);
    return 1;
  }
  return 0;
}
