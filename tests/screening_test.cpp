// SPDX-License-Identifier: MIT
// The estimators' screening step: for runs of intervals, the verdict and
// the answer of every call, one table per kind of estimator.  The verdicts
// are what a log of decisions shows, so each kind is pinned at its edges.
#include "../src/estimators/beat_interval_averager.h"
#include "../src/estimators/breath_interval_estimator.h"
#include "../src/estimators/verdict.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "stream.h"

namespace physiorate {

// Readable verdicts in failure messages.
void PrintTo(Verdict verdict, std::ostream *out) {
  static constexpr const char *kNames[] = {"reset",
                                           "out_of_range",
                                           "warm_up",
                                           "median_gate_below",
                                           "median_gate_above",
                                           "accepted",
                                           "no_window",
                                           "zero_in_window",
                                           "inconsistent_slow",
                                           "inconsistent_fast",
                                           "implausible_average"};
  *out << kNames[static_cast<unsigned>(verdict)];
}

namespace {

using test::repeat;
using V = Verdict;

// One call of a run that is checked: its interval, answer and verdict.
struct Step {
  uint16_t interval;
  int32_t rate;
  Verdict verdict;
};

bool operator==(const Step &a, const Step &b) {
  return a.interval == b.interval && a.rate == b.rate && a.verdict == b.verdict;
}

void PrintTo(const Step &step, std::ostream *out) {
  *out << "{" << step.interval << ", " << step.rate << ", ";
  PrintTo(step.verdict, out);
  *out << "}";
}

// `lead` brings the estimator to the state of interest unchecked; `steps`
// are then checked call by call.
struct Calls {
  const char *name;
  std::vector<uint32_t> lead;
  std::vector<Step> steps;
};

template <typename Estimator>
std::vector<Step> screened(Estimator &estimator, const Calls &calls) {
  for (const uint32_t interval : calls.lead) {
    static_cast<void>(estimator.calc(static_cast<uint16_t>(interval), 0));
  }
  std::vector<Step> seen;
  for (const Step &step : calls.steps) {
    const auto answer = estimator.screen(step.interval, 0);
    seen.push_back(
        Step{step.interval, static_cast<int32_t>(answer.rate), answer.verdict});
  }
  return seen;
}

// --- beat averagers (HR constants) ------------------------------------------

class BeatVerdicts : public ::testing::TestWithParam<Calls> {};

TEST_P(BeatVerdicts, NameEachDecision) {
  HeartRateAverager averager;
  const auto reset = averager.screen(700, 1);
  EXPECT_EQ(reset.rate, 0);
  EXPECT_EQ(reset.verdict, V::reset);
  EXPECT_EQ(screened(averager, GetParam()), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BeatVerdicts,
    ::testing::Values(
        Calls{"WarmUpThenAccepted",
              {},
              {{500, 0, V::warm_up},
               {500, 0, V::warm_up},
               {500, 60, V::accepted}}},
        Calls{"RangeEndsOutside",
              repeat(500, 3),
              {{97, 60, V::out_of_range},
               {1201, 60, V::out_of_range},
               {0, 60, V::out_of_range},
               {98, 60, V::median_gate_below}}},
        Calls{"OutOfRangeDuringWarmUpAnswersZero",
              {500},
              {{1201, 0, V::out_of_range}, {500, 0, V::warm_up}}},
        // Median 501 gives the lower bound 250; median 500 the upper 1000.
        Calls{"GateBelow", repeat(501, 5), {{249, 59, V::median_gate_below}}},
        Calls{"GateLowerBoundPasses", repeat(501, 5), {{250, 68, V::accepted}}},
        Calls{"GateAbove",
              repeat(500, 8),
              {{1001, 60, V::median_gate_above}, {1000, 52, V::accepted}}}),
    test::ByName{});

// A never-reset instance with a window length of 0 averages nothing: the
// guard of the division is the only way out after the median gate.
TEST(BeatVerdicts, EmptyWindowGuardOfANeverResetInstance) {
  HeartRateAverager averager;
  averager.rrAvr_len = 0;
  const Calls run{
      "", {500, 500}, {{500, 0, V::no_window}, {500, 0, V::no_window}}};
  EXPECT_EQ(screened(averager, run), run.steps);
  EXPECT_EQ(averager.last_hr, 0);
  EXPECT_EQ(averager.rrAvr_len, 0);
}

// --- breath estimator, from load --------------------------------------------

class BreathVerdicts : public ::testing::TestWithParam<Calls> {};

TEST_P(BreathVerdicts, NameEachDecision) {
  BreathIntervalEstimator estimator;
  EXPECT_EQ(screened(estimator, GetParam()), GetParam().steps);
  const auto reset = estimator.screen(300, 1);
  EXPECT_EQ(reset.rate, 0);
  EXPECT_EQ(reset.verdict, V::reset);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BreathVerdicts,
    ::testing::Values(
        Calls{"WarmUpThenAccepted",
              {},
              {{300, 0, V::warm_up},
               {300, 0, V::warm_up},
               {300, 20, V::accepted}}},
        // The 0 of this call, then a 0 between intervals, then a 0 in the
        // oldest slot, which looks as the window does while it fills.
        Calls{"ZeroInASteadyStream",
              repeat(300, 3),
              {{0, 0, V::zero_in_window},
               {300, 0, V::zero_in_window},
               {300, 0, V::warm_up},
               {300, 20, V::accepted}}},
        Calls{"ZeroFromLoad",
              {},
              {{0, 0, V::zero_in_window}, {300, 0, V::warm_up}}},
        Calls{"SlowSideEdge",
              {300, 300},
              {{376, 0, V::inconsistent_slow},
               {300, 0, V::inconsistent_slow},
               {300, 0, V::inconsistent_slow},
               {300, 20, V::accepted}}},
        Calls{"SlowSidePasses", {300, 300}, {{375, 18, V::accepted}}},
        Calls{"FastSideEdge", {300, 300}, {{240, 0, V::inconsistent_fast}}},
        Calls{"FastSidePasses", {300, 300}, {{241, 21, V::accepted}}},
        Calls{"AverageAbove65", {90, 90}, {{90, 0, V::implausible_average}}},
        Calls{
            "AverageBelow4", {1501, 1501}, {{1501, 0, V::implausible_average}}},
        Calls{"AverageEdges", {91, 91}, {{91, 65, V::accepted}}}),
    test::ByName{});

} // namespace
} // namespace physiorate
