/*
 * SPDX-License-Identifier: MIT
 *
 * A Windows host linked against an import library of physiorate.dll
 * (physiorate.lib or libphysiorate.dll.a), as an integrator's program is:
 * the loader resolves the six imports when the program starts, and the
 * program calls them through the public header.  Each of the six is
 * called and checked; exits non-zero on any mismatch.
 */
#include <stdio.h>

#include "physiorate.h"

static int failures;

static void expect(const char *what, long got, long want) {
  if (got != want) {
    fprintf(stderr, "%s: got %ld, want %ld\n", what, got, want);
    ++failures;
  }
}

/* One trigger mark after `gap` - 1 plain samples; the rate at the mark. */
static long mark_after(int32_t(PHYSIORATE_CALL *front_end)(uint16_t, uint16_t),
                       int gap) {
  int sample;
  for (sample = 1; sample < gap; ++sample) {
    (void)front_end(0, 0);
  }
  return front_end(PHYSIORATE_TRIGGER_BIT, 0);
}

int main(void) {
  int mark;
  expect("CalcRR 300 from load", CalcRR(300, 0), 0);
  expect("CalcRR 300", CalcRR(300, 0), 0);
  expect("CalcRR 300", CalcRR(300, 0), 20);

  expect("MRI_HR_Cal reset", MRI_HR_Cal(0, 1), 0);
  expect("MRI_PR_Cal reset", MRI_PR_Cal(PHYSIORATE_RESET_BIT, 0), 0);
  expect("MRI_RR_Cal reset", MRI_RR_Cal(0, 1), 0);
  for (mark = 0; mark < 3; ++mark) {
    expect("MRI_HR_Cal warm-up", mark_after(MRI_HR_Cal, 500), 0);
    expect("MRI_PR_Cal warm-up", mark_after(MRI_PR_Cal, 200), 0);
    expect("MRI_RR_Cal warm-up", mark_after(MRI_RR_Cal, 300), 0);
  }
  expect("MRI_HR_Cal every 500", mark_after(MRI_HR_Cal, 500), 60);
  expect("MRI_PR_Cal every 200", mark_after(MRI_PR_Cal, 200), 60);
  expect("MRI_RR_Cal every 300", mark_after(MRI_RR_Cal, 300), 20);

  /* The estimators share their records with the front ends. */
  expect("CalcHR 1001 against the front end's history", CalcHR(1001, 0), 60);
  expect("CalcPR reset", CalcPR(0, 1), 0);
  expect("CalcPR 200 after its reset", CalcPR(200, 0), 0);

  if (failures == 0) {
    printf("linked host: the six imports resolve and answer as expected\n");
  }
  return failures == 0 ? 0 : 1;
}
