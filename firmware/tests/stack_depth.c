/* SPDX-License-Identifier: MIT */
/*
 * The stack depth of each export, measured by painting: the words below
 * the stack pointer are filled with a pattern, every call of the table of
 * cases (cases.c) that goes to the export runs from this one frame, and
 * the lowest word no longer holding the pattern marks the deepest the
 * export went.  Prints "stack EXPORT BYTES" per export.
 *
 * What it does not do: it measures only the paths that the cases take
 * (every verdict of every estimator, resets, marks and plain samples);
 * the static figure (stack_static.py) covers every path.
 */
#include "cases.h"
#include "physiorate.h"
#include "semihosting.h"

enum { PAINT = 0x5AA5C33Cu, PAINTED_WORDS = 256 };

static const char *const names[] = {"CalcHR",     "CalcPR",     "CalcRR",
                                    "MRI_HR_Cal", "MRI_PR_Cal", "MRI_RR_Cal"};

static uint32_t *stack_pointer(void) {
  uint32_t *sp;
  __asm__ volatile("mov %0, sp" : "=r"(sp));
  return sp;
}

/* Every call of the cases on one export, each made from this frame, so
 * that the export's frames begin at the stack pointer read here.  Not
 * inlined: its frame must not move between the painting and the calls. */
__attribute__((noinline)) static uint32_t depth_of(uint8_t id) {
  volatile uint32_t *const top = stack_pointer();
  volatile uint32_t *const bottom = top - PAINTED_WORDS;
  for (volatile uint32_t *word = bottom; word < top; ++word) {
    *word = PAINT;
  }
  for (uint16_t c = 0; c < case_count; ++c) {
    for (uint16_t i = 0; i < cases[c].call_count; ++i) {
      const struct call *call = &cases[c].calls[i];
      if (call->export_id != id) {
        continue;
      }
      for (uint16_t n = 0; n < call->count; ++n) {
        switch (id) {
        case CALC_HR:
          (void)CalcHR(call->first, (uint8_t)call->second);
          break;
        case CALC_PR:
          (void)CalcPR(call->first, (uint8_t)call->second);
          break;
        case CALC_RR:
          (void)CalcRR(call->first, (uint8_t)call->second);
          break;
        case MRI_HR:
          (void)MRI_HR_Cal(call->first, call->second);
          break;
        case MRI_PR:
          (void)MRI_PR_Cal(call->first, call->second);
          break;
        default:
          (void)MRI_RR_Cal(call->first, call->second);
          break;
        }
      }
    }
  }
  volatile uint32_t *lowest = top;
  for (volatile uint32_t *word = top; word > bottom; --word) {
    if (word[-1] != PAINT) {
      lowest = word - 1;
    }
  }
  return (uint32_t)(top - lowest) * 4u;
}

int main(void) {
  for (uint8_t id = CALC_HR; id <= MRI_RR; ++id) {
    semihosting_write("stack ");
    semihosting_write(names[id]);
    semihosting_write(" ");
    semihosting_write_u32(depth_of(id));
    semihosting_write("\n");
  }
  return 0;
}
