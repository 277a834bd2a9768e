// SPDX-License-Identifier: MIT
// The breath-interval estimator as a C++ type: a table of interval runs from
// load with their outputs, and the reset.
#include "estimators/breath_interval_estimator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screened.h"
#include "stream.h"

namespace physiorate {
namespace {

using test::repeat;

struct Case {
  const char *name;
  std::vector<uint32_t> intervals;
  // One expected rate per interval, with 0 where the window gives none; unlike the beat averagers,
  // an earlier rate is not held.
  std::vector<int32_t> outputs;
};

class BreathRuns : public ::testing::TestWithParam<Case> {};

TEST_P(BreathRuns, GiveTheListedOutputs) {
  // A new estimator for each row, so each one starts with an empty window and its first two
  // outputs are 0.
  BreathIntervalEstimator estimator;
  std::vector<int32_t> outputs;
  for (const uint32_t interval : GetParam().intervals) {
    outputs.push_back(estimator.calc(static_cast<uint16_t>(interval), 0));
  }
  EXPECT_EQ(outputs, GetParam().outputs);
}

// Intervals become whole rates, 6000 over the interval, before they are averaged and compared.
// MeanOfRates shows it: 200 and 209 give 30, 28 and 28 with the mean 28, while the mean interval
// 206 would give 29. Averages from 4 to 65 pass, so 1501 fails with 3 and 90 with 66, yet 90, 91,
// 91 averages 65 and passes. Beside two rates of 20, 16 and 24 are accepted but 15 and 25 are not.
INSTANTIATE_TEST_SUITE_P(
    Table, BreathRuns,
    ::testing::Values(
        Case{"FromLoad", repeat(300, 4), {0, 0, 20, 20}},
        Case{"Steady1500", repeat(1500, 3), {0, 0, 4}},
        Case{"Steady1501", repeat(1501, 3), {0, 0, 0}},
        Case{"Steady92", repeat(92, 3), {0, 0, 65}},
        Case{"Steady91", repeat(91, 3), {0, 0, 65}},
        Case{"Steady90", repeat(90, 3), {0, 0, 0}},
        Case{"Steady1", repeat(1, 3), {0, 0, 0}},
        Case{"Steady6000", repeat(6000, 3), {0, 0, 0}},
        Case{"Steady65535", repeat(65535, 3), {0, 0, 0}},
        Case{"OutsideSpanButConsistent", {90, 91, 91}, {0, 0, 65}},
        Case{"SlowEdgePasses", {300, 300, 375}, {0, 0, 18}},
        Case{"SlowEdgeFails", {300, 300, 376}, {0, 0, 0}},
        Case{"FastEdgePasses", {300, 300, 241}, {0, 0, 21}},
        Case{"FastEdgeFails", {300, 300, 240}, {0, 0, 0}},
        Case{"ToleranceFloorPasses", {429, 429, 600}, {0, 0, 12}},
        Case{"ToleranceFloorFails", {429, 429, 601}, {0, 0, 0}},
        Case{"ArrivalOrderLongFirst", {600, 429, 429}, {0, 0, 12}},
        Case{"ArrivalOrderLongMiddle", {429, 600, 429}, {0, 0, 12}},
        Case{"MeanOfRates", {200, 209, 209}, {0, 0, 28}},
        Case{"ZeroBlocksThreeCalls",
             {300, 300, 300, 0, 300, 300, 300},
             {0, 0, 20, 0, 0, 0, 20}},
        Case{"SlowOutlierBlocksThreeCalls",
             {300, 300, 300, 450, 300, 300, 300},
             {0, 0, 20, 0, 0, 0, 20}},
        Case{"FastOutlierBlocksThreeCalls",
             {300, 300, 300, 200, 300, 300, 300},
             {0, 0, 20, 0, 0, 0, 20}},
        Case{"IntervalAbove6000",
             {300, 300, 6001, 300, 300, 300},
             {0, 0, 0, 0, 0, 20}},
        Case{"IntervalAbove6000AtLowRates", {6001, 1500, 1500}, {0, 0, 0}}),
    test::ByName());

TEST(BreathIntervalEstimator, ResetIgnoresIntervalAndEmptiesTheWindow) {
  BreathIntervalEstimator estimator;
  for (int i = 0; i < 3; ++i) {
    estimator.calc(300, 0);
  }
  EXPECT_EQ(estimator.calc(500, 1), 0);
  // An empty window is three zeros, so the next intervals go through warm-up again, as the calls
  // below confirm.
  EXPECT_EQ(estimator.old_rr, 0);
  EXPECT_EQ(estimator.mid_rr, 0);
  EXPECT_EQ(estimator.new_rr, 0);
  EXPECT_EQ(estimator.calc(300, 0), 0);
  EXPECT_EQ(estimator.calc(300, 0), 0);
  EXPECT_EQ(estimator.calc(300, 0), 20);
}

TEST(BreathIntervalEstimator, EveryIntervalEntersTheWindowAsPassed) {
  BreathIntervalEstimator estimator;
  estimator.calc(65535, 0);
  estimator.calc(1, 0);
  estimator.calc(0, 0);
  // The first interval has moved through all three slots. None of these values could support a
  // rate, yet each is stored unfiltered, which is why one bad interval blocks three calls: it must
  // pass through new_rr, mid_rr and old_rr.
  EXPECT_EQ(estimator.old_rr, 65535);
  EXPECT_EQ(estimator.mid_rr, 1);
  EXPECT_EQ(estimator.new_rr, 0);
}

using test::Calls;
using test::screened;
using V = Verdict;

// --- breath estimator, from load --------------------------------------------

class BreathVerdicts : public ::testing::TestWithParam<Calls> {};

TEST_P(BreathVerdicts, NameEachDecision) {
  BreathIntervalEstimator estimator;
  EXPECT_EQ(screened(estimator, GetParam()), GetParam().steps);
  // Comes after the listed steps, so the reset is tried on whatever window each row leaves, with
  // an interval that would otherwise be usable.
  const auto reset = estimator.screen(300, 1);
  EXPECT_EQ(reset.rate, 0);
  EXPECT_EQ(reset.verdict, V::reset);
}

// Warm-up is read from the window and not from a counter: a 0 in the oldest slot with a nonzero
// newest interval counts as warm-up, while a 0 as the newest interval is zero_in_window even from
// load. In SlowSideEdge the 376 gives rate 15 against 20 and stays in the window for two more
// calls, so the verdict repeats until the fourth step. The average rows use three equal intervals,
// so they agree with each other and only the limits 4 and 65 decide.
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
