/* SPDX-License-Identifier: MIT */
/*
 * A host written in C99 against the public header: the header compiles as
 * strict C, and a short HR session through it gives the expected rates.
 * Exits non-zero on the first mismatch.
 */
#include <stdio.h>

#include "gap_then_mark.h"
#include "physiorate.h"

static int expect(const char *what, long got, long want) {
  if (got != want) {
    fprintf(stderr, "%s: got %ld, want %ld\n", what, got, want);
    return 1;
  }
  return 0;
}

int main(void) {
  int failures = 0;
  int mark;
  int stray = 0;
  int32_t held = 0;
  failures += expect("reset", MRI_HR_Cal(0, 1), 0);
  for (mark = 1; mark <= 4; ++mark) {
    held = gap_then_mark(MRI_HR_Cal, 500, held, &stray);
  }
  failures += expect("HR after four marks 500 apart", held, 60);
  failures += expect("plain samples off the held rate", stray, 0);
  failures += expect("reset bit", MRI_HR_Cal(PHYSIORATE_RESET_BIT, 0), 0);
  failures += expect("CalcPR reset", CalcPR(0, 1), 0);
  failures += expect("CalcPR 200", CalcPR(200, 0), 0);
  failures += expect("CalcPR 200", CalcPR(200, 0), 0);
  failures += expect("CalcPR 200", CalcPR(200, 0), 60);
  failures += expect("CalcRR 300", CalcRR(300, 0), 0);
  failures += expect("CalcRR 300", CalcRR(300, 0), 0);
  failures += expect("CalcRR 300", CalcRR(300, 0), 20);
  return failures == 0 ? 0 : 1;
}
