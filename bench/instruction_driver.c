/* SPDX-License-Identifier: MIT */
/* Drives one function a given number of times, for counting instructions
 * under valgrind's callgrind: the difference between two runs of different
 * length, divided by the difference in calls, is the exact count per call,
 * with start-up, loading and the loop's own work the same in both.  Every
 * function of one kind runs in the same loop, so the loop cancels out of
 * the difference to the empty function too.
 *
 * usage: instruction_driver WHAT CALLS
 *   WHAT: empty, hr, pr, rr (plain samples through the front end),
 *         hr-beat, pr-beat, rr-beat (intervals of 500, 200 and 300 samples
 *         ending in a trigger mark; CALLS counts intervals),
 *         calc-hr, calc-pr, calc-rr, empty-beat, empty-breath (direct
 *         estimator calls at a steady 500, 200 and 300). */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "empty_calls.h"
#include "physiorate.h"

typedef int32_t (*front_end)(uint16_t, uint16_t);
typedef uint16_t (*beat_estimator)(uint16_t, uint8_t);
typedef int32_t (*breath_estimator)(uint16_t, uint8_t);

static volatile int32_t sink;

/* samples 0: plain samples only; otherwise intervals of that many samples,
 * the last one a trigger mark. */
static void front_end_calls(front_end f, unsigned samples,
                            unsigned long calls) {
  unsigned long i;
  unsigned s;
  if (samples == 0) {
    for (i = 0; i < calls; ++i) {
      sink = f(0, 0);
    }
    return;
  }
  f(0, 1);
  for (i = 0; i < calls; ++i) {
    for (s = 1; s < samples; ++s) {
      sink = f(0, 0);
    }
    sink = f(PHYSIORATE_TRIGGER_BIT, 0);
  }
}

static void beat_calls(beat_estimator f, uint16_t interval,
                       unsigned long calls) {
  unsigned long i;
  for (i = 0; i < calls; ++i) {
    sink = f(interval, 0);
  }
}

static void breath_calls(breath_estimator f, uint16_t interval,
                         unsigned long calls) {
  unsigned long i;
  for (i = 0; i < calls; ++i) {
    sink = f(interval, 0);
  }
}

static const struct {
  const char *what;
  front_end f;
  unsigned samples;
} front_ends[] = {{"empty", empty_front_end, 0}, {"hr", MRI_HR_Cal, 0},
                  {"pr", MRI_PR_Cal, 0},         {"rr", MRI_RR_Cal, 0},
                  {"hr-beat", MRI_HR_Cal, 500},  {"pr-beat", MRI_PR_Cal, 200},
                  {"rr-beat", MRI_RR_Cal, 300}};

static const struct {
  const char *what;
  beat_estimator f;
  uint16_t interval;
} beat_estimators[] = {{"empty-beat", empty_beat_estimator, 500},
                       {"calc-hr", CalcHR, 500},
                       {"calc-pr", CalcPR, 200}};

static const struct {
  const char *what;
  breath_estimator f;
  uint16_t interval;
} breath_estimators[] = {{"empty-breath", empty_breath_estimator, 300},
                         {"calc-rr", CalcRR, 300}};

#define COUNT(table) (sizeof(table) / sizeof((table)[0]))

int main(int argc, char **argv) {
  const char *what;
  unsigned long calls;
  size_t k;
  if (argc != 3) {
    fprintf(stderr, "usage: instruction_driver WHAT CALLS\n");
    return 2;
  }
  what = argv[1];
  calls = strtoul(argv[2], NULL, 10);
  for (k = 0; k < COUNT(front_ends); ++k) {
    if (strcmp(what, front_ends[k].what) == 0) {
      front_end_calls(front_ends[k].f, front_ends[k].samples, calls);
      return 0;
    }
  }
  for (k = 0; k < COUNT(beat_estimators); ++k) {
    if (strcmp(what, beat_estimators[k].what) == 0) {
      beat_calls(beat_estimators[k].f, beat_estimators[k].interval, calls);
      return 0;
    }
  }
  for (k = 0; k < COUNT(breath_estimators); ++k) {
    if (strcmp(what, breath_estimators[k].what) == 0) {
      breath_calls(breath_estimators[k].f, breath_estimators[k].interval,
                   calls);
      return 0;
    }
  }
  fprintf(stderr, "instruction_driver: unknown '%s'\n", what);
  return 2;
}
