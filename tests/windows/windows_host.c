/*
 * A Windows host for physiorate.dll, run under Wine by the tests.
 *
 * It loads the DLL with LoadLibrary, resolves each of the six functions by
 * name and by ordinal and checks that both give one address, runs a few
 * characteristic streams, then unloads the DLL, loads it again and checks
 * that the state starts afresh.  Exits non-zero on any mismatch.
 */
#include <stdint.h>
#include <stdio.h>
#include <windows.h>

#include "../gap_then_mark.h"

typedef uint16_t (*BeatEstimator)(uint16_t, uint8_t);
typedef int32_t (*BreathEstimator)(uint16_t, uint8_t);
typedef int32_t (*FrontEnd)(uint16_t, uint16_t);

static const char *const names[6] = {"CalcHR",     "CalcPR",     "CalcRR",
                                     "MRI_HR_Cal", "MRI_PR_Cal", "MRI_RR_Cal"};

struct Library {
  HMODULE module;
  BeatEstimator calc_pr;
  FrontEnd hr, rr;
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
  return 1;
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
    printf("physiorate.dll: names and ordinals agree, streams as expected, "
           "state fresh after reloading\n");
  }
  return failures == 0 ? 0 : 1;
}
