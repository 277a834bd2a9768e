// SPDX-License-Identifier: MIT
//
// Tick steps and labels for the durations and ranges the charts show.
#include "chart/ticks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace chart {
namespace {

// Shared by the time and the numeric suite: from and to are the input, the rest is what the ticks
// must come out as. The numeric rows leave format empty.
struct TickCase {
  const char *name;
  double from;
  double to;
  double step;
  std::string format;
  std::vector<std::string> labels;
};

void PrintTo(const TickCase &c, std::ostream *out) { *out << c.name; }

// Comparing the whole list checks the number and order of the ticks as well as their text.
std::vector<std::string> labels_of(const Ticks &t) {
  std::vector<std::string> out;
  for (const Tick &tick : t.ticks) {
    out.push_back(tick.label);
  }
  return out;
}

class TimeTicks : public testing::TestWithParam<TickCase> {};

// The step is compared exactly, which works because every time step in the table is a whole number
// of seconds and a double holds those without error.
TEST_P(TimeTicks, StepAndLabels) {
  const TickCase &c = GetParam();
  const Ticks t = time_ticks(c.from, c.to);
  EXPECT_EQ(t.step, c.step);
  EXPECT_EQ(t.format, c.format);
  EXPECT_EQ(labels_of(t), c.labels);
}

// Ticks lie on multiples of the step inside the range, not at its ends: 3 to 17 with step 2 gives
// 4 to 16. The format changes with the range, from seconds to m:ss to h:mm, and hours run on past
// a day, so seven days end at 168:00 h. One second more than a day changes neither step nor
// labels.
INSTANTIATE_TEST_SUITE_P(
    Durations, TimeTicks,
    testing::Values(
        TickCase{"ten_seconds",
                 0,
                 10,
                 2,
                 "s",
                 {"0 s", "2 s", "4 s", "6 s", "8 s", "10 s"}},
        TickCase{"inside_a_range",
                 3,
                 17,
                 2,
                 "s",
                 {"4 s", "6 s", "8 s", "10 s", "12 s", "14 s", "16 s"}},
        TickCase{"ninety_seconds",
                 0,
                 90,
                 10,
                 "m:ss",
                 {"0:00 min", "0:10 min", "0:20 min", "0:30 min", "0:40 min",
                  "0:50 min", "1:00 min", "1:10 min", "1:20 min", "1:30 min"}},
        TickCase{"five_minutes",
                 0,
                 300,
                 60,
                 "m:ss",
                 {"0:00 min", "1:00 min", "2:00 min", "3:00 min", "4:00 min",
                  "5:00 min"}},
        TickCase{"around_a_change",
                 -20,
                 40,
                 10,
                 "m:ss",
                 {"-0:20 min", "-0:10 min", "0:00 min", "0:10 min", "0:20 min",
                  "0:30 min", "0:40 min"}},
        TickCase{"forty_minutes",
                 0,
                 2400,
                 300,
                 "m:ss",
                 {"0:00 min", "5:00 min", "10:00 min", "15:00 min", "20:00 min",
                  "25:00 min", "30:00 min", "35:00 min", "40:00 min"}},
        TickCase{"one_hour",
                 0,
                 3600,
                 600,
                 "h:mm",
                 {"0:00 h", "0:10 h", "0:20 h", "0:30 h", "0:40 h", "0:50 h",
                  "1:00 h"}},
        TickCase{"a_day",
                 0,
                 86400,
                 10800,
                 "h:mm",
                 {"0:00 h", "3:00 h", "6:00 h", "9:00 h", "12:00 h", "15:00 h",
                  "18:00 h", "21:00 h", "24:00 h"}},
        TickCase{"a_day_and_a_second",
                 0,
                 86401,
                 10800,
                 "h:mm",
                 {"0:00 h", "3:00 h", "6:00 h", "9:00 h", "12:00 h", "15:00 h",
                  "18:00 h", "21:00 h", "24:00 h"}},
        TickCase{"seven_days",
                 0,
                 604800,
                 86400,
                 "h:mm",
                 {"0:00 h", "24:00 h", "48:00 h", "72:00 h", "96:00 h",
                  "120:00 h", "144:00 h", "168:00 h"}},
        TickCase{"a_month",
                 0,
                 2592000,
                 432000,
                 "h:mm",
                 {"0:00 h", "120:00 h", "240:00 h", "360:00 h", "480:00 h",
                  "600:00 h", "720:00 h"}}),
    [](const auto &c) { return std::string(c.param.name); });

// A fixture of its own, because GoogleTest runs every instantiation of a fixture through all of
// that fixture's TEST_P bodies; sharing TimeTicks would send these rows to time_ticks too.
class NumericTicks : public testing::TestWithParam<TickCase> {};

// Steps such as 0.2 have no exact binary form, so the step is compared within a few units in the
// last place.
TEST_P(NumericTicks, StepAndLabels) {
  const TickCase &c = GetParam();
  const Ticks t = numeric_ticks(c.from, c.to);
  EXPECT_DOUBLE_EQ(t.step, c.step);
  EXPECT_EQ(t.format, "");
  EXPECT_EQ(labels_of(t), c.labels);
}

// The step sets the decimals for all labels of an axis, zero included: 0.2 gives "0.0", 0.01 gives
// "0.00", and 2 gives "0". As with times, the ends need not carry a tick: 30 to 250 by 50 starts
// at 50.
INSTANTIATE_TEST_SUITE_P(
    Ranges, NumericTicks,
    testing::Values(
        TickCase{
            "unit", 0, 1, 0.2, "", {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        TickCase{
            "heart_rates", 30, 250, 50, "", {"50", "100", "150", "200", "250"}},
        TickCase{"errors", -5, 5, 2, "", {"-4", "-2", "0", "2", "4"}},
        TickCase{"hundredths",
                 0,
                 0.05,
                 0.01,
                 "",
                 {"0.00", "0.01", "0.02", "0.03", "0.04", "0.05"}},
        TickCase{"large",
                 0,
                 70000,
                 10000,
                 "",
                 {"0", "10000", "20000", "30000", "40000", "50000", "60000",
                  "70000"}}),
    [](const auto &c) { return std::string(c.param.name); });

// A plain TEST can reuse this suite name because the parameterised tests are registered under a
// prefix, as Durations/TimeTicks.
TEST(TimeTicks, NeverMoreThanTheLabelsAllowed) {
  // Ranges growing by 7% from 1 s to 8 days.
  double to = 1;
  // Growing by a factor rather than a fixed amount takes about 200 ranges and gives short ones as
  // much attention as long ones. Every range starts at 0, which is itself a tick, so fewer than
  // two ticks would mean a step wider than the range.
  while (to < 8 * 86400) {
    const Ticks t = time_ticks(0, to);
    EXPECT_LE(t.ticks.size(), kMaxLabels) << "range " << to;
    EXPECT_GE(t.ticks.size(), 2U) << "range " << to;
    to *= 1.07;
  }
}

// labels is the limit handed to nice_range, not an expected count; the wide_ pair is the expected
// result.
struct RangeCase {
  double from;
  double to;
  std::size_t labels;
  double wide_from;
  double wide_to;
};

class NiceRange : public testing::TestWithParam<RangeCase> {};

// The widened range goes back through numeric_ticks with the same limit, since widening must not
// add a label too many. For 0 to 137 with six labels, steps of 20 would end at 140 but need eight
// labels, so the range goes to 150.
TEST_P(NiceRange, WidensToWholeSteps) {
  const RangeCase &c = GetParam();
  const Range r = nice_range(c.from, c.to, c.labels);
  EXPECT_DOUBLE_EQ(r.from, c.wide_from);
  EXPECT_DOUBLE_EQ(r.to, c.wide_to);
  EXPECT_LE(numeric_ticks(r.from, r.to, c.labels).ticks.size(), c.labels);
}

// Each end moves outward on its own, and one already on a step stays: -3.5 to 2 becomes -4 to 2. A
// range of no width opens on both sides, by 1 around 0 and by 10 around 80.
INSTANTIATE_TEST_SUITE_P(Ranges, NiceRange,
                         testing::Values(RangeCase{0, 137, 6, 0, 150},
                                         RangeCase{0, 100, 6, 0, 100},
                                         RangeCase{0.3, 0.9, 6, 0.2, 1.0},
                                         RangeCase{-3.5, 2, 6, -4, 2},
                                         RangeCase{0, 0, 6, -1, 1},
                                         RangeCase{80, 80, 6, 70, 90}));

} // namespace
} // namespace chart
