/* SPDX-License-Identifier: MIT */
/*
 * Arm semihosting calls through BKPT 0xAB, the M-profile's trap: r0 holds
 * the operation, r1 its argument.
 */
#include "semihosting.h"

enum {
  SYS_WRITE0 = 0x04,
  SYS_EXIT = 0x18,
  /* Reasons of SYS_EXIT: the emulator exits 0 for the first, 1 for any
   * other. */
  ADP_STOPPED_APPLICATION_EXIT = 0x20026,
  ADP_STOPPED_RUN_TIME_ERROR = 0x20023
};

static uint32_t semihosting_call(uint32_t operation, const void *argument) {
  register uint32_t r0 __asm__("r0") = operation;
  register const void *r1 __asm__("r1") = argument;
  __asm__ volatile("bkpt 0xab" : "+r"(r0) : "r"(r1) : "memory");
  return r0;
}

void semihosting_write(const char *text) {
  (void)semihosting_call(SYS_WRITE0, text);
}

void semihosting_write_u32(uint32_t value) {
  char digits[11];
  unsigned at = sizeof digits - 1;
  digits[at] = '\0';
  do {
    --at;
    digits[at] = (char)('0' + (char)(value % 10U));
    value /= 10U;
  } while (value != 0U);
  semihosting_write(&digits[at]);
}

void semihosting_exit(int ok) {
  /* On 32-bit Arm the reason itself is the argument. */
  (void)semihosting_call(
      SYS_EXIT, (const void *)(uintptr_t)(ok ? ADP_STOPPED_APPLICATION_EXIT
                                             : ADP_STOPPED_RUN_TIME_ERROR));
  for (;;) {
  }
}
