/* SPDX-License-Identifier: MIT */
/*
 * Start-up of the test programs and of the example on any Cortex-M core:
 * the vector table, and a reset handler that copies the initialised data
 * from flash, zeroes the rest, turns the floating-point unit on where the
 * core has one (a hard-float build may keep values in its registers), runs
 * main and ends the program through semihosting with main's verdict.
 *
 * What it does not do: it calls no constructors (the linker script admits
 * no table of them), sets up no clock and no interrupt but the ones a
 * program installs itself; a fault ends the program as a failure.
 */
#include <stdint.h>

#include "semihosting.h"

extern uint32_t data_load[], data_start[], data_end[], bss_start[], bss_end[];
extern uint32_t stack_top[];

int main(void);
void reset_handler(void);
void systick_handler(void);

static void fault_handler(void) {
  semihosting_write("fault: the program stopped on an exception\n");
  semihosting_exit(0);
}

/* A program that takes the SysTick interrupt defines its own. */
__attribute__((weak, alias("fault_handler"))) void systick_handler(void);

typedef void (*vector)(void);

/* Initial stack pointer, then the exceptions 1 to 15. */
__attribute__((section(".vectors"), used)) static const vector vectors[16] = {
    (vector)(uintptr_t)stack_top,
    reset_handler,
    fault_handler, /* NMI */
    fault_handler, /* HardFault */
    fault_handler, /* MemManage */
    fault_handler, /* BusFault */
    fault_handler, /* UsageFault */
    0,
    0,
    0,
    0,
    fault_handler, /* SVCall */
    fault_handler, /* DebugMonitor */
    0,
    fault_handler, /* PendSV */
    systick_handler,
};

static void enable_fpu(void) {
#if defined(__ARM_FP)
  /* Full access to coprocessors 10 and 11. */
  volatile uint32_t *const cpacr = (volatile uint32_t *)0xE000ED88u;
  *cpacr |= 0xFu << 20;
  __asm__ volatile("dsb\n\tisb" ::: "memory");
#endif
}

void reset_handler(void) {
  /* Word by word through volatile pointers, so that the compiler makes no
   * call of memcpy or memset of these loops. */
  const volatile uint32_t *from = data_load;
  volatile uint32_t *to = data_start;
  while (to < data_end) {
    *to++ = *from++;
  }
  for (volatile uint32_t *word = bss_start; word < bss_end; ++word) {
    *word = 0;
  }
  enable_fpu();
  semihosting_exit(main() == 0);
}
