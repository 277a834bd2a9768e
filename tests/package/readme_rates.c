/* SPDX-License-Identifier: MIT */
/*
 * The worked examples of the host guide's "How a rate is made", run through
 * the exported functions: if the library's answers change, the host guide is
 * wrong and this test says which example.  Each row starts from a reset.
 */
#include <stdio.h>

#include <physiorate.h>

enum { max_steps = 12 };

struct example {
  const char *what;
  char route; /* 'h' CalcHR, 'p' CalcPR, 'r' CalcRR, 'R' marks on MRI_RR_Cal,
                 'H' on MRI_HR_Cal */
  int steps;
  int interval[max_steps];
  int rate[max_steps];
};

static const struct example examples[] = {
    {"HR steady 500", 'h', 4, {500, 500, 500, 500}, {0, 0, 60, 60}},
    {"HR marks 500 apart", 'H', 4, {500, 500, 500, 500}, {0, 0, 0, 60}},
    {"HR true 72 as 417", 'h', 4, {417, 417, 417, 417}, {0, 0, 71, 71}},
    {"HR lasting change rejected once",
     'h',
     12,
     {500, 500, 500, 500, 500, 500, 500, 500, 200, 200, 200, 200},
     {0, 0, 60, 60, 60, 60, 60, 60, 60, 65, 70, 77}},
    {"RR steady 400", 'r', 3, {400, 400, 400}, {0, 0, 15}},
    {"RR one sample late", 'r', 3, {400, 400, 401}, {0, 0, 14}},
    {"RR steady 91", 'r', 3, {91, 91, 91}, {0, 0, 65}},
    {"RR steady 1500", 'r', 3, {1500, 1500, 1500}, {0, 0, 4}},
    {"RR outlier blocks three answers",
     'r',
     7,
     {300, 300, 300, 450, 300, 300, 300},
     {0, 0, 20, 0, 0, 0, 20}},
    {"RR front end holds over them",
     'R',
     8,
     {300, 300, 300, 300, 450, 300, 300, 300},
     {0, 0, 0, 20, 20, 20, 20, 20}},
    {"PR steady 39", 'p', 3, {39, 39, 39}, {0, 0, 307}},
    {"PR steady 480", 'p', 3, {480, 480, 480}, {0, 0, 25}},
};

/* One mark after n - 1 plain samples on a front end. */
static int mark(int32_t (*front_end)(uint16_t, uint16_t), int n) {
  int s;
  for (s = 1; s < n; ++s) {
    (void)front_end(0, 0);
  }
  return (int)front_end(PHYSIORATE_TRIGGER_BIT, 0);
}

static int step(char route, int interval) {
  switch (route) {
  case 'h':
    return CalcHR((uint16_t)interval, 0);
  case 'p':
    return CalcPR((uint16_t)interval, 0);
  case 'r':
    return (int)CalcRR((uint16_t)interval, 0);
  case 'H':
    return mark(MRI_HR_Cal, interval);
  default:
    return mark(MRI_RR_Cal, interval);
  }
}

static void reset(char route) {
  (void)CalcHR(0, 1);
  (void)CalcPR(0, 1);
  (void)CalcRR(0, 1);
  if (route == 'H') {
    (void)MRI_HR_Cal(0, 1);
  } else if (route == 'R') {
    (void)MRI_RR_Cal(0, 1);
  }
}

int main(void) {
  int failed = 0;
  size_t e;
  for (e = 0; e < sizeof examples / sizeof examples[0]; ++e) {
    const struct example *x = &examples[e];
    int i;
    reset(x->route);
    for (i = 0; i < x->steps; ++i) {
      const int got = step(x->route, x->interval[i]);
      if (got != x->rate[i]) {
        printf("%s: step %d (interval %d) gives %d, the host guide says %d\n",
               x->what, i + 1, x->interval[i], got, x->rate[i]);
        failed = 1;
        break;
      }
    }
  }
  if (!failed) {
    printf("%u examples of the host guide hold\n",
           (unsigned)(sizeof examples / sizeof examples[0]));
  }
  return failed;
}
