// SPDX-License-Identifier: MIT
// The trigger-counting front end as a C++ type, bound to a recording
// estimator: what it hands over, when, and what it keeps of the answers;
// the saturating counters of both widths.
#include "frontend/trigger_counter.h"

#include "boundary/channel_types.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace physiorate {
namespace {

// Records every call and answers from a script (then 0).
template <bool AnswersWithHeldRate, typename Rate> struct Recorder {
  static constexpr bool kAnswersWithHeldRate = AnswersWithHeldRate;
  std::vector<uint32_t> intervals; // reset calls recorded as 0x10000 | reset
  std::vector<Rate> answers;
  size_t next = 0;

  Rate calc(uint16_t interval, uint8_t reset) {
    intervals.push_back(reset != 0 ? 0x10000U | reset : interval);
    return next < answers.size() ? answers[next++] : Rate{0};
  }
};

// What a front end accepts as its estimator: the channel types, a wrapper
// with the same calc and constant, and nothing whose answer has another
// type or that does not say whether every answer is the rate to hold.
struct NoConstant {
  static uint16_t calc(uint16_t /*interval*/, uint8_t /*reset*/) { return 0; }
};
static_assert(RateEstimator<HrEstimator, uint16_t>);
static_assert(RateEstimator<PrEstimator, uint16_t>);
static_assert(RateEstimator<RrEstimator, int32_t>);
static_assert(RateEstimator<Recorder<true, uint16_t>, uint16_t>);
static_assert(!RateEstimator<HrEstimator, int32_t>);
static_assert(!RateEstimator<RrEstimator, uint16_t>);
static_assert(!RateEstimator<NoConstant, uint16_t>);

using BeatRecorder = Recorder<true, uint16_t>;
using BreathRecorder = Recorder<false, int32_t>;
using BeatCounter = TriggerCounter<uint32_t, uint16_t, BeatRecorder>;
using BreathCounter = TriggerCounter<uint16_t, int32_t, BreathRecorder>;

template <typename Counter, typename Estimator>
int32_t gap(Counter &counter, Estimator &estimator, uint64_t samples) {
  for (uint64_t i = 1; i < samples; ++i) {
    counter.call(0, 0, estimator);
  }
  return counter.call(TRIGGER_BIT, 0, estimator);
}

TEST(TriggerCounter, FirstMarkOnlyArmsThenEachMarkHandsOverItsCount) {
  RecordProperty("requirements", "FE-ARMING FE-COUNT");
  BeatCounter counter;
  BeatRecorder estimator;
  gap(counter, estimator, 700);
  EXPECT_TRUE(estimator.intervals.empty());
  EXPECT_EQ(counter.first_beat_flag, 1);
  for (const uint64_t samples : {500U, 1U, 1U, 98U, 65535U}) {
    gap(counter, estimator, samples);
  }
  EXPECT_EQ(estimator.intervals, (std::vector<uint32_t>{500, 1, 1, 98, 65535}));
}

// Gaps longer than an interval saturate: the estimator is handed 65535,
// never the length modulo 65536.
TEST(TriggerCounter, LongGapsHandOver65535) {
  RecordProperty("requirements", "FE-GAP-SATURATES");
  for (const uint64_t samples :
       {65536U, 65536U + 300U, 65536U + 500U, 70000U, 3U * 65536U + 1U}) {
    BeatCounter beat;
    BeatRecorder beat_estimator;
    BreathCounter breath;
    BreathRecorder breath_estimator;
    beat.call(TRIGGER_BIT, 0, beat_estimator);
    breath.call(TRIGGER_BIT, 0, breath_estimator);
    gap(beat, beat_estimator, samples);
    gap(breath, breath_estimator, samples);
    EXPECT_EQ(beat_estimator.intervals, std::vector<uint32_t>{65535})
        << samples;
    EXPECT_EQ(breath_estimator.intervals, std::vector<uint32_t>{65535})
        << samples;
  }
}

TEST(TriggerCounter, CountersStopAtTheirWidth) {
  RecordProperty("requirements", "FE-COUNTER-WIDTH");
  BeatCounter beat;
  BeatRecorder beat_estimator;
  for (int i = 0; i < 70000; ++i) {
    beat.call(0, 0, beat_estimator);
  }
  EXPECT_EQ(beat.cnt, 70000U) << "the HR and PR counters go past 65535";
  beat.cnt = UINT32_MAX - 1;
  beat.call(0, 0, beat_estimator);
  beat.call(0, 0, beat_estimator);
  EXPECT_EQ(beat.cnt, UINT32_MAX);

  BreathCounter breath;
  BreathRecorder breath_estimator;
  for (int i = 0; i < 70000; ++i) {
    breath.call(0x1FFF, 0, breath_estimator);
  }
  EXPECT_EQ(breath.cnt, 65535U);
}

TEST(TriggerCounter, ResetClearsEverythingAndResetsTheEstimatorOnce) {
  RecordProperty("requirements", "FE-RESET FE-STATUS-BITS LIB-FRONT-END-RESET");
  BeatCounter counter;
  BeatRecorder estimator;
  estimator.answers = {60};
  gap(counter, estimator, 10);
  gap(counter, estimator, 500);
  counter.call(0, 0, estimator);
  ASSERT_EQ(counter.held_rate, 60);
  EXPECT_EQ(counter.call(TRIGGER_BIT | RESET_BIT, 0, estimator), 0);
  EXPECT_EQ(counter.first_beat_flag, 0);
  EXPECT_EQ(counter.held_rate, 0);
  EXPECT_EQ(counter.cnt, 0U);
  EXPECT_EQ(estimator.intervals, (std::vector<uint32_t>{500, 0x10001}));
  EXPECT_EQ(counter.call(0, 0x8000, estimator), 0) << "reset by argument";
  EXPECT_EQ(counter.cnt, 0U) << "a reset call is not counted";
}

// The beat averager answers a rejection with its previous rate, so every
// answer is stored, 0 included; a breath estimator's 0 means "no rate" and
// leaves the held rate alone.
TEST(TriggerCounter, KeepsAnswersByEstimatorKind) {
  RecordProperty("requirements", "FE-BEAT-KEEP FE-RR-KEEP-POSITIVE");
  BeatCounter beat;
  BeatRecorder beat_estimator;
  beat_estimator.answers = {60, 0, 61};
  BreathCounter breath;
  BreathRecorder breath_estimator;
  breath_estimator.answers = {20, 0, -1, 21};
  gap(beat, beat_estimator, 1);
  gap(breath, breath_estimator, 1);
  std::vector<int32_t> beat_held;
  std::vector<int32_t> breath_held;
  for (int i = 0; i < 4; ++i) {
    beat_held.push_back(gap(beat, beat_estimator, 500));
    breath_held.push_back(gap(breath, breath_estimator, 300));
  }
  EXPECT_EQ(beat_held, (std::vector<int32_t>{60, 0, 61, 0}));
  EXPECT_EQ(breath_held, (std::vector<int32_t>{20, 20, 20, 21}));
}

TEST(TriggerCounter, BeatRatesReturnZeroExtended) {
  RecordProperty("requirements", "ABI-RESULT-WIDTHS");
  BeatCounter counter;
  BeatRecorder estimator;
  estimator.answers = {65535};
  gap(counter, estimator, 1);
  EXPECT_EQ(gap(counter, estimator, 2), 65535);
}

// Each kind of call, in an order that reaches both states: how many
// estimator calls it makes.  Never more than one.
struct CallCase {
  uint32_t status;
  uint32_t reset;
  size_t estimator_calls;
};
constexpr std::array<CallCase, 12> kCallCases = {{
    {0x0000, 0, 0},       // plain, waiting
    {TRIGGER_BIT, 0, 0},  // first mark: arms
    {0x5FFF, 0, 0},       // plain, armed
    {TRIGGER_BIT, 0, 1},  // mark, armed: hands over the interval
    {0x18000, 0, 1},      // mark, cut to 16 bits as the boundary does
    {0x0000, 0x10000, 0}, // likewise: no reset in the low 16 bits
    {0xA000, 0, 1},       // reset and mark in one word: the reset only
    {TRIGGER_BIT, 0, 0},  // arms again
    {TRIGGER_BIT, 0, 1},
    {RESET_BIT, 0, 1}, // reset by bit
    {0x0000, 1, 1},    // reset by argument, already waiting
    {TRIGGER_BIT, 0x8000, 1},
}};

TEST(TriggerCounter, EachCallMakesAtMostOneEstimatorCall) {
  RecordProperty("requirements", "FE-ONE-ESTIMATOR-CALL");
  BeatCounter beat;
  BeatRecorder beats;
  BreathCounter breath;
  BreathRecorder breaths;
  for (const CallCase &c : kCallCases) {
    const size_t before_beats = beats.intervals.size();
    const size_t before_breaths = breaths.intervals.size();
    beat.call(static_cast<uint16_t>(c.status), static_cast<uint16_t>(c.reset),
              beats);
    breath.call(static_cast<uint16_t>(c.status), static_cast<uint16_t>(c.reset),
                breaths);
    EXPECT_EQ(beats.intervals.size() - before_beats, c.estimator_calls)
        << "status " << c.status << " reset " << c.reset;
    EXPECT_EQ(breaths.intervals.size() - before_breaths, c.estimator_calls)
        << "status " << c.status << " reset " << c.reset;
  }
}

} // namespace
} // namespace physiorate
