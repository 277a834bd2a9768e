/* SPDX-License-Identifier: MIT */
/*
 * The smallest program built against an installed physiorate: it feeds one
 * breathing stream, a breath every 3 s at 100 samples per second, and
 * prints the respiration rate at each breath (0 0 0 20 20 20).
 */
#include <stdio.h>

#include <physiorate.h>

int main(void) {
  int breath;
  int32_t rate = 0;
  (void)MRI_RR_Cal(0, 1);
  for (breath = 0; breath < 6; ++breath) {
    int sample;
    for (sample = 1; sample < 300; ++sample) {
      (void)MRI_RR_Cal(0, 0);
    }
    rate = MRI_RR_Cal(PHYSIORATE_TRIGGER_BIT, 0);
    printf("%d%s", (int)rate, breath < 5 ? " " : "\n");
  }
  return rate == 20 ? 0 : 1;
}
