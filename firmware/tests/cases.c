/* SPDX-License-Identifier: MIT */
/*
 * The table of cases (see cases.h): steady intervals on every estimator
 * across the window bands and the accepted ranges, the warm-up, the median
 * gate, the load state, the routes into one channel, resets by either
 * route, the independence of the channels, and the front ends' counting,
 * saturation and held rates.
 */
#include "cases.h"

#include "physiorate.h"

#define LEN(array) ((uint16_t)(sizeof(array) / sizeof((array)[0])))
#define T PHYSIORATE_TRIGGER_BIT
#define R PHYSIORATE_RESET_BIT

/* n - 1 plain samples returning `held`, then a mark returning `rate`. */
#define MARK(id, n, held, rate)                                                \
  {id, 0, 0, held, (n)-1}, { id, T, 0, rate, 1 }
/* An estimator fed `interval`: after a reset, two warm-up zeros, then the
 * steady rate for the rest of `n` calls. */
#define STEADY(id, interval, rate, n)                                          \
  {id, 0, 1, 0, 1}, {id, interval, 0, 0, 2}, { id, interval, 0, rate, (n)-2 }

#define CASE(name)                                                             \
  { #name, name, LEN(name) }

/* Runs first, before any reset. */
static const struct call rr_from_load[] = {
    {CALC_RR, 300, 0, 0, 2},  {CALC_RR, 300, 0, 20, 2}, {MRI_RR, 0, 1, 0, 1},
    {MRI_RR, T, 0, 0, 1},     MARK(MRI_RR, 300, 0, 0),  MARK(MRI_RR, 300, 0, 0),
    MARK(MRI_RR, 300, 0, 20), MARK(MRI_RR, 300, 20, 20)};

static const struct call hr_steady[] = {
    STEADY(CALC_HR, 98, 306, 40),  STEADY(CALC_HR, 200, 150, 40),
    STEADY(CALC_HR, 201, 149, 40), STEADY(CALC_HR, 300, 100, 40),
    STEADY(CALC_HR, 400, 75, 40),  STEADY(CALC_HR, 401, 74, 40),
    STEADY(CALC_HR, 500, 60, 40),  STEADY(CALC_HR, 588, 51, 40),
    STEADY(CALC_HR, 589, 50, 40),  STEADY(CALC_HR, 1200, 25, 40)};

static const struct call pr_steady[] = {
    STEADY(CALC_PR, 39, 307, 40), STEADY(CALC_PR, 80, 150, 40),
    STEADY(CALC_PR, 81, 148, 40), STEADY(CALC_PR, 160, 75, 40),
    STEADY(CALC_PR, 200, 60, 40), STEADY(CALC_PR, 235, 51, 40),
    STEADY(CALC_PR, 236, 50, 40), STEADY(CALC_PR, 480, 25, 40)};

static const struct call rr_steady[] = {
    {CALC_RR, 1500, 0, 0, 2},
    {CALC_RR, 1500, 0, 4, 1},
    {CALC_RR, 0, 1, 0, 1},
    {CALC_RR, 1501, 0, 0, 3},
    {CALC_RR, 0, 1, 0, 1},
    {CALC_RR, 92, 0, 0, 2},
    {CALC_RR, 92, 0, 65, 1},
    {CALC_RR, 0, 1, 0, 1},
    {CALC_RR, 90, 0, 0, 3},
    {CALC_RR, 0, 1, 0, 1},
    {CALC_RR, 1, 0, 0, 3},
    {CALC_RR, 0, 1, 0, 1},
    {CALC_RR, 65535, 0, 0, 3},
    {CALC_RR, 0, 1, 0, 1},
    /* The mean of the three truncated rates: 30, 28, 28 give 28. */
    {CALC_RR, 200, 0, 0, 1},
    {CALC_RR, 209, 0, 0, 1},
    {CALC_RR, 209, 0, 28, 1}};

/* Out of range and outside the median gate: the previous rate. */
static const struct call hr_screening[] = {
    {CALC_HR, 500, 0, 0, 2},  {CALC_HR, 500, 0, 60, 2},
    {CALC_HR, 97, 0, 60, 1},  {CALC_HR, 1201, 0, 60, 1},
    {CALC_HR, 249, 0, 60, 1}, {CALC_HR, 1001, 0, 60, 1},
    {CALC_HR, 500, 0, 60, 1}, {CALC_HR, 0, 1, 0, 1},
    {CALC_HR, 500, 0, 0, 1}};

/* Twice and half the median pass the gate: 1000 and 250 at a median of
 * 500. */
static const struct call hr_gate_bounds[] = {{CALC_HR, 500, 0, 0, 2},
                                             {CALC_HR, 500, 0, 60, 2},
                                             {CALC_HR, 1000, 0, 45, 1},
                                             {CALC_HR, 500, 0, 48, 1},
                                             {CALC_HR, 250, 0, 53, 1}};

/* A front-end reset resets the estimator too. */
static const struct call front_end_resets_estimator[] = {
    {MRI_HR, 0, 1, 0, 1}, {CALC_HR, 500, 0, 0, 2}, {CALC_HR, 500, 0, 60, 1}};

/* Both routes share one estimator record. */
static const struct call routes_share_estimator[] = {
    {MRI_HR, T, 0, 0, 1},      MARK(MRI_HR, 500, 0, 0),
    MARK(MRI_HR, 500, 0, 0),   MARK(MRI_HR, 500, 0, 60),
    MARK(MRI_HR, 500, 60, 60), MARK(MRI_HR, 500, 60, 60),
    {CALC_HR, 1001, 0, 60, 1}};

/* A direct estimator reset under a running front end, then the same with a
 * front-end reset. */
static const struct call direct_reset_under_front_end[] = {
    {MRI_HR, T, 0, 0, 1},      MARK(MRI_HR, 500, 0, 0),
    MARK(MRI_HR, 500, 0, 0),   MARK(MRI_HR, 500, 0, 60),
    {CALC_HR, 0, 1, 0, 1},     MARK(MRI_HR, 500, 60, 0),
    MARK(MRI_HR, 500, 0, 0),   MARK(MRI_HR, 500, 0, 60),
    MARK(MRI_HR, 500, 60, 60), {MRI_HR, R, 0, 0, 1},
    MARK(MRI_HR, 500, 0, 0),   MARK(MRI_HR, 500, 0, 0),
    MARK(MRI_HR, 500, 0, 0),   MARK(MRI_HR, 500, 0, 60)};

/* Channels touch disjoint records. */
static const struct call channels_independent[] = {
    {CALC_PR, 200, 0, 0, 2}, {CALC_PR, 200, 0, 60, 2},
    {MRI_HR, 0, 1, 0, 1},    {MRI_RR, R, 0, 0, 1},
    {CALC_HR, 300, 0, 0, 2}, {CALC_HR, 300, 0, 100, 3},
    {CALC_PR, 200, 0, 60, 1}};

/* The PR front end on its own stream; the reset bit ignores a mark. */
static const struct call pr_front_end[] = {
    {MRI_PR, T, 0, 0, 1},      MARK(MRI_PR, 200, 0, 0),
    MARK(MRI_PR, 200, 0, 0),   MARK(MRI_PR, 200, 0, 60),
    MARK(MRI_PR, 160, 60, 66), {MRI_PR, T | R, 0, 0, 1},
    {MRI_PR, 0, 0, 0, 5},      {MRI_PR, T, 0, 0, 1},
    MARK(MRI_PR, 200, 0, 0)};

/* A gap longer than 65535 samples is handed over as 65535: out of range
 * for HR, so the held rate stays; the RR front end keeps its rate while
 * the long interval passes through the window. */
static const struct call long_gaps[] = {
    {MRI_HR, T, 0, 0, 1},      MARK(MRI_HR, 500, 0, 0),
    MARK(MRI_HR, 500, 0, 0),   MARK(MRI_HR, 500, 0, 60),
    {MRI_HR, 0, 0, 60, 65535}, {MRI_HR, 0, 0, 60, 20000},
    {MRI_HR, T, 0, 60, 1},     MARK(MRI_HR, 500, 60, 60),
    {MRI_RR, T, 0, 0, 1},      MARK(MRI_RR, 300, 0, 0),
    MARK(MRI_RR, 300, 0, 0),   MARK(MRI_RR, 300, 0, 20),
    {MRI_RR, 0, 0, 20, 65535}, {MRI_RR, 0, 0, 20, 100},
    {MRI_RR, T, 0, 20, 1},     MARK(MRI_RR, 300, 20, 20),
    MARK(MRI_RR, 300, 20, 20), MARK(MRI_RR, 300, 20, 20)};

const struct case_ cases[] = {
    CASE(rr_from_load),
    CASE(hr_steady),
    CASE(pr_steady),
    CASE(rr_steady),
    CASE(hr_screening),
    CASE(hr_gate_bounds),
    CASE(front_end_resets_estimator),
    CASE(routes_share_estimator),
    CASE(direct_reset_under_front_end),
    CASE(channels_independent),
    CASE(pr_front_end),
    CASE(long_gaps),
};
const uint16_t case_count = LEN(cases);
