/*
 * SPDX-License-Identifier: MIT
 *
 * A Windows host for physiorate.dll, run under Wine by the tests, built for
 * x64 and for 32-bit x86 alike.
 *
 * It loads the DLL with LoadLibrary, resolves each of the six functions by
 * name and by ordinal and checks that both give one address, runs a few
 * characteristic streams, calls the six with garbage above their declared
 * argument widths, then unloads the DLL, loads it again and checks that the
 * state starts afresh.  Exits non-zero on any mismatch.
 */
#include <stdint.h>
#include <stdio.h>
#include <windows.h>

#include "../gap_then_mark.h"
#include "physiorate.h"

typedef uint16_t(PHYSIORATE_CALL *BeatEstimator)(uint16_t, uint8_t);
typedef int32_t(PHYSIORATE_CALL *FrontEnd)(uint16_t, uint16_t);
/* The six as a host declares them whose integers fill a whole argument
 * slot (a stack slot on x86, a register on x64) and who leaves whatever
 * it likes above the declared widths. */
typedef uint32_t(PHYSIORATE_CALL *Wide)(uintptr_t, uintptr_t);

static const char *const names[6] = {"CalcHR",     "CalcPR",     "CalcRR",
                                     "MRI_HR_Cal", "MRI_PR_Cal", "MRI_RR_Cal"};

struct Library {
  HMODULE module;
  BeatEstimator calc_pr;
  FrontEnd hr, rr;
  Wide wide[6];
};

static int failures;

static void expect(const char *what, long got, long want) {
  if (got != want) {
    fprintf(stderr, "%s: got %ld, want %ld\n", what, got, want);
    ++failures;
  }
}

/* Four trigger marks `gap` samples apart, each checked against `want`. */
static void marks(const char *what, FrontEnd front_end, int gap,
                  const long want[4]) {
  int32_t held = 0;
  int stray = 0;
  int mark;
  for (mark = 0; mark < 4; ++mark) {
    char label[64];
    held = gap_then_mark(front_end, gap, held, &stray);
    snprintf(label, sizeof label, "%s, mark %d", what, mark + 1);
    expect(label, held, want[mark]);
  }
  expect(what, stray, 0);
}

static int load(struct Library *library) {
  FARPROC by_name[6];
  int i;
  library->module = LoadLibraryA("physiorate.dll");
  if (library->module == NULL) {
    fprintf(stderr, "LoadLibrary(physiorate.dll) failed: %lu\n",
            (unsigned long)GetLastError());
    return 0;
  }
  for (i = 0; i < 6; ++i) {
    const FARPROC by_ordinal =
        GetProcAddress(library->module, MAKEINTRESOURCEA(i + 1));
    by_name[i] = GetProcAddress(library->module, names[i]);
    if (by_name[i] == NULL || by_name[i] != by_ordinal) {
      fprintf(stderr, "%s: by name %p, by ordinal %d %p\n", names[i],
              (void *)by_name[i], i + 1, (void *)by_ordinal);
      ++failures;
      return 0;
    }
  }
  if (GetProcAddress(library->module, MAKEINTRESOURCEA(7)) != NULL ||
      GetProcAddress(library->module, "DllMain") != NULL) {
    fprintf(stderr, "the DLL exports more than the six functions\n");
    ++failures;
  }
  /* GetProcAddress gives a generic function pointer; void (*)(void) is the
   * type through which a cast to the real prototype is clean. */
  library->calc_pr = (BeatEstimator)(void (*)(void))by_name[1];
  library->hr = (FrontEnd)(void (*)(void))by_name[3];
  library->rr = (FrontEnd)(void (*)(void))by_name[5];
  for (i = 0; i < 6; ++i) {
    library->wide[i] = (Wide)(void (*)(void))by_name[i];
  }
  return 1;
}

/* Every bit above the low 16, and every bit above the low 8. */
#define ABOVE_16 (~(uintptr_t)0xFFFF)
#define ABOVE_8 (~(uintptr_t)0xFF)

/* One call through a wide prototype and the result it must give. */
struct WideCall {
  int function; /* index into names */
  uintptr_t first, second;
  uint32_t want;
};

/* The estimators read 16 bits of interval and 8 of reset; the front ends 16
 * bits of status and of reset.  A 16-bit result owns only its low 16 bits
 * of the return register, so CalcHR and CalcPR are compared in those. */
static const struct WideCall wide_calls[] = {
    {0, 0, 1, 0},
    {0, 500, 0, 0},
    {0, 500, 0, 0},
    {0, 500, 0, 60},
    {0, 500, 0, 60},
    {0, ABOVE_16 | 500, 0, 60}, /* interval: garbage above 16 bits */
    {0, 500, 256, 60},          /* reset 256: low 8 bits zero, no reset */
    {0, 500, ABOVE_8, 60},      /* the same with every upper bit set */
    {0, 500, 257, 0},           /* reset 257: a reset */
    {0, ABOVE_16 | 500, ABOVE_8, 0},
    {0, ABOVE_16 | 500, ABOVE_8, 0},
    {0, ABOVE_16 | 500, ABOVE_8, 60},
    {1, ABOVE_16, ABOVE_8 | 1, 0}, /* CalcPR reset, interval all garbage */
    {1, ABOVE_16 | 200, ABOVE_8, 0},
    {1, ABOVE_16 | 200, ABOVE_8, 0},
    {1, ABOVE_16 | 200, ABOVE_8, 60},
    {2, 0, ABOVE_8 | 1, 0}, /* CalcRR reset */
    {2, ABOVE_16 | 300, ABOVE_8, 0},
    {2, ABOVE_16 | 300, ABOVE_8, 0},
    {2, ABOVE_16 | 300, ABOVE_8, 20},
    {2, 300, 0x100, 20},
    {2, 300, 0x101, 0},
};

/* Four marks `gap` samples apart through a wide front end whose plain and
 * marked status words carry `above` in their upper bits. */
static void wide_marks(const char *what, Wide front_end, int gap,
                       uintptr_t above, const long want[4]) {
  int mark;
  for (mark = 0; mark < 4; ++mark) {
    int sample;
    char label[80];
    for (sample = 1; sample < gap; ++sample) {
      (void)front_end(above, ABOVE_16);
    }
    snprintf(label, sizeof label, "%s, mark %d", what, mark + 1);
    expect(label, (int32_t)front_end(above | 0x8000, ABOVE_16), want[mark]);
  }
}

static void widths(const struct Library *library) {
  static const long first_rate_at_fourth[4] = {0, 0, 0, 60};
  static const long rr_first_rate[4] = {0, 0, 0, 20};
  size_t i;
  for (i = 0; i < sizeof wide_calls / sizeof wide_calls[0]; ++i) {
    const struct WideCall *call = &wide_calls[i];
    const uint32_t got =
        library->wide[call->function](call->first, call->second);
    char label[80];
    snprintf(label, sizeof label, "wide call %u, %s", (unsigned)i,
             names[call->function]);
    expect(label, call->function < 2 ? (long)(got & 0xFFFF) : (long)got,
           (long)call->want);
  }
  /* Front ends: bits above 16 of status and reset are ignored; status bits
   * other than 15 and 13 too (0x5FFF holds every other low bit). */
  expect("MRI_HR_Cal reset", (int32_t)library->wide[3](ABOVE_16, 1), 0);
  wide_marks("MRI_HR_Cal wide", library->wide[3], 500, ABOVE_16,
             first_rate_at_fourth);
  expect("MRI_PR_Cal reset", (int32_t)library->wide[4](0, ABOVE_16 | 1), 0);
  wide_marks("MRI_PR_Cal wide", library->wide[4], 200, ABOVE_16 | 0x5FFF,
             first_rate_at_fourth);
  expect("MRI_RR_Cal reset", (int32_t)library->wide[5](0x2000, 0), 0);
  wide_marks("MRI_RR_Cal wide", library->wide[5], 300, ABOVE_16, rr_first_rate);
  expect("MRI_RR_Cal reset with bit 16 alone",
         (int32_t)library->wide[5](0, (uintptr_t)0x10000), 20);
  expect("MRI_RR_Cal reset with bits 16 and 0",
         (int32_t)library->wide[5](0, (uintptr_t)0x10001), 0);
}

static int unload(struct Library *library) {
  if (!FreeLibrary(library->module)) {
    fprintf(stderr, "FreeLibrary failed\n");
    return 0;
  }
  if (GetModuleHandleA("physiorate.dll") != NULL) {
    fprintf(stderr, "physiorate.dll is still loaded after FreeLibrary\n");
    return 0;
  }
  return 1;
}

int main(void) {
  static const long hr_after_reset[4] = {0, 0, 0, 60};
  static const long rr_from_load[4] = {0, 0, 0, 20};
  struct Library library;

  if (!load(&library)) {
    return 1;
  }
  expect("MRI_HR_Cal reset", library.hr(0, 1), 0);
  marks("HR every 500 after a reset", library.hr, 500, hr_after_reset);
  marks("RR every 300 from load", library.rr, 300, rr_from_load);
  expect("CalcPR reset", library.calc_pr(0, 1), 0);
  expect("CalcPR 200", library.calc_pr(200, 0), 0);
  expect("CalcPR 200", library.calc_pr(200, 0), 0);
  expect("CalcPR 200", library.calc_pr(200, 0), 60);
  expect("CalcPR 1001 (out of range)", library.calc_pr(1001, 0), 60);
  expect("RR holds its rate", library.rr(0, 0), 20);
  widths(&library);

  if (!unload(&library) || !load(&library)) {
    return 1;
  }
  expect("RR after reloading", library.rr(0, 0), 0);
  marks("RR every 300 after reloading", library.rr, 300, rr_from_load);
  expect("CalcPR after reloading", library.calc_pr(200, 0), 0);
  if (!unload(&library)) {
    return 1;
  }
  if (failures == 0) {
    printf("physiorate.dll (%u-bit): names and ordinals agree, streams and "
           "argument widths as expected, state fresh after reloading\n",
           (unsigned)(sizeof(void *) * 8));
  }
  return failures == 0 ? 0 : 1;
}
