/* SPDX-License-Identifier: MIT */
/*
 * The three front ends on three Windows threads at once: each thread runs
 * its own channel's seeded stream of samples and marks, and each channel
 * must give, call for call (a digest of every result), what it gives when
 * it runs alone.  The threads start together, from a spin on a shared
 * count, so that their calls overlap.  Exits non-zero on any difference,
 * or when a channel gave no rate at all (the comparison would prove
 * nothing).
 *
 * What it does not do: it calls no channel from two threads, which the
 * host must serialise, and it measures no timing.
 */
#include <stdio.h>
#include <windows.h>

#include "physiorate.h"

enum { CALLS = 1 << 19, ROUNDS = 8 };

typedef int32_t(PHYSIORATE_CALL *front_end)(uint16_t, uint16_t);

struct channel {
  const char *name;
  front_end call;
  uint32_t shortest, span; /* samples between marks */
  uint32_t digest, nonzero;
};

static volatile LONG waiting;

/* The channel's stream from a reset: FNV-1a over every result. */
static void run(struct channel *c) {
  uint32_t seed = c->shortest * 2654435761u;
  uint32_t to_mark = 1;
  uint32_t digest = 2166136261u;
  uint32_t nonzero = 0;
  (void)c->call(0, 1);
  for (uint32_t n = 0; n < CALLS; ++n) {
    uint16_t status = 0;
    if (--to_mark == 0) {
      seed = seed * 1664525u + 1013904223u;
      to_mark = c->shortest + (seed >> 8) % c->span;
      status = PHYSIORATE_TRIGGER_BIT;
    }
    const uint32_t result = (uint32_t)c->call(status, 0);
    nonzero += result != 0 ? 1u : 0u;
    digest = (digest ^ result) * 16777619u;
  }
  c->digest = digest;
  c->nonzero = nonzero;
}

static DWORD WINAPI thread_main(LPVOID argument) {
  InterlockedDecrement(&waiting);
  while (waiting > 0) {
  }
  run((struct channel *)argument);
  return 0;
}

int main(void) {
  struct channel alone[3] = {{"HR", MRI_HR_Cal, 150, 700, 0, 0},
                             {"PR", MRI_PR_Cal, 60, 280, 0, 0},
                             {"RR", MRI_RR_Cal, 150, 600, 0, 0}};
  int failures = 0;
  for (int i = 0; i < 3; ++i) {
    run(&alone[i]);
    if (alone[i].nonzero == 0) {
      printf("%s gave no rate alone\n", alone[i].name);
      ++failures;
    }
  }
  for (int round = 0; round < ROUNDS; ++round) {
    struct channel together[3] = {alone[0], alone[1], alone[2]};
    HANDLE threads[3];
    waiting = 3;
    for (int i = 0; i < 3; ++i) {
      threads[i] = CreateThread(NULL, 0, thread_main, &together[i], 0, NULL);
      if (threads[i] == NULL) {
        printf("no thread for %s\n", together[i].name);
        return 1;
      }
    }
    WaitForMultipleObjects(3, threads, TRUE, INFINITE);
    for (int i = 0; i < 3; ++i) {
      CloseHandle(threads[i]);
      if (together[i].digest != alone[i].digest) {
        printf("round %d: %s on its thread differs from %s alone\n", round,
               together[i].name, alone[i].name);
        ++failures;
      }
    }
  }
  printf("%d rounds of three channels on three threads, %d differences "
         "(nonzero results alone: HR %u, PR %u, RR %u)\n",
         ROUNDS, failures, (unsigned)alone[0].nonzero,
         (unsigned)alone[1].nonzero, (unsigned)alone[2].nonzero);
  return failures == 0 ? 0 : 1;
}
