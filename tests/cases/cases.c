/* SPDX-License-Identifier: MIT */
/*
 * The table of cases (see cases.h): steady intervals on every estimator
 * across the window bands and the accepted ranges, the truncation, the
 * warm-up, the median gate, the window's length and fill, the breath
 * window's tolerance, order and lifetime, the load state, the routes into
 * one channel, resets by either route, the independence of the channels,
 * and the front ends' status bits, counting, saturation and held rates.
 */
#include "cases.h"

#include "physiorate.h"

#define LEN(array) ((uint16_t)(sizeof(array) / sizeof((array)[0])))
#define T PHYSIORATE_TRIGGER_BIT
#define R PHYSIORATE_RESET_BIT
/* Every status bit but the trigger and the reset bit. */
#define OTHER_BITS 0x5FFFu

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

/* Out of range for PR; 99 is then below half the median of 200, which it
 * would not be had 38 and 481 entered the median history. */
static const struct call pr_screening[] = {
    {CALC_PR, 200, 0, 0, 2}, {CALC_PR, 200, 0, 60, 2},
    {CALC_PR, 38, 0, 60, 1}, {CALC_PR, 481, 0, 60, 1},
    {CALC_PR, 99, 0, 60, 1}, {CALC_PR, 200, 0, 60, 1}};

/* Every division truncates. */
static const struct call hr_truncation[] = {
    {CALC_HR, 500, 0, 0, 2}, {CALC_HR, 499, 0, 60, 1}, {CALC_HR, 0, 1, 0, 1},
    {CALC_HR, 789, 0, 0, 1}, {CALC_HR, 790, 0, 0, 1},  {CALC_HR, 790, 0, 37, 1},
    {CALC_HR, 789, 0, 37, 1}};

/* Out-of-range intervals do not count towards the warm-up, and the third
 * in-range interval is averaged alone (400 alone is 75; with the warm-up's
 * 500s it would be 64). */
static const struct call hr_warm_up[] = {{CALC_HR, 500, 0, 0, 1},
                                         {CALC_HR, 97, 0, 0, 1},
                                         {CALC_HR, 1201, 0, 0, 1},
                                         {CALC_HR, 500, 0, 0, 1},
                                         {CALC_HR, 400, 0, 75, 1}};

/* The median of 500, 1000 and 480 in either order of arrival is 500, so
 * 480 passes; the newest or the middle entry (1000) would reject it. */
static const struct call hr_median[] = {
    {CALC_HR, 500, 0, 0, 1}, {CALC_HR, 1000, 0, 0, 1}, {CALC_HR, 480, 0, 62, 1},
    {CALC_HR, 0, 1, 0, 1},   {CALC_HR, 1000, 0, 0, 1}, {CALC_HR, 500, 0, 0, 1},
    {CALC_HR, 480, 0, 62, 1}};

/* A lasting change beyond the gate is rejected once: the rejected 1200
 * enters the median history, so the second passes (500, 500, 1200). */
static const struct call hr_gate_once[] = {{CALC_HR, 500, 0, 0, 2},
                                           {CALC_HR, 500, 0, 60, 2},
                                           {CALC_HR, 1200, 0, 60, 1},
                                           {CALC_HR, 1200, 0, 40, 1}};

/* The window's length by band: at 100 per minute it covers 12 intervals
 * (11 x 300 and 400 give 97; 8 would give 96); at 150 it covers 16 (15 x
 * 200 and 300 give 145), and after 145 the smaller rate sets 12 at once
 * (10 x 200 and 2 x 300 give 138; 16 would give 141). */
static const struct call hr_window_bands[] = {
    {CALC_HR, 300, 0, 0, 2},   {CALC_HR, 300, 0, 100, 12},
    {CALC_HR, 400, 0, 97, 1},  {CALC_HR, 0, 1, 0, 1},
    {CALC_HR, 200, 0, 0, 2},   {CALC_HR, 200, 0, 150, 16},
    {CALC_HR, 300, 0, 145, 1}, {CALC_HR, 300, 0, 138, 1}};

/* The breath window: an interval stays in it for exactly three calls, a 0
 * blocks three answers, and a rejection answers 0 with no held rate. */
static const struct call rr_window[] = {
    {CALC_RR, 300, 0, 0, 2}, {CALC_RR, 300, 0, 20, 1}, {CALC_RR, 1, 0, 0, 1},
    {CALC_RR, 300, 0, 0, 2}, {CALC_RR, 300, 0, 20, 1}, {CALC_RR, 0, 0, 0, 1},
    {CALC_RR, 300, 0, 0, 2}, {CALC_RR, 300, 0, 20, 1}, {CALC_RR, 240, 0, 0, 1}};

/* The tolerance: a fifth of the median rate (4 at 20), never below 3 (at
 * 10); a rate exactly one tolerance away passes; the order of arrival does
 * not matter. */
static const struct call rr_tolerance[] = {
    {CALC_RR, 300, 0, 0, 2},  {CALC_RR, 250, 0, 21, 1}, /* 20 20 24 */
    {CALC_RR, 0, 1, 0, 1},    {CALC_RR, 300, 0, 0, 2},
    {CALC_RR, 240, 0, 0, 1}, /* 20 20 25 */
    {CALC_RR, 0, 1, 0, 1},    {CALC_RR, 300, 0, 0, 2},
    {CALC_RR, 375, 0, 18, 1}, /* 20 20 16 */
    {CALC_RR, 0, 1, 0, 1},    {CALC_RR, 300, 0, 0, 2},
    {CALC_RR, 400, 0, 0, 1}, /* 20 20 15 */
    {CALC_RR, 0, 1, 0, 1},    {CALC_RR, 600, 0, 0, 2},
    {CALC_RR, 460, 0, 11, 1}, /* 10 10 13 */
    {CALC_RR, 0, 1, 0, 1},    {CALC_RR, 600, 0, 0, 2},
    {CALC_RR, 428, 0, 0, 1}, /* 10 10 14 */
    {CALC_RR, 0, 1, 0, 1},    {CALC_RR, 250, 0, 0, 1},
    {CALC_RR, 300, 0, 0, 1},  {CALC_RR, 300, 0, 21, 1},
    {CALC_RR, 0, 1, 0, 1},    {CALC_RR, 300, 0, 0, 1},
    {CALC_RR, 250, 0, 0, 1},  {CALC_RR, 300, 0, 21, 2}};

/* Every reset returns 0, whatever its first argument and the rate held. */
static const struct call resets_return_zero[] = {
    {CALC_HR, 500, 0, 0, 2},           {CALC_HR, 500, 0, 60, 1},
    {CALC_HR, 500, 1, 0, 1},           {CALC_PR, 200, 0, 0, 2},
    {CALC_PR, 200, 0, 60, 1},          {CALC_PR, 0xFFFF, 0xFF, 0, 1},
    {CALC_RR, 300, 0, 0, 2},           {CALC_RR, 300, 0, 20, 1},
    {CALC_RR, 300, 1, 0, 1},           {MRI_RR, T, 0, 0, 1},
    MARK(MRI_RR, 300, 0, 0),           MARK(MRI_RR, 300, 0, 0),
    MARK(MRI_RR, 300, 0, 20),          {MRI_RR, T, 0xFFFF, 0, 1},
    {MRI_HR, T | OTHER_BITS, 1, 0, 1}, {MRI_PR, 0xFFFF, 1, 0, 1}};

/* Status bits other than the trigger and reset bits are ignored. */
static const struct call status_bits[] = {
    {MRI_HR, T | OTHER_BITS, 0, 0, 1},  {MRI_HR, OTHER_BITS, 0, 0, 499},
    {MRI_HR, T | OTHER_BITS, 0, 0, 1},  {MRI_HR, OTHER_BITS, 0, 0, 499},
    {MRI_HR, T | OTHER_BITS, 0, 0, 1},  {MRI_HR, OTHER_BITS, 0, 0, 499},
    {MRI_HR, T | OTHER_BITS, 0, 60, 1}, {MRI_HR, OTHER_BITS, 0, 60, 10}};

/* Gaps just over 16 bits: counted as 65535, not modulo 65536 (which would
 * hand over 400 on HR and 301 on RR, both plausible), so the rates hold. */
static const struct call gaps_do_not_wrap[] = {
    {MRI_HR, T, 0, 0, 1},      MARK(MRI_HR, 500, 0, 0),
    MARK(MRI_HR, 500, 0, 0),   MARK(MRI_HR, 500, 0, 60),
    MARK(MRI_HR, 500, 60, 60), {MRI_HR, 0, 0, 60, 65535},
    {MRI_HR, 0, 0, 60, 400},   {MRI_HR, T, 0, 60, 1},
    MARK(MRI_HR, 500, 60, 60), {MRI_RR, T, 0, 0, 1},
    MARK(MRI_RR, 300, 0, 0),   MARK(MRI_RR, 300, 0, 0),
    MARK(MRI_RR, 300, 0, 20),  {MRI_RR, 0, 0, 20, 65535},
    {MRI_RR, 0, 0, 20, 300},   {MRI_RR, T, 0, 20, 1}};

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
    CASE(pr_screening),
    CASE(hr_truncation),
    CASE(hr_warm_up),
    CASE(hr_median),
    CASE(hr_gate_once),
    CASE(hr_window_bands),
    CASE(rr_window),
    CASE(rr_tolerance),
    CASE(resets_return_zero),
    CASE(status_bits),
    CASE(gaps_do_not_wrap),
};
const uint16_t case_count = LEN(cases);
