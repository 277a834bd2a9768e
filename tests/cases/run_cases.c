/* SPDX-License-Identifier: MIT */
/*
 * Runs the table of cases (cases.c) through the public header and reports
 * every call whose result differs from the table: the case's name, the
 * call's index in the case, the result and the expected value.  The same
 * program runs on the build machine and on the emulated cores; its output
 * goes through the semihosting interface, which the build machine's
 * version writes to standard output.
 *
 * What it does not do: it stops at no failure, so that one run shows them
 * all, and it reloads nothing (see cases.h).
 */
#include "cases.h"
#include "physiorate.h"
#include "semihosting.h"

static uint32_t call_export(const struct call *c) {
  switch (c->export_id) {
  case CALC_HR:
    return CalcHR(c->first, (uint8_t)c->second);
  case CALC_PR:
    return CalcPR(c->first, (uint8_t)c->second);
  case CALC_RR:
    return (uint32_t)CalcRR(c->first, (uint8_t)c->second);
  case MRI_HR:
    return (uint32_t)MRI_HR_Cal(c->first, c->second);
  case MRI_PR:
    return (uint32_t)MRI_PR_Cal(c->first, c->second);
  default:
    return (uint32_t)MRI_RR_Cal(c->first, c->second);
  }
}

static void report(const char *name, uint32_t index, uint32_t result,
                   uint32_t expected) {
  semihosting_write("FAILED ");
  semihosting_write(name);
  semihosting_write(" call ");
  semihosting_write_u32(index);
  semihosting_write(": ");
  semihosting_write_u32(result);
  semihosting_write(", expected ");
  semihosting_write_u32(expected);
  semihosting_write("\n");
}

/* The failures of one case. */
static uint32_t run_case(const struct case_ *c) {
  uint32_t failures = 0;
  uint32_t index = 0;
  for (uint16_t i = 0; i < c->call_count; ++i) {
    const struct call *call = &c->calls[i];
    for (uint16_t n = 0; n < call->count; ++n, ++index) {
      const uint32_t result = call_export(call);
      if (result != call->expected) {
        report(c->name, index, result, call->expected);
        ++failures;
      }
    }
  }
  return failures;
}

int main(void) {
  uint32_t failures = 0;
  for (uint16_t i = 0; i < case_count; ++i) {
    if (i > 0) {
      (void)MRI_HR_Cal(0, 1);
      (void)MRI_PR_Cal(0, 1);
      (void)MRI_RR_Cal(0, 1);
    }
    failures += run_case(&cases[i]);
  }
  semihosting_write_u32(case_count);
  semihosting_write(" cases, ");
  semihosting_write_u32(failures);
  semihosting_write(" failed calls\n");
  return failures == 0 ? 0 : 1;
}
