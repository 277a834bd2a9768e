// SPDX-License-Identifier: MIT
// The beat-interval averager as a C++ type: outputs, window fill and window
// length for tables of interval sequences on HR and PR, the reset and load
// states, and the fields that rejections leave alone.
#include "estimators/beat_interval_averager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screened.h"
#include "stream.h"

namespace physiorate {
namespace {

using test::join;
using test::repeat;

// Flattens the whole state into one vector so that two states compare in a single check. Positions
// matter: 0 is last_hr, 1 rrAvr_ptr, 2 rrAvr_len, 3 to 5 rrMed_buf and 6 to 21 rrAvr_buf. Tests
// below patch entries by index, so adding or moving a field here means changing those indexes too.
template <typename Averager> std::vector<unsigned> fields(const Averager &a) {
  std::vector<unsigned> all{a.last_hr, a.rrAvr_ptr, a.rrAvr_len};
  all.insert(all.end(), std::begin(a.rrMed_buf), std::end(a.rrMed_buf));
  all.insert(all.end(), std::begin(a.rrAvr_buf), std::end(a.rrAvr_buf));
  return all;
}

// Feeds the intervals and records output and window fill after each call.
struct Outcome {
  std::vector<uint32_t> outputs;
  std::vector<uint32_t> fills;
  // rrAvr_len as the last call left it, so it is the limit for the next call and not the one the
  // last output was averaged with.
  unsigned final_length = 0;
};

// Takes the averager by reference and does not reset it, so a second run continues on the state
// the first one left.
template <typename Averager>
Outcome run(Averager &averager, const std::vector<uint32_t> &intervals) {
  Outcome r;
  for (const uint32_t interval : intervals) {
    // The tables hold uint32_t, so the narrowing is spelled out; a table value above 65535 would
    // wrap to a different interval.
    r.outputs.push_back(averager.calc(static_cast<uint16_t>(interval), 0));
    r.fills.push_back(averager.rrAvr_ptr);
  }
  r.final_length = averager.rrAvr_len;
  return r;
}

template <typename Averager> Averager fresh_after_reset() {
  Averager averager;
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not compile
  // in a function that returns an averager.
  EXPECT_EQ(averager.calc(0, 1), 0);
  return averager;
}

enum class Channel { HR, PR };

// The one place that picks the averager type of a table row: a fresh
// averager of the channel, reset, fed `prefix` unchecked, then `intervals`.
Outcome run_after_reset(Channel channel, const std::vector<uint32_t> &prefix,
                        const std::vector<uint32_t> &intervals) {
  if (channel == Channel::HR) {
    auto averager = fresh_after_reset<HeartRateAverager>();
    // The outcome of the prefix is dropped on purpose; what counts is the history, fill, length
    // and rate it leaves behind.
    run(averager, prefix);
    return run(averager, intervals);
  }
  auto averager = fresh_after_reset<PulseRateAverager>();
  run(averager, prefix);
  return run(averager, intervals);
}

// --- steady input ---------------------------------------------------------

struct Steady {
  Channel channel;
  uint16_t interval;
  // Scale over interval, cut to an integer. HR uses 30000, so 201 gives 149.25 and thus 149; PR
  // uses 12000, so 39 gives 307.69 and thus 307.
  uint32_t output;
  unsigned length;
};

class SteadyInput : public ::testing::TestWithParam<Steady> {};

TEST_P(SteadyInput, SettlesToRateAndWindowLength) {
  RecordProperty(
      "requirements",
      "HR-RANGE PR-RANGE HR-RATE HR-WARM-UP HR-WINDOW-LENGTH HR-OUTPUT-RANGE");
  const Steady c = GetParam();
  const Outcome r = run_after_reset(c.channel, {}, repeat(c.interval, 40));
  // Forty calls exceed the two warm-up calls plus the longest window of 16, so the rate must also
  // hold after the window is full and starts to drop old intervals.
  std::vector<uint32_t> expected(40, c.output);
  expected[0] = expected[1] = 0;
  EXPECT_EQ(r.outputs, expected);
  EXPECT_EQ(r.final_length, c.length);
}

// Rows sit on both sides of the length limits: HR 200 and 201 give 150 and 149, lengths 16 and 12;
// HR 588 and 589 give 51 and 50, lengths 8 and 4. The smallest and largest interval of each
// channel are the ends of its accepted range.
INSTANTIATE_TEST_SUITE_P(
    Table, SteadyInput,
    ::testing::Values(
        Steady{Channel::HR, 98, 306, 16}, Steady{Channel::HR, 200, 150, 16},
        Steady{Channel::HR, 201, 149, 12}, Steady{Channel::HR, 300, 100, 12},
        Steady{Channel::HR, 400, 75, 8}, Steady{Channel::HR, 401, 74, 8},
        Steady{Channel::HR, 500, 60, 8}, Steady{Channel::HR, 588, 51, 8},
        Steady{Channel::HR, 589, 50, 4}, Steady{Channel::HR, 1200, 25, 4},
        Steady{Channel::PR, 39, 307, 16}, Steady{Channel::PR, 80, 150, 16},
        Steady{Channel::PR, 81, 148, 12}, Steady{Channel::PR, 160, 75, 8},
        Steady{Channel::PR, 200, 60, 8}, Steady{Channel::PR, 235, 51, 8},
        Steady{Channel::PR, 236, 50, 4}, Steady{Channel::PR, 480, 25, 4}),
    [](const ::testing::TestParamInfo<Steady> &case_info) {
      // Test names must be unique and made of letters, digits and underscores. The channel has to
      // be part of the name because the interval 200 occurs for both HR and PR.
      const Steady &c = case_info.param;
      return std::string(c.channel == Channel::HR ? "HR" : "PR") + "_" +
             std::to_string(c.interval);
    });

TEST(BeatIntervalAverager, WindowFillGrowsByOneUpToTheLength) {
  RecordProperty("requirements", "HR-WINDOW-FILL HR-WINDOW-LENGTH");
  auto averager = fresh_after_reset<HeartRateAverager>();
  const Outcome r = run(averager, repeat(500, 12));
  // The two warm-up calls leave the fill at 0, the next eight add one each, and it then stays at
  // 8, the length for a rate of 60.
  EXPECT_EQ(r.fills,
            (std::vector<uint32_t>{0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));

  auto first = fresh_after_reset<HeartRateAverager>();
  run(first, repeat(500, 3));
  // The length follows the smaller of the new and the previous rate. On the first rate the
  // previous one is still 0, which picks 4; on the next call both are 60, which picks 8.
  EXPECT_EQ(first.rrAvr_len, 4) << "the first rate after a reset sets 4";
  run(first, repeat(500, 1));
  EXPECT_EQ(first.rrAvr_len, 8);
}

// --- sequences ------------------------------------------------------------

struct Sequence {
  const char *name;
  Channel channel;
  std::vector<uint32_t> prefix; // fed first; outputs not checked
  std::vector<uint32_t> intervals;
  // Expected rates follow from the sum over the filled part of the window. In UpperBoundPasses six
  // 500s are already averaged, so 1000 makes seven intervals with the sum 4000, and 30000 * 7 /
  // 4000 = 52.5 gives 52.
  std::vector<uint32_t> outputs;
  std::vector<uint32_t> fills; // empty: not checked
};

class Sequences : public ::testing::TestWithParam<Sequence> {};

// MedianIncludesNewInterval shows why the new interval must enter the history before the gate. For
// 240 the history is 600, 300, 240 with median 300, so the lower bound is 150 and it passes: 30000
// * 2 / 540 gives 111. Against the older 500, 600, 300 the bound would be 250 and 240 would be
// rejected.
TEST_P(Sequences, GiveTheListedOutputs) {
  RecordProperty("requirements",
                 "HR-RANGE PR-RANGE HR-RATE HR-TRUNCATION HR-WARM-UP HR-MEDIAN "
                 "HR-GATE-LOW HR-GATE-HIGH HR-GATE-ONCE HR-WINDOW-FILL");
  const Sequence &c = GetParam();
  const Outcome r = run_after_reset(c.channel, c.prefix, c.intervals);
  EXPECT_EQ(r.outputs, c.outputs);
  if (!c.fills.empty()) {
    // The fill drops straight to a shorter length but climbs by one per accepted interval. In
    // WindowShrinksAtOnce the rate 145 sets length 12, so the next fill goes from 16 to 12; in
    // WindowGrowsByOne it takes eight calls to get from 4 to 12.
    EXPECT_EQ(r.fills, c.fills);
  }
}

// SuddenShortening traced: after eight 500s the fill is 6. The first 200 is below half the median
// 500, so 60 is held. The second makes the median 200 and passes: 30000 * 7 / 3200 gives 65. The
// third fills the window to 8 with the sum 3400 and gives 70; the fourth pushes out a 500, the sum
// is 3100 and the rate 77. The PR row keeps the same ratios and so gives the same rates.
INSTANTIATE_TEST_SUITE_P(
    Table, Sequences,
    ::testing::Values(
        Sequence{"RangeEdges",
                 Channel::HR,
                 {},
                 {97, 98, 1200, 1201, 98},
                 {0, 0, 0, 0, 306},
                 {0, 0, 0, 0, 1}},
        Sequence{"PrRangeEdges",
                 Channel::PR,
                 {},
                 {38, 39, 480, 481, 39},
                 {0, 0, 0, 0, 307},
                 {}},
        Sequence{"OutOfRangeDoesNotEndWarmUp",
                 Channel::HR,
                 {},
                 {97, 500, 1201, 500, 0, 500},
                 {0, 0, 0, 0, 0, 60},
                 {}},
        Sequence{"WarmUpNeverAveraged",
                 Channel::HR,
                 {},
                 {500, 1000, 500},
                 {0, 0, 60},
                 {0, 0, 1}},
        Sequence{"MedianIncludesNewInterval",
                 Channel::HR,
                 {},
                 {500, 600, 300, 240},
                 {0, 0, 100, 111},
                 {}},
        Sequence{"SuddenShortening",
                 Channel::HR,
                 repeat(500, 8),
                 {200, 200, 200, 200},
                 {60, 65, 70, 77},
                 {6, 7, 8, 8}},
        Sequence{"PrSuddenShortening",
                 Channel::PR,
                 {},
                 join(repeat(200, 8), repeat(80, 4)),
                 {0, 0, 60, 60, 60, 60, 60, 60, 60, 65, 70, 77},
                 {}},
        Sequence{
            "UpperBoundPasses", Channel::HR, repeat(500, 8), {1000}, {52}, {}},
        Sequence{"AboveUpperBoundRejectedOnce",
                 Channel::HR,
                 repeat(500, 8),
                 {1001, 1000, 500},
                 {60, 52, 53},
                 {}},
        Sequence{
            "LowerBoundPasses", Channel::HR, repeat(501, 5), {250}, {68}, {}},
        Sequence{"BelowLowerBoundRejected",
                 Channel::HR,
                 repeat(501, 5),
                 {249},
                 {59},
                 {}},
        Sequence{"WindowShrinksAtOnce",
                 Channel::HR,
                 repeat(200, 18),
                 {300, 400, 500, 600, 600, 600},
                 {145, 133, 120, 105, 94, 85},
                 {16, 12, 12, 12, 12, 12}},
        Sequence{"WindowGrowsByOne",
                 Channel::HR,
                 repeat(600, 8),
                 join({400, 300, 250}, repeat(200, 11)),
                 {54, 63, 69, 76, 82, 87, 91, 95, 98, 101, 114, 130, 141, 146},
                 {4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12, 12, 12}},
        Sequence{"QuotientTruncated",
                 Channel::HR,
                 {},
                 {500, 500, 499},
                 {0, 0, 60},
                 {}}),
    test::ByName());

// --- the median of three arrival orders ------------------------------------

// Three in-range intervals short < middle < long with short below half the
// middle and long above twice it: gated against the true median (the
// middle), the third interval is rejected below, accepted or rejected above
// by which of the three it is, and the median of any other pick changes one
// of the six orders' verdicts, so each compare-exchange of the sort is
// needed.
template <typename Averager> struct GateTriple;
// All three lie within 98 to 1200, so the range check lets them through to the median gate. The
// bounds around 400 are 200 and 800.
template <> struct GateTriple<HeartRateAverager> {
  static constexpr uint16_t kShort = 150, kMiddle = 400, kLong = 1000;
};
// The same shape within PR's range of 39 to 480, with bounds of 80 and 320 around 160. Both
// middles give the rate 75.
template <> struct GateTriple<PulseRateAverager> {
  static constexpr uint16_t kShort = 60, kMiddle = 160, kLong = 400;
};

template <typename Averager> class MedianGate : public ::testing::Test {};
using BothAveragers = ::testing::Types<HeartRateAverager, PulseRateAverager>;
TYPED_TEST_SUITE(MedianGate, BothAveragers);

TYPED_TEST(MedianGate, AllSixArrivalOrdersOfThreeIntervals) {
  this->RecordProperty("requirements", "HR-MEDIAN HR-GATE-LOW HR-GATE-HIGH");
  using T = GateTriple<TypeParam>;
  // Stops the build if a changed triple no longer puts short and long outside the gate, since the
  // verdicts listed below depend on that.
  static_assert(T::kShort < T::kMiddle / 2 && T::kLong > 2 * T::kMiddle);
  struct Order {
    uint16_t first, second, third;
    Verdict verdict;
  };
  const std::array<Order, 6> orders = {
      {{T::kShort, T::kMiddle, T::kLong, Verdict::median_gate_above},
       {T::kShort, T::kLong, T::kMiddle, Verdict::accepted},
       {T::kMiddle, T::kShort, T::kLong, Verdict::median_gate_above},
       {T::kMiddle, T::kLong, T::kShort, Verdict::median_gate_below},
       {T::kLong, T::kShort, T::kMiddle, Verdict::accepted},
       {T::kLong, T::kMiddle, T::kShort, Verdict::median_gate_below}}};
  for (const Order &o : orders) {
    auto averager = fresh_after_reset<TypeParam>();
    // Fatal, because the third call is the first one judged by the gate only if both of these were
    // warm-up calls.
    ASSERT_EQ(averager.calc(o.first, 0), 0);
    ASSERT_EQ(averager.calc(o.second, 0), 0);
    // screen gives the verdict beside the rate. The rate alone could not tell the two rejections
    // apart here: no rate has been reached yet, so both answer 0.
    const auto answer = averager.screen(o.third, 0);
    // An accepted third interval is the only one in the window, as warm-up intervals are not
    // averaged, so the rate is the scale over the middle interval alone.
    const uint16_t rate =
        o.verdict == Verdict::accepted ? TypeParam::kScale / T::kMiddle : 0;
    EXPECT_EQ(answer.verdict, o.verdict)
        << o.first << ", " << o.second << ", " << o.third;
    EXPECT_EQ(answer.rate, rate)
        << o.first << ", " << o.second << ", " << o.third;
  }
}

// --- states ---------------------------------------------------------------

TEST(BeatIntervalAverager, ResetIgnoresIntervalAndRestoresTheStartingState) {
  RecordProperty("requirements", "HR-RESET");
  HeartRateAverager averager;
  run(averager, repeat(300, 20));
  // Fatal, so that the zeros checked after the reset are known to replace a real rate and a filled
  // window.
  ASSERT_EQ(averager.last_hr, 100);
  EXPECT_EQ(averager.calc(500, 1), 0);
  // Three scalars, three median slots and sixteen window slots, in the order that fields() gives
  // them. The length is the one entry that a reset does not leave at 0.
  std::vector<unsigned> expected(3 + 3 + 16, 0);
  expected[2] = 12; // rrAvr_len
  EXPECT_EQ(fields(averager), expected);

  PulseRateAverager pulse;
  run(pulse, repeat(200, 20));
  // The interval is out of range as well, which must not matter: the reset is decided first,
  // otherwise the held rate of 60 would come back.
  EXPECT_EQ(pulse.calc(65535, 0x80), 0) << "any of the low 8 bits resets";
  EXPECT_EQ(pulse.rrAvr_len, 12);
  EXPECT_EQ(pulse.last_hr, 0);
}

TEST(BeatIntervalAverager, LoadStateIsTheResetState) {
  RecordProperty("requirements", "LIB-LOAD-STATE");
  // Read before any call, so the comparison covers the initial values of the members themselves.
  const HeartRateAverager loaded;
  EXPECT_EQ(fields(loaded), fields(fresh_after_reset<HeartRateAverager>()));
  const PulseRateAverager pulse;
  EXPECT_EQ(fields(pulse), fields(fresh_after_reset<PulseRateAverager>()));
}

TEST(BeatIntervalAverager, OutOfRangeChangesNoField) {
  RecordProperty("requirements", "HR-RANGE");
  HeartRateAverager averager;
  // Uneven intervals make an unwanted shift of either history visible; with equal ones a shift
  // would leave the buffers looking the same.
  run(averager, {500, 520, 480, 510, 600});
  const std::vector<unsigned> before = fields(averager);
  for (const uint16_t interval : std::vector<uint16_t>{0, 1, 97, 1201, 65535}) {
    EXPECT_EQ(averager.calc(interval, 0), averager.last_hr);
    EXPECT_EQ(fields(averager), before) << interval;
  }
}

TEST(BeatIntervalAverager, GateRejectionAdvancesOnlyTheMedianHistory) {
  RecordProperty("requirements", "HR-GATE-HIGH HR-GATE-ONCE");
  HeartRateAverager averager;
  run(averager, repeat(500, 8));
  // The snapshot is the expectation, with one entry patched below. The other two median slots also
  // shift, but they held 500 and receive 500.
  std::vector<unsigned> expected = fields(averager);
  EXPECT_EQ(averager.calc(1001, 0), 60);
  expected[3] = 1001; // rrMed_buf = {1001, 500, 500}
  EXPECT_EQ(fields(averager), expected);
}

// A window length of 0, the state of an instance whose every field is zero,
// keeps the fill at 0: the empty-window guard answers 0 instead of dividing,
// and no rate ever comes while the histories still work.
template <typename Averager> class EmptyWindow : public ::testing::Test {};
TYPED_TEST_SUITE(EmptyWindow, BothAveragers);

// On both averagers, fed an in-range interval.
TYPED_TEST(EmptyWindow, AnswersZeroWithoutDividing) {
  this->RecordProperty("requirements", "HR-EMPTY-WINDOW");
  TypeParam averager;
  // Set by hand, since both the initial state and a reset give 12. With no rate there is no new
  // length either, so it stays 0 for the whole run.
  averager.rrAvr_len = 0;
  const Outcome r = run(averager, repeat(GateTriple<TypeParam>::kMiddle, 6));
  EXPECT_EQ(r.outputs, std::vector<uint32_t>(6, 0));
  EXPECT_EQ(averager.rrAvr_len, 0);
  // The interval was stored in the averaging history although no rate came out, so the guard acts
  // after the store.
  EXPECT_EQ(averager.rrAvr_buf[15], GateTriple<TypeParam>::kMiddle);
}

TEST(BeatIntervalAverager, WindowLengthFollowsTheSmallerRate) {
  RecordProperty("requirements", "HR-WINDOW-LENGTH");
  struct Case {
    uint16_t result, previous;
    unsigned length;
  };
  // Swapping in the larger rate would fail here: 149 after 300 must give 12, and 306 after 0 must
  // give 4. The limits are 150, 76 and 51, each the lowest rate of its length.
  for (const Case c : {Case{150, 150, 16}, Case{150, 149, 12},
                       Case{149, 300, 12}, Case{76, 76, 12}, Case{76, 75, 8},
                       Case{51, 51, 8}, Case{51, 50, 4}, Case{306, 0, 4}}) {
    EXPECT_EQ(HeartRateAverager::window_length(c.result, c.previous), c.length)
        << c.result << " after " << c.previous;
  }
}

using test::Calls;
using test::screened;
using V = Verdict;

// --- beat averagers (HR constants) ------------------------------------------

class BeatVerdicts : public ::testing::TestWithParam<Calls> {};

TEST_P(BeatVerdicts, NameEachDecision) {
  RecordProperty("requirements",
                 "HR-RANGE HR-WARM-UP HR-GATE-LOW HR-GATE-HIGH HR-RESET");
  HeartRateAverager averager;
  // 700 is a valid interval, so the verdict shows that the reset is decided before the interval is
  // looked at.
  const auto reset = averager.screen(700, 1);
  EXPECT_EQ(reset.rate, 0);
  EXPECT_EQ(reset.verdict, V::reset);
  EXPECT_EQ(screened(averager, GetParam()), GetParam().steps);
}

// In RangeEndsOutside the rate stays 60 throughout and only the verdict differs: 98 is in range,
// so it gets as far as the gate and fails there against the lower bound 250.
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
  RecordProperty("requirements", "HR-EMPTY-WINDOW");
  HeartRateAverager averager;
  averager.rrAvr_len = 0;
  // The prefix uses up the two warm-up calls, so both listed steps pass the gate and reach the
  // empty window.
  const Calls run{
      "", {500, 500}, {{500, 0, V::no_window}, {500, 0, V::no_window}}};
  EXPECT_EQ(screened(averager, run), run.steps);
  EXPECT_EQ(averager.last_hr, 0);
  EXPECT_EQ(averager.rrAvr_len, 0);
}

} // namespace
} // namespace physiorate
