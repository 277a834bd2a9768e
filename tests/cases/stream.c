/* SPDX-License-Identifier: MIT */
/*
 * A long seeded stream of calls on all three channels, the same on every
 * machine: mostly per-sample calls with trigger marks at intervals drawn
 * around each channel's rates (and now and then far outside them), mixed
 * with direct estimator calls, resets by either route, and bits above the
 * declared widths in every argument.  Every result enters a running digest
 * (FNV-1a over its four bytes, little end first), which is written out
 * every CHECKPOINT calls; the test compares these lines with those of the
 * same program on the build machine over the reference model
 * (model_exports.cpp), so that a difference is found within CHECKPOINT
 * calls of where it arises.  The counts of calls that returned a nonzero rate
 * show that the stream reached the rates at all.
 *
 * What it does not do: it judges no result itself; what is right is what
 * the reference model returns for the same calls.
 */
#include "semihosting.h"
#include "wide_calls.h"

enum {
  SEED = 0x2545F491u,
  CALLS = 1u << 20,
  CHECKPOINT = 1u << 14,
  TRIGGER = 0x8000u,
  RESET = 0x2000u
};

static uint32_t random_state = SEED;

/* xorshift32 */
static uint32_t next_random(void) {
  uint32_t x = random_state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  random_state = x;
  return x;
}

/* Marks per channel: samples to the next one, drawn from a span around the
 * channel's rates; one interval in 64 anywhere from 1 to 4095. */
struct channel {
  uint32_t shortest, span;
  uint32_t to_mark;
  uint32_t nonzero;
};

static struct channel channels[3] = {
    {150, 700, 1, 0}, /* HR, 500 samples/s */
    {60, 280, 1, 0},  /* PR, 200 samples/s */
    {150, 600, 1, 0}, /* RR, 100 samples/s */
};

static uint32_t next_interval(const struct channel *c) {
  const uint32_t r = next_random();
  if ((r & 63u) == 0) {
    return 1u + (r >> 20);
  }
  return c->shortest + (r >> 8) % c->span;
}

static uint32_t front_end(unsigned ch, uint32_t status, uint32_t reset) {
  switch (ch) {
  case 0:
    return (uint32_t)MRI_HR_Cal(status, reset);
  case 1:
    return (uint32_t)MRI_PR_Cal(status, reset);
  default:
    return (uint32_t)MRI_RR_Cal(status, reset);
  }
}

static uint32_t estimator(unsigned ch, uint32_t interval, uint32_t reset) {
  switch (ch) {
  case 0:
    return CalcHR(interval, reset);
  case 1:
    return CalcPR(interval, reset);
  default:
    return (uint32_t)CalcRR(interval, reset);
  }
}

/* One call on channel ch, chosen by r; bits above the declared widths are
 * random throughout. */
static uint32_t one_call(unsigned ch, uint32_t r) {
  struct channel *c = &channels[ch];
  const uint32_t high = next_random();
  const uint32_t kind = (r >> 8) % 1000u;
  if (kind < 2u) {
    return front_end(ch, high & ~0xFFFFu, 1u + (r >> 24)); /* reset */
  }
  if (kind < 3u) {
    return front_end(ch, (high & ~(uint32_t)TRIGGER) | RESET, high << 16);
  }
  if (kind < 5u) {
    return estimator(ch, high, 1u + (r >> 24)); /* estimator reset */
  }
  if (kind < 30u) {
    return estimator(ch, (high & 0xFFFF0000u) | next_interval(c),
                     high & ~0xFFu);
  }
  uint32_t status = high & ~(uint32_t)(TRIGGER | RESET);
  if (--c->to_mark == 0) {
    status |= TRIGGER;
    c->to_mark = next_interval(c);
  }
  return front_end(ch, status, high << 16);
}

int main(void) {
  uint32_t digest = 2166136261u;
  for (uint32_t n = 1; n <= CALLS; ++n) {
    const uint32_t r = next_random();
    const unsigned ch = (unsigned)(r % 3u);
    const uint32_t result = one_call(ch, r);
    channels[ch].nonzero += result != 0 ? 1u : 0u;
    for (unsigned byte = 0; byte < 4; ++byte) {
      digest = (digest ^ ((result >> (8 * byte)) & 0xFFu)) * 16777619u;
    }
    if (n % CHECKPOINT == 0) {
      semihosting_write("calls ");
      semihosting_write_u32(n);
      semihosting_write(" digest ");
      semihosting_write_u32(digest);
      semihosting_write("\n");
    }
  }
  semihosting_write("nonzero results HR ");
  semihosting_write_u32(channels[0].nonzero);
  semihosting_write(" PR ");
  semihosting_write_u32(channels[1].nonzero);
  semihosting_write(" RR ");
  semihosting_write_u32(channels[2].nonzero);
  semihosting_write("\n");
  return 0;
}
