/* SPDX-License-Identifier: MIT */
/*
 * A ring of status words from one interrupt to the main loop: the
 * interrupt alone writes `head`, the main loop alone writes `tail`, so
 * neither needs to lock the other out.  The barrier orders the entry's
 * store before the index's on every core (the Cortex-M7 has a store
 * buffer; the smaller cores need it only against the compiler).
 *
 * What it does not do: it never waits; a full ring drops the word and
 * counts it, and the example fails on any drop.
 */
#ifndef EXAMPLE_RING_BUFFER_H
#define EXAMPLE_RING_BUFFER_H

#include <stdint.h>

#define RING_LENGTH 64u /* a power of two */

struct sample {
  uint16_t channel; /* 0 HR, 1 PR, 2 RR */
  uint16_t status;
};

struct ring {
  struct sample entries[RING_LENGTH];
  volatile uint32_t head; /* written by the interrupt */
  volatile uint32_t tail; /* written by the main loop */
  volatile uint32_t dropped;
};

static inline void memory_barrier(void) {
  __asm__ volatile("dmb" ::: "memory");
}

/* In the interrupt. */
static inline void ring_push(struct ring *r, uint16_t channel,
                             uint16_t status) {
  const uint32_t head = r->head;
  if (head - r->tail == RING_LENGTH) {
    r->dropped = r->dropped + 1u;
    return;
  }
  r->entries[head % RING_LENGTH].channel = channel;
  r->entries[head % RING_LENGTH].status = status;
  memory_barrier();
  r->head = head + 1u;
}

/* In the main loop: 1 and the oldest word, or 0 when the ring is empty. */
static inline int ring_pop(struct ring *r, struct sample *out) {
  const uint32_t tail = r->tail;
  if (tail == r->head) {
    return 0;
  }
  memory_barrier();
  *out = r->entries[tail % RING_LENGTH];
  memory_barrier();
  r->tail = tail + 1u;
  return 1;
}

#endif
