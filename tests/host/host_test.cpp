// SPDX-License-Identifier: MIT
// The host module: which rows the display reads and when they are stale,
// and what a channel's drive calls and keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/channels.h"
#include "host/channel_host.h"
#include "host/display.h"

namespace {

using common::Channel;
using host::Reading;
using recordings::Route;

constexpr unsigned kFs = 10;

// A stream of `count` samples at kFs, held rate = the sample count so far
// (so each row says after which sample it was read), with events at
// `events`; the rows the display gives for it.
std::vector<host::Shown> rows_of(uint64_t count, std::vector<uint64_t> events,
                                 double stale_after, Reading reading) {
  host::Display display(kFs, stale_after, reading);
  std::vector<host::Shown> rows;
  const auto keep = [&rows](host::Shown row) { rows.push_back(row); };
  for (uint64_t done = 1; done <= count; ++done) {
    for (const uint64_t e : events) {
      if (e == done - 1) {
        display.event_at(e);
      }
    }
    display.hold_until(done, static_cast<int32_t>(done), keep);
  }
  display.finish(count, static_cast<int32_t>(count), keep);
  return rows;
}

struct DisplayCase {
  const char *name;
  uint64_t count;
  std::vector<uint64_t> events;
  double stale_after;
  Reading reading;
  std::vector<int32_t> rates; // after how many samples each row is read
  std::vector<bool> stale;
};

class DisplayRows : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayRows, AreReadWhereTheReadingPointSays) {
  const DisplayCase &c = GetParam();
  const std::vector<host::Shown> rows =
      rows_of(c.count, c.events, c.stale_after, c.reading);
  ASSERT_EQ(rows.size(), c.rates.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].rate, c.rates[k]) << "row " << k;
    EXPECT_EQ(rows[k].stale, c.stale[k]) << "row " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Host, DisplayRows,
    testing::Values(
        // Row k after the last sample of second k; a partial last second
        // gets its row.
        DisplayCase{"EndOfSecondWholeSeconds",
                    30,
                    {},
                    10,
                    Reading::EndOfSecond,
                    {10, 20, 30},
                    {false, false, false}},
        DisplayCase{"EndOfSecondPartialLast",
                    25,
                    {},
                    10,
                    Reading::EndOfSecond,
                    {10, 20, 25},
                    {false, false, false}},
        // Stale once the second lies more than stale_after past the last
        // event (the start counts as one); an event makes it fresh again.
        DisplayCase{"StaleAfterTwoSeconds",
                    60,
                    {35},
                    2,
                    Reading::EndOfSecond,
                    {10, 20, 30, 40, 50, 60},
                    {false, false, true, false, false, true}},
        DisplayCase{"StaleAtOnceWithZero",
                    20,
                    {10},
                    0,
                    Reading::EndOfSecond,
                    {10, 20},
                    {true, true}},
        // Row k after sample k * fs, from row 0; no row for a partial
        // second beyond.
        DisplayCase{"StartOfSecond",
                    25,
                    {},
                    10,
                    Reading::StartOfSecond,
                    {1, 11, 21},
                    {false, false, false}},
        DisplayCase{"StartOfSecondOneSample",
                    1,
                    {},
                    10,
                    Reading::StartOfSecond,
                    {1},
                    {false}}),
    [](const testing::TestParamInfo<DisplayCase> &param) {
      return param.param.name;
    });

// Calls recorded, and answers given from a script.
struct Script {
  std::vector<int32_t> answers;
  std::size_t next = 0;
  std::vector<uint16_t> *intervals;
  std::vector<uint16_t> *statuses;

  int32_t answer() { return next < answers.size() ? answers[next++] : 0; }
  int32_t front_end(uint16_t status, uint16_t reset) {
    if (reset == 0) {
      statuses->push_back(status);
    }
    return answer();
  }
  int32_t estimator(uint16_t interval, uint8_t reset) {
    if (reset == 0) {
      intervals->push_back(interval);
    }
    return answer();
  }
};

TEST(ChannelHost, KeepsEveryBeatAnswerButOnlyPositiveBreathAnswers) {
  for (const Channel c : {Channel::HR, Channel::RR}) {
    std::vector<uint16_t> intervals;
    std::vector<uint16_t> statuses;
    host::ChannelHost drive(c, Route::Intervals,
                            Script{{0, 60, 0, 70}, 0, &intervals, &statuses});
    drive.reset();
    drive.mark(0); // arms only
    drive.mark(100);
    EXPECT_EQ(drive.held(), 60);
    drive.mark(200);
    EXPECT_EQ(drive.held(), c == Channel::RR ? 60 : 0) << int(c);
    drive.mark(70000 + 200);
    EXPECT_EQ(drive.held(), 70);
    // A gap too long for an interval is handed as the longest one.
    EXPECT_EQ(intervals, (std::vector<uint16_t>{100, 100, 65535}));
    EXPECT_EQ(drive.samples(), 70201U);
  }
}

TEST(ChannelHost, AResetArmsTheEstimatorAgainAndDropsTheHeldRate) {
  std::vector<uint16_t> intervals;
  std::vector<uint16_t> statuses;
  host::ChannelHost drive(Channel::HR, Route::Intervals,
                          Script{{0, 80, 0}, 0, &intervals, &statuses});
  drive.reset();
  drive.mark(0);
  drive.mark(50);
  EXPECT_EQ(drive.held(), 80);
  drive.reset();
  EXPECT_EQ(drive.held(), 0);
  drive.mark(90); // arms again: no interval of 40
  EXPECT_EQ(intervals, (std::vector<uint16_t>{50}));
}

TEST(ChannelHost, TheFrontEndRouteCallsOnceASample) {
  std::vector<uint16_t> intervals;
  std::vector<uint16_t> statuses;
  host::ChannelHost drive(Channel::PR, Route::FrontEnd,
                          Script{{0, 1, 2, 3, 4, 5}, 0, &intervals, &statuses});
  EXPECT_EQ(drive.reset(), 0);
  drive.sample(common::kTriggerBit);
  drive.plain(3);
  drive.sample(common::kResetBit);
  EXPECT_EQ(drive.held(), 5);
  EXPECT_EQ(drive.samples(), 5U);
  EXPECT_EQ(statuses, (std::vector<uint16_t>{common::kTriggerBit, 0, 0, 0,
                                             common::kResetBit}));
  EXPECT_TRUE(intervals.empty());
  EXPECT_FALSE(host::needs_reset(common::kResetBit | common::kTriggerBit));
  EXPECT_TRUE(host::needs_reset(common::kTriggerBit));
}

} // namespace
