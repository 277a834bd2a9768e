/* SPDX-License-Identifier: MIT */
/*
 * Loads the library with dlopen, drives the RR channel to a rate, unloads
 * it, loads it again and checks that the channel starts from its load state.
 * Usage: reload_test LIBRARY
 */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "gap_then_mark.h"

typedef GapFrontEnd FrontEnd;

static int failures;

static void expect(const char *what, long got, long want) {
  if (got != want) {
    fprintf(stderr, "%s: got %ld, want %ld\n", what, got, want);
    ++failures;
  }
}

static void *load(const char *path, FrontEnd *rr) {
  void *symbol;
  void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "dlopen: %s\n", dlerror());
    return NULL;
  }
  symbol = dlsym(library, "MRI_RR_Cal");
  memcpy(rr, &symbol, sizeof *rr);
  return library;
}

static void every_300_from_load(FrontEnd rr, const char *what) {
  static const int32_t want[4] = {0, 0, 0, 20};
  int32_t held = 0;
  int stray = 0;
  int mark;
  for (mark = 0; mark < 4; ++mark) {
    held = gap_then_mark(rr, 300, held, &stray);
    expect(what, held, want[mark]);
  }
  expect(what, stray, 0);
}

int main(int argc, char **argv) {
  FrontEnd rr;
  void *library;
  if (argc != 2 || (library = load(argv[1], &rr)) == NULL) {
    return 1;
  }
  every_300_from_load(rr, "first load");
  expect("held after the first load", rr(0, 0), 20);
  dlclose(library);
  if (dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD) != NULL) {
    fprintf(stderr, "the library stayed loaded after dlclose\n");
    return 1;
  }
  if ((library = load(argv[1], &rr)) == NULL) {
    return 1;
  }
  every_300_from_load(rr, "second load");
  dlclose(library);
  return failures == 0 ? 0 : 1;
}
