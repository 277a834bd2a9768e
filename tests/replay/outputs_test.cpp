// SPDX-License-Identifier: MIT
// What the replay host writes: the chart's and the table's content.
#include "replay/outputs.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "files.h"
#include "replay/replay.h"
#include "text_count.h"

namespace replay {

using common::kResetBit;
using common::kTriggerBit;

namespace {

using physiorate::test::count;

// Two channels: RR with marks for 10 s, then 20 s without, and a reset at
// 13 s; PR, with a mark every second, from a file whose name needs
// escaping.
Replay small_replay() {
  Session s;
  Stream rr;
  rr.source = "breaths.txt";
  rr.status.assign(3000, 0);
  for (size_t m = 0; m <= 1000; m += 250) {
    rr.status[m] = kTriggerBit;
  }
  rr.status[1300] = kResetBit;
  Stream pr;
  pr.source = "a<b>&\"c\".txt";
  pr.status.assign(6000, 0);
  for (size_t m = 100; m < 6000; m += 200) {
    pr.status[m] = kTriggerBit;
  }
  s[Channel::RR] = rr;
  s[Channel::PR] = pr;
  return run(s, 4);
}

// The d attributes of every path of the class, one after another.
std::string paths_of(const std::string &chart, const std::string &css_class) {
  const std::string start = "<path class=\"" + css_class + "\" d=\"";
  std::string out;
  for (size_t at = chart.find(start); at != std::string::npos;
       at = chart.find(start, at + 1)) {
    const size_t from = at + start.size();
    out += chart.substr(from, chart.find('"', from) - from);
  }
  return out;
}

TEST(Chart, PanelsEventsAndStaleStretches) {
  const std::string chart = svg(small_replay(), {"tool 9.9", "cmd"});
  EXPECT_EQ(chart.rfind("<?xml version=\"1.0\"", 0), 0U);
  EXPECT_EQ(count(chart, "<g class=\"panel\""), 2U);
  EXPECT_EQ(count(chart, "id=\"HR\""), 0U);
  EXPECT_EQ(count(chart, "id=\"PR\""), 1U);
  EXPECT_EQ(count(chart, "id=\"RR\""), 1U);
  // Marks: five on RR, thirty on PR.  Resets: the host's before each
  // stream and RR's by the bit.  Stale: RR only, from 4 s after its reset
  // (a reset is news too) to the end.
  EXPECT_EQ(count(paths_of(chart, "marks"), "M"), 35U);
  EXPECT_EQ(count(paths_of(chart, "reset"), "M"), 3U);
  EXPECT_EQ(count(chart, "<rect class=\"stale\""), 1U);
  EXPECT_EQ(count(chart, "<path class=\"rate\""), 2U);
  EXPECT_NE(chart.find("a&lt;b&gt;&amp;&quot;c&quot;.txt"), std::string::npos);
  EXPECT_EQ(chart.find("a<b>"), std::string::npos);
  EXPECT_EQ(chart.substr(chart.size() - 7), "</svg>\n");
}

// The legend explains every kind of mark the chart shows.
TEST(Chart, LegendNamesEveryMark) {
  const std::string chart = svg(small_replay(), {"tool 9.9", "cmd"});
  const size_t from = chart.find("<g class=\"legend\">");
  ASSERT_NE(from, std::string::npos);
  const std::string legend =
      chart.substr(from, chart.find("</g>", from) - from);
  for (const char *text :
       {">stale: shown more than 4 s after the last mark or reset<",
        ">no trigger mark for more than 4 s<", ">trigger mark<", ">reset<",
        ">rate as displayed, updated once a second<"}) {
    EXPECT_EQ(count(legend, text), 1U) << text;
  }
}

TEST(Chart, RecordsVersionAndCommandLine) {
  const ChartInfo about = chart_info({"--seed", "1", "--svg", "my chart.svg"});
  EXPECT_EQ(about.tool.rfind("physiorate-replay ", 0), 0U);
  EXPECT_EQ(about.command_line,
            "physiorate-replay --seed 1 --svg 'my chart.svg'");
  EXPECT_NE(svg(small_replay(), about)
                .find("<desc>drawn by " + about.tool +
                      "\ncommand line: physiorate-replay --seed 1 --svg "
                      "&apos;my chart.svg&apos;</desc>"),
            std::string::npos);
}

// Ten seconds: HR has no rate for two seconds, then 60 and 62, and its
// stream ends after second 6; it is stale in seconds 5 to 6 and would be
// (by a faulty record) after its end too.  RR runs throughout at 12.
Replay ending_replay() {
  Replay r;
  r.stale_after = 10;
  r.channels[0] = ChannelReplay{};
  r.channels[2] = ChannelReplay{};
  const std::vector<std::optional<int32_t>> hr = {0, 0, 60, 60, 62, 62};
  for (uint64_t s = 1; s <= 10; ++s) {
    Row row{s, {}, {}};
    row.rate[0] = s <= hr.size() ? hr[s - 1] : std::nullopt;
    row.stale[0] = s >= 5;
    row.rate[2] = 12;
    r.rows.push_back(row);
  }
  return r;
}

TEST(Chart, DrawsNothingBeforeTheFirstRateOrAfterTheEnd) {
  const chart::Panel panel = rate_panel(ending_replay(), Channel::HR);
  const chart::Series *rate = nullptr;
  const chart::Series *stale = nullptr;
  for (const chart::Series &s : panel.series) {
    rate = s.css_class == "rate" ? &s : rate;
    stale = s.css_class == "stale" ? &s : stale;
  }
  ASSERT_NE(rate, nullptr);
  ASSERT_NE(stale, nullptr);
  EXPECT_EQ(rate->kind, chart::Kind::step);
  // Row s is drawn over [s - 1, s); the last point closes the last row.
  const std::vector<std::optional<double>> expected = {
      std::nullopt, std::nullopt, 60,           60,           62,          62,
      std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
  ASSERT_EQ(rate->points.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(rate->points[k].x, static_cast<double>(k));
    EXPECT_EQ(rate->points[k].y, expected[k]) << "at " << k;
  }
  ASSERT_EQ(stale->spans.size(), 1U);
  EXPECT_EQ(stale->spans[0].from, 4);
  EXPECT_EQ(stale->spans[0].to, 6);
}

// The series of one class in a panel.
const chart::Series &series_of(const chart::Panel &panel, const char *name) {
  for (const chart::Series &s : panel.series) {
    if (s.css_class == name) {
      return s;
    }
  }
  throw std::runtime_error(std::string("no series ") + name);
}

// A dropout of HR beats from 2 s to 14 s, stale after 10 s: the silence is
// shaded whole, from the mark before it to the mark after it, and the
// stale shading covers only the seconds past the limit.  The stream's
// last 4 s without a mark are shorter than the limit and not shaded; RR's
// stretch from its reset at 13 s to its end at 30 s is.
TEST(Chart, ShadesEachSilenceLongerThanTheStaleLimitWhole) {
  Session s;
  Stream hr;
  hr.source = "dropout.txt";
  hr.status.assign(9000, 0);
  for (const size_t m : {500U, 1000U, 7000U, 7500U, 8000U}) {
    hr.status[m] = kTriggerBit;
  }
  s[Channel::HR] = hr;
  const Replay r = run(s, 10);
  const chart::Panel panel = rate_panel(r, Channel::HR);
  const std::vector<chart::Span> &silence = series_of(panel, "silence").spans;
  ASSERT_EQ(silence.size(), 1U);
  EXPECT_EQ(silence[0].from, 2);
  EXPECT_EQ(silence[0].to, 14);
  const std::vector<chart::Span> &stale = series_of(panel, "stale").spans;
  ASSERT_EQ(stale.size(), 1U);
  EXPECT_EQ(stale[0].from, 12);
  EXPECT_EQ(stale[0].to, 14);

  const chart::Panel rr_panel = rate_panel(small_replay(), Channel::RR);
  const std::vector<chart::Span> &rr = series_of(rr_panel, "silence").spans;
  ASSERT_EQ(rr.size(), 1U);
  EXPECT_EQ(rr[0].from, 13);
  EXPECT_EQ(rr[0].to, 30);
}

// After a channel's end its cells are empty; 0 stays "no rate yet".
TEST(Csv, EmptyCellsAfterAStreamEnds) {
  const std::string text = csv(ending_replay());
  EXPECT_EQ(text.substr(0, text.find("3,")),
            "time_s,hr,pr,rr,hr_stale,pr_stale,rr_stale\n"
            "1,0,,12,0,,0\n"
            "2,0,,12,0,,0\n");
  EXPECT_NE(text.find("\n6,62,,12,1,,0\n7,,,12,,,0\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 13), "\n10,,,12,,,0\n");
}

TEST(Table, NamesEachChannelItsFirstRateAndRejections) {
  std::ostringstream out;
  Session s;
  s[Channel::RR] = Stream{{0, kTriggerBit, 0}, "three.txt"};
  print_table(out, s, run(s, 10));
  EXPECT_EQ(out.str(),
            "channel  first rate            rejected intervals  source\n"
            "RR       none                  0 of 0              three.txt\n"
            "4 front-end calls (3 status words, 1 reset); a rate is stale "
            "after 10 s without a trigger mark\n");
}

// The table's last line counts the calls of each route by what they
// handed over: a stream of intervals makes one estimator call for each
// interval after the first mark, and one for the host's reset before it.
TEST(Table, CountsTheCallsOfEachRoute) {
  const Stream words{{kResetBit, kTriggerBit, 0}, "words.txt"};
  Stream intervals{{}, "gaps.txt", nullptr, recordings::Route::Intervals};
  intervals.status.assign(1201, 0);
  for (size_t m = 0; m <= 1200; m += 300) {
    intervals.status[m] = kTriggerBit; // 5 marks, 4 intervals
  }
  const std::string stale = "; a rate is stale after 10 s";
  for (const auto &[hr, rr, calls] :
       std::vector<std::tuple<std::optional<Stream>, std::optional<Stream>,
                              std::string>>{
           {std::nullopt, words,
            "3 front-end calls (3 status words, 1 reset, 1 of them by "
            "RESET_BIT)"},
           {intervals, std::nullopt,
            "5 estimator calls (4 intervals, 1 reset)"},
           {intervals, words,
            "3 front-end calls (3 status words, 1 reset, 1 of them by "
            "RESET_BIT), 5 estimator calls (4 intervals, 1 reset)"}}) {
    Session s;
    s[Channel::HR] = hr;
    s[Channel::RR] = rr;
    std::ostringstream out;
    print_table(out, s, run(s, 10));
    EXPECT_NE(out.str().find("\n" + calls + stale), std::string::npos)
        << out.str();
  }
}

} // namespace
} // namespace replay
