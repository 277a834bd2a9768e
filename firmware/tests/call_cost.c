/* SPDX-License-Identifier: MIT */
/*
 * The calls whose instructions count_instructions.py counts under qemu's
 * instruction trace: each channel is brought into its steady state (a
 * reset, then marks at a steady interval), and each measured call runs
 * between probe_begin() and probe_end().  The program writes the name of
 * each measured call, in order, one a line; the trace gives the count of
 * each, in the same order.
 *
 * The calls are those of the build machine's instruction counts
 * (bench/count_instructions.sh): a plain sample, a trigger mark at a
 * steady 500, 200 and 300 samples, and a direct estimator call at those
 * steady intervals.
 *
 * What it does not do: it judges no count; the check does.
 */
#include "physiorate.h"
#include "semihosting.h"

typedef int32_t (*front_end)(uint16_t, uint16_t);

/* Not inlined, and kept apart from the measured call by the compiler's
 * barrier: the trace finds them by address. */
__attribute__((noinline)) void probe_begin(void);
__attribute__((noinline)) void probe_end(void);
void probe_begin(void) { __asm__ volatile("" ::: "memory"); }
void probe_end(void) { __asm__ volatile("" ::: "memory"); }

static volatile uint32_t sink;

/* A reset, then eight marks `interval` samples apart. */
static void settle(front_end call, uint16_t interval) {
  (void)call(0, 1);
  for (unsigned mark = 0; mark < 8; ++mark) {
    for (unsigned n = 1; n < interval; ++n) {
      (void)call(0, 0);
    }
    (void)call(PHYSIORATE_TRIGGER_BIT, 0);
  }
}

/* The names as the build machine's counts have them:
 * "trigger sample, MRI_HR_Cal (every 500)". */
static void measure_front_end(const char *name, const char *every,
                              front_end call, uint16_t interval) {
  settle(call, interval);
  semihosting_write("plain sample, ");
  semihosting_write(name);
  semihosting_write("\n");
  probe_begin();
  sink = (uint32_t)call(0, 0);
  probe_end();
  for (unsigned n = 2; n < interval; ++n) {
    (void)call(0, 0);
  }
  semihosting_write("trigger sample, ");
  semihosting_write(name);
  semihosting_write(" (every ");
  semihosting_write(every);
  semihosting_write(")\n");
  probe_begin();
  sink = (uint32_t)call(PHYSIORATE_TRIGGER_BIT, 0);
  probe_end();
}

int main(void) {
  measure_front_end("MRI_HR_Cal", "500", MRI_HR_Cal, 500);
  measure_front_end("MRI_PR_Cal", "200", MRI_PR_Cal, 200);
  measure_front_end("MRI_RR_Cal", "300", MRI_RR_Cal, 300);
  for (unsigned n = 0; n < 8; ++n) {
    (void)CalcHR(500, 0);
    (void)CalcPR(200, 0);
    (void)CalcRR(300, 0);
  }
  semihosting_write("CalcHR, steady 500\n");
  probe_begin();
  sink = CalcHR(500, 0);
  probe_end();
  semihosting_write("CalcPR, steady 200\n");
  probe_begin();
  sink = CalcPR(200, 0);
  probe_end();
  semihosting_write("CalcRR, steady 300\n");
  probe_begin();
  sink = (uint32_t)CalcRR(300, 0);
  probe_end();
  return 0;
}
