/* Drives one function a given number of times, for counting instructions
 * under valgrind's callgrind: the difference between two runs of different
 * length, divided by the difference in calls, is the exact count per call,
 * with start-up, loading and the loop's own work the same in both.
 *
 * usage: instruction_driver WHAT CALLS
 *   WHAT: empty, hr, pr, rr (plain samples through the front end),
 *         hr-beat, pr-beat, rr-beat (intervals of 500, 200 and 300 samples
 *         ending in a trigger mark; CALLS counts intervals),
 *         calc-hr, calc-pr, calc-rr, empty-beat, empty-breath (direct
 *         estimator calls at a steady 500, 200 and 300). */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "empty_calls.h"
#include "physiorate.h"

typedef int32_t (*front_end)(uint16_t, uint16_t);

static volatile int32_t sink;

static void plain(front_end f, unsigned long calls) {
  for (unsigned long i = 0; i < calls; ++i) {
    sink = f(0, 0);
  }
}

static void intervals(front_end f, unsigned long calls, unsigned samples) {
  f(0, 1);
  for (unsigned long i = 0; i < calls; ++i) {
    for (unsigned s = 1; s < samples; ++s) {
      sink = f(0, 0);
    }
    sink = f(PHYSIORATE_TRIGGER_BIT, 0);
  }
}

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: instruction_driver WHAT CALLS\n");
    return 2;
  }
  const char *what = argv[1];
  const unsigned long calls = strtoul(argv[2], NULL, 10);
  unsigned long i;
  if (strcmp(what, "empty") == 0) {
    plain(empty_front_end, calls);
  } else if (strcmp(what, "hr") == 0) {
    plain(MRI_HR_Cal, calls);
  } else if (strcmp(what, "pr") == 0) {
    plain(MRI_PR_Cal, calls);
  } else if (strcmp(what, "rr") == 0) {
    plain(MRI_RR_Cal, calls);
  } else if (strcmp(what, "hr-beat") == 0) {
    intervals(MRI_HR_Cal, calls, 500);
  } else if (strcmp(what, "pr-beat") == 0) {
    intervals(MRI_PR_Cal, calls, 200);
  } else if (strcmp(what, "rr-beat") == 0) {
    intervals(MRI_RR_Cal, calls, 300);
  } else if (strcmp(what, "empty-beat") == 0) {
    for (i = 0; i < calls; ++i) {
      sink = empty_beat_estimator(500, 0);
    }
  } else if (strcmp(what, "calc-hr") == 0) {
    for (i = 0; i < calls; ++i) {
      sink = CalcHR(500, 0);
    }
  } else if (strcmp(what, "calc-pr") == 0) {
    for (i = 0; i < calls; ++i) {
      sink = CalcPR(200, 0);
    }
  } else if (strcmp(what, "empty-breath") == 0) {
    for (i = 0; i < calls; ++i) {
      sink = empty_breath_estimator(300, 0);
    }
  } else if (strcmp(what, "calc-rr") == 0) {
    for (i = 0; i < calls; ++i) {
      sink = CalcRR(300, 0);
    }
  } else {
    fprintf(stderr, "instruction_driver: unknown '%s'\n", what);
    return 2;
  }
  return 0;
}
