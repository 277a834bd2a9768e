// SPDX-License-Identifier: MIT
// The replay loop on small sessions: the host's reset before a stream, the
// rows once per second, the stale rule, and the count of rejected
// intervals.
#include "replay/replay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "recordings/readers.h"
#include "replay/outputs.h"
#include "replay/shadow.h"

namespace replay {

using common::InputError;
using common::kResetBit;
using common::kTriggerBit;
using recordings::read_trigger_times;

namespace {

// A stream with marks at the given samples, `length` samples long.
Stream marked(size_t length, const std::vector<size_t> &marks,
              bool reset_first = false) {
  Stream s;
  s.source = "test";
  s.status.assign(length, 0);
  for (const size_t m : marks) {
    s.status[m] = kTriggerBit;
  }
  if (reset_first) {
    s.status[0] = kResetBit;
  }
  return s;
}

std::vector<size_t> every(size_t gap, size_t first, size_t until) {
  std::vector<size_t> at;
  for (size_t m = first; m < until; m += gap) {
    at.push_back(m);
  }
  return at;
}

std::vector<int32_t> shown(const Replay &r, Channel c) {
  std::vector<int32_t> rates;
  for (const Row &row : r.rows) {
    rates.push_back(row.rate[static_cast<size_t>(c)].value_or(-1));
  }
  return rates;
}

// The host's rule of which estimator answer it keeps, from the channel
// table, is the one the library's front ends follow.
TEST(Replay, TheHostKeepsTheAnswersTheFrontEndsKeep) {
  replay::Shadows shadows;
  for (const common::Channel c : common::kChannels) {
    EXPECT_EQ(common::info(c).keeps_every_answer, shadows.keeps_every_answer(c))
        << common::info(c).name;
  }
}

TEST(Replay, HostResetsAStreamThatDoesNotBeginWithOne) {
  Session s;
  s[Channel::HR] = marked(3000, every(500, 499, 3000)); // 60 per minute
  const Replay r = run(s, 10);
  EXPECT_EQ(shown(r, Channel::HR), (std::vector<int32_t>{0, 0, 0, 60, 60, 60}));
  EXPECT_EQ(r[Channel::HR]->resets, std::vector<double>{0});
  // The reset, then one call per sample.
  EXPECT_EQ(r.calls.front_end_resets, 1U);
  EXPECT_EQ(r.calls.status_words, 3000U);
  EXPECT_EQ(r.calls.intervals + r.calls.estimator_resets, 0U);
  EXPECT_EQ(r[Channel::HR]->marks.size(), 6U);
  EXPECT_EQ(r[Channel::HR]->first_rate, 60);
  EXPECT_DOUBLE_EQ(*r[Channel::HR]->first_rate_at, 1999.0 / 500);
  EXPECT_FALSE(r[Channel::PR]);
}

TEST(Replay, AStreamThatBeginsWithAResetGetsNoOtherOne) {
  Session s;
  s[Channel::RR] = marked(600, every(100, 50, 600), true);
  const Replay r = run(s, 10);
  EXPECT_EQ(r.calls.status_words, 600U);
  EXPECT_EQ(r.calls.front_end_resets, 0U);
  EXPECT_EQ(r[Channel::RR]->resets, std::vector<double>{0});
  EXPECT_EQ(shown(r, Channel::RR), (std::vector<int32_t>{0, 0, 0, 60, 60, 60}));
}

// The held rate stays on display; the host marks it stale once the last
// mark lies more than stale_after seconds back.
TEST(Replay, HeldRateTurnsStaleAfterTheHostSetting) {
  RecordProperty("requirements", "TOOL-REPLAY-STALE");
  Session s;
  s[Channel::RR] = marked(6000, every(300, 0, 2701)); // last mark at 27 s
  const Replay r = run(s, 10);
  ASSERT_EQ(r.rows.size(), 60U);
  for (const Row &row : r.rows) {
    const bool stale = row.second > 37;
    EXPECT_EQ(row.stale[2], stale) << row.second;
    if (row.second >= 10) {
      EXPECT_EQ(*row.rate[2], 20) << row.second;
    }
  }
  const Replay never = run(s, 100);
  for (const Row &row : never.rows) {
    EXPECT_FALSE(row.stale[2]) << row.second;
  }
}

// Rejected intervals counted exactly: HR's out-of-range and median-gate
// rejections, RR's inconsistent triples.
TEST(Replay, CountsRejectedIntervals) {
  std::vector<size_t> beats = every(500, 0, 4001); // 0 ... 4000
  beats.push_back(4050);                           // 50: out of range
  beats.push_back(4500);                           // 450: accepted
  beats.push_back(5100);                           // 600: accepted
  beats.push_back(7200);                           // 2100: out of range
  beats.push_back(7300);                           // 100: below half the median
  beats.push_back(7800);                           // 500: accepted
  std::vector<size_t> breaths = every(300, 0, 1201);    // 0 ... 1200
  for (const size_t m : {1350U, 1650U, 1950U, 2250U}) { // 150, then 300s
    breaths.push_back(m);
  }
  Session s;
  s[Channel::HR] = marked(8000, beats);
  s[Channel::RR] = marked(2400, breaths);
  const Replay r = run(s, 10);
  EXPECT_EQ(r[Channel::HR]->intervals, beats.size() - 1);
  EXPECT_EQ(r[Channel::HR]->rejected, 3U);
  EXPECT_EQ(r[Channel::RR]->intervals, breaths.size() - 1);
  EXPECT_EQ(r[Channel::RR]->rejected, 3U); // every triple holding the 150
}

TEST(Replay, RowsCoverTheLongestStreamAndCsvLeavesAbsentChannelsEmpty) {
  Session s;
  s[Channel::PR] = marked(250, {}); // 1.25 s
  s[Channel::RR] = marked(150, {}); // 1.5 s
  const Replay r = run(s, 1);
  ASSERT_EQ(r.rows.size(), 2U);
  EXPECT_EQ(csv(r), "time_s,hr,pr,rr,hr_stale,pr_stale,rr_stale\n"
                    "1,,0,0,,0,0\n"
                    "2,,0,0,,1,1\n");
}

// A reader's merged marks reach the record, a warning and the table.
TEST(Replay, MergedMarksAreReported) {
  test::TempDir dir;
  Session s;
  s[Channel::HR] =
      read_trigger_times(dir.write("t.txt", "1\n1.0001\n2\n2.0004\n3\n"),
                         Channel::HR, std::nullopt);
  const Replay r = run(s, 10);
  EXPECT_EQ(r[Channel::HR]->merged, 2U);
  EXPECT_EQ(r[Channel::HR]->marks, (std::vector<double>{1, 2, 3}));
  ASSERT_EQ(r.warnings.size(), 1U);
  EXPECT_TRUE(r.warnings[0].starts_with(dir / "t.txt" + ": 2 trigger marks"))
      << r.warnings[0];
  std::ostringstream table;
  print_table(table, s, r);
  EXPECT_NE(table.str().find("HR: 2 trigger marks merged"), std::string::npos)
      << table.str();
}

// Rows after a stream has ended leave its rate empty, while the longer
// stream goes on; a row whose second holds any sample of it still shows it.
TEST(Replay, RowsAfterAStreamsEndAreEmpty) {
  Session s;
  s[Channel::HR] = marked(size_t{500} * 3, every(500, 0, 1500)); // ends at 3 s
  s[Channel::RR] = marked(100 * 5 + 1, {});                      // 5.01 s
  const Replay r = run(s, 100);
  ASSERT_EQ(r.rows.size(), 6U);
  EXPECT_EQ(shown(r, Channel::HR), (std::vector<int32_t>{0, 0, 0, -1, -1, -1}));
  EXPECT_EQ(shown(r, Channel::RR), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r[Channel::HR]->samples, 1500U);
}

TEST(Replay, AStreamWithoutSamplesIsAnError) {
  Session s;
  s[Channel::PR] = Stream{{}, "empty.txt"};
  EXPECT_THROW(run(s, 10), InputError);
}

} // namespace
} // namespace replay
