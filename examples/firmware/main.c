/* SPDX-License-Identifier: MIT */
/*
 * physiorate in bare-metal firmware: the SysTick interrupt stands for the
 * acquisition front end, ticking 1000 times per simulated second and
 * producing a status word per sample of each stream (HR 500, PR 200, RR
 * 100 samples per second), with a beat every second on HR and PR and a
 * breath every three seconds on RR.
 *
 * Two ways of calling the library are shown side by side:
 *   - HR and PR: the interrupt only pushes the status word into a ring
 *     buffer, and the main loop feeds the front ends.  The interrupt stays
 *     short; the library's work runs at thread level.
 *   - RR: the interrupt calls MRI_RR_Cal itself.  The rate is current at
 *     once, and the interrupt grows by the call's cost (see
 *     docs/firmware.md).  The main loop also resets RR once, a second
 *     into the run, so that both contexts call that one channel: its call
 *     runs with interrupts off.
 * Calls on one channel must never overlap; calls on different channels
 * need no protection from each other, so HR and PR in the main loop and
 * RR in the interrupt run without any lock.
 *
 * After 13 simulated seconds it writes the three rates (60, 60 and 20 per
 * minute) and ends; it fails if the ring ever overflowed or a rate is off.
 */
#include <stdint.h>

#include "physiorate.h"
#include "ring_buffer.h"
#include "semihosting.h"

/* SysTick counts processor clocks; on the MPS2 boards' 25 MHz a reload
 * of 2499 is a tick every 100 us, ten times as fast as the simulated
 * time, so that the run takes 1.3 s. */
enum {
  TICKS_PER_SECOND = 1000,
  SECONDS = 13,
  RR_RESET_SECOND = 1,
  SYSTICK_RELOAD = 2499
};

static struct ring ring;
static volatile uint32_t ticks;
static volatile int32_t rr_rate;

/* SysTick: 0xE000E010 control, 0xE000E014 reload, 0xE000E018 current. */
static void start_systick(void) {
  volatile uint32_t *const systick = (volatile uint32_t *)0xE000E010u;
  systick[1] = SYSTICK_RELOAD;
  systick[2] = 0;
  systick[0] = 0x7u; /* processor clock, interrupt, enabled */
}

static void stop_systick(void) {
  volatile uint32_t *const systick = (volatile uint32_t *)0xE000E010u;
  systick[0] = 0;
}

/* A mark every `period` samples of a stream, on its sample number n. */
static uint16_t status_of(uint32_t n, uint32_t period) {
  return (n % period == period - 1u) ? PHYSIORATE_TRIGGER_BIT : 0u;
}

void systick_handler(void) {
  const uint32_t t = ticks;
  if (t % 2u == 0u) { /* HR: 500 samples/s, a beat every 500 */
    ring_push(&ring, 0, status_of(t / 2u, 500));
  }
  if (t % 5u == 0u) { /* PR: 200 samples/s, a beat every 200 */
    ring_push(&ring, 1, status_of(t / 5u, 200));
  }
  if (t % 10u == 0u) { /* RR: 100 samples/s, a breath every 300 */
    rr_rate = MRI_RR_Cal(status_of(t / 10u, 300), 0);
  }
  ticks = t + 1u;
}

/* The main loop's own call on RR, the interrupt's channel. */
static void reset_rr(void) {
  uint32_t primask;
  __asm__ volatile("mrs %0, primask\n\tcpsid i" : "=r"(primask)::"memory");
  (void)MRI_RR_Cal(0, 1);
  __asm__ volatile("msr primask, %0" ::"r"(primask) : "memory");
}

/* Feeds every status word in the ring to its front end. */
static void drain(int32_t *hr, int32_t *pr) {
  struct sample s;
  while (ring_pop(&ring, &s)) {
    if (s.channel == 0) {
      *hr = MRI_HR_Cal(s.status, 0);
    } else {
      *pr = MRI_PR_Cal(s.status, 0);
    }
  }
}

static void report(const char *name, int32_t rate) {
  semihosting_write(name);
  semihosting_write(" ");
  semihosting_write_u32((uint32_t)rate);
  semihosting_write(" per minute\n");
}

int main(void) {
  int32_t hr = MRI_HR_Cal(0, 1); /* HR and PR need a reset before use */
  int32_t pr = MRI_PR_Cal(0, 1);
  int rr_reset = 0; /* RR works from load on; reset once all the same */
  start_systick();
  while (ticks < (uint32_t)SECONDS * TICKS_PER_SECOND) {
    drain(&hr, &pr);
    if (!rr_reset && ticks >= (uint32_t)RR_RESET_SECOND * TICKS_PER_SECOND) {
      reset_rr();
      rr_reset = 1;
    }
    __asm__ volatile("wfi");
  }
  stop_systick();
  drain(&hr, &pr);
  report("HR", hr);
  report("PR", pr);
  report("RR", rr_rate);
  semihosting_write("dropped ");
  semihosting_write_u32(ring.dropped);
  semihosting_write("\n");
  return (hr == 60 && pr == 60 && rr_rate == 20 && ring.dropped == 0) ? 0 : 1;
}
