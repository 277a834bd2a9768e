// SPDX-License-Identifier: MIT
// The event log against verdicts derived by hand from the estimators'
// rules, for short streams that hold one of each kind, and the intervals
// route against the trigger route it stands for.
#include "replay/events.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "recordings/readers.h"
#include "replay/replay.h"

namespace replay {

using common::info;
using common::kResetBit;
using common::kTriggerBit;
using recordings::read_intervals;
using recordings::read_trigger_times;
using recordings::Route;

namespace {

Stream marked(size_t length, const std::vector<size_t> &marks,
              const std::vector<size_t> &resets = {}) {
  Stream s;
  s.source = "test";
  s.status.assign(length, 0);
  for (const size_t m : marks) {
    s.status[m] = kTriggerBit;
  }
  for (const size_t r : resets) {
    s.status[r] = kResetBit;
  }
  return s;
}

std::string events_of(const Session &session) {
  std::ostringstream log;
  run(session, 10, &log);
  return log.str();
}

// HR at 500/s.  The host resets before the stream; the first mark only
// arms; two intervals of 500 fill the median window (warm-up) and the third
// gives 60; 50 samples lie below the shortest interval (98); 1100 lies
// above twice the median of 1100, 500, 500; a gap of 70000 samples is
// handed over as 65535 and thrown out, so 60 is held; RESET_BIT clears.
TEST(EventLog, OneOfEachBeatVerdict) {
  RecordProperty("requirements", "TOOL-REPLAY-EVENTS");
  Session s;
  s[Channel::HR] =
      marked(73000, {99, 599, 1099, 1599, 1649, 2749, 72749}, {72849});
  EXPECT_EQ(events_of(s), "time_s,channel,sample,interval,verdict,rate\n"
                          "0.000,HR,0,,reset,0\n"
                          "0.198,HR,99,,arming,0\n"
                          "1.198,HR,599,500,warm_up,0\n"
                          "2.198,HR,1099,500,warm_up,0\n"
                          "3.198,HR,1599,500,accepted,60\n"
                          "3.298,HR,1649,50,out_of_range,60\n"
                          "5.498,HR,2749,1100,median_gate_above,60\n"
                          "145.498,HR,72749,65535,long_gap_held,60\n"
                          "145.698,HR,72849,,reset,0\n");
}

// RR at 100/s, from a stream that starts with its own reset.  Intervals
// of 300 samples are breath rates of 20; 150 is 40 and 80 is 75.  With 300,
// 300, 150 the fastest rate (40) lies more than the tolerance (20 / 5 = 4)
// above the median rate; with 300, 150, 80 and with 150, 80, 80 the
// slowest lies more than a fifth of the median rate below it; 80, 80, 80
// agree but average 75, beyond 65.  The held rate stays 20 throughout.
TEST(EventLog, OneOfEachBreathVerdict) {
  RecordProperty("requirements", "TOOL-REPLAY-EVENTS");
  Session s;
  s[Channel::RR] =
      marked(1400, {1, 301, 601, 901, 1051, 1131, 1211, 1291}, {0});
  std::ostringstream log;
  const Replay r = run(s, 10, &log);
  EXPECT_EQ(log.str(), "time_s,channel,sample,interval,verdict,rate\n"
                       "0.000,RR,0,,reset,0\n"
                       "0.010,RR,1,,arming,0\n"
                       "3.010,RR,301,300,warm_up,0\n"
                       "6.010,RR,601,300,warm_up,0\n"
                       "9.010,RR,901,300,accepted,20\n"
                       "10.510,RR,1051,150,inconsistent_fast,20\n"
                       "11.310,RR,1131,80,inconsistent_slow,20\n"
                       "12.110,RR,1211,80,inconsistent_slow,20\n"
                       "12.910,RR,1291,80,implausible_average,20\n");
  EXPECT_EQ(r[Channel::RR]->intervals, 7U);
  EXPECT_EQ(r[Channel::RR]->rejected, 4U);
}

// Intervals handed to the estimator show the same rates, marks and
// verdicts as the trigger times they stand for, the first mark at 0.
TEST(EventLog, IntervalsRouteAgreesWithTriggerTimes) {
  RecordProperty("requirements", "TOOL-REPLAY-EVENTS");
  test::TempDir dir;
  const std::string gaps = "200\n200\n200\n50\n450\n190\n210\n200\n";
  std::string times = "0\n";
  size_t at = 0;
  for (const size_t gap : {200U, 200U, 200U, 50U, 450U, 190U, 210U, 200U}) {
    at += gap;
    times += std::to_string(at) + "\n";
  }
  for (const Channel c : {Channel::HR, Channel::PR, Channel::RR}) {
    Session by_intervals;
    by_intervals[c] = read_intervals(dir.write("gaps.txt", gaps), c);
    Session by_times;
    by_times[c] = read_trigger_times(dir.write("times.txt", times), c,
                                     info(c).samples_per_second);
    std::ostringstream intervals_log;
    std::ostringstream times_log;
    const Replay a = run(by_intervals, 2, &intervals_log);
    const Replay b = run(by_times, 2, &times_log);
    ASSERT_EQ(a.rows.size(), b.rows.size()) << info(c).name;
    for (size_t k = 0; k < a.rows.size(); ++k) {
      EXPECT_EQ(a.rows[k].rate, b.rows[k].rate) << info(c).name << " " << k;
      EXPECT_EQ(a.rows[k].stale, b.rows[k].stale) << info(c).name << " " << k;
    }
    EXPECT_EQ(a[c]->marks, b[c]->marks);
    EXPECT_EQ(a[c]->rejected, b[c]->rejected);
    EXPECT_EQ(a[c]->route, Route::Intervals);
    EXPECT_EQ(intervals_log.str(), times_log.str()) << info(c).name;
    EXPECT_NE(intervals_log.str().find(",accepted,"), std::string::npos)
        << intervals_log.str();
  }
}

// The tool's exit status, after running it with `args` in `dir`.
int run_tool(const test::TempDir &dir, const std::string &args) {
  const std::string command = std::string(PHYSIORATE_REPLAY_TOOL) + " " + args +
                              " >" + (dir / "stdout") + " 2>" +
                              (dir / "stderr");
  // The tool is run as a user runs it, through the shell.
  const int status = std::system(command.c_str()); // NOLINT(cert-env33-c)
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// --intervals and --events from the command line: the same CSV and log as
// the trigger times the intervals stand for.
TEST(EventLog, CommandLineIntervalsAndEvents) {
  test::TempDir dir;
  dir.write("gaps.txt", "300\n300\n300\n150\n300\n");
  dir.write("times.txt", "0\n300\n600\n900\n1050\n1350\n");
  ASSERT_EQ(run_tool(dir, "--channel rr --intervals " + (dir / "gaps.txt") +
                              " --events " + (dir / "a.events") + " --csv " +
                              (dir / "a.csv")),
            0)
      << test::read_text(dir / "stderr");
  const std::string intervals_summary = test::read_text(dir / "stdout");
  ASSERT_EQ(run_tool(dir, "--channel rr --times " + (dir / "times.txt") +
                              " --fs 100 --events " + (dir / "b.events") +
                              " --csv " + (dir / "b.csv")),
            0)
      << test::read_text(dir / "stderr");
  EXPECT_EQ(test::read_text(dir / "a.csv"), test::read_text(dir / "b.csv"));
  EXPECT_EQ(test::read_text(dir / "a.events"),
            test::read_text(dir / "b.events"));
  // Each summary counts what its route handed over: the five intervals and
  // the host's reset before them, or every status word.
  EXPECT_NE(intervals_summary.find(
                "\n6 estimator calls (5 intervals, 1 reset); a rate is stale"),
            std::string::npos)
      << intervals_summary;
  EXPECT_NE(test::read_text(dir / "stdout")
                .find("\n1452 front-end calls (1451 status words, 1 reset);"),
            std::string::npos)
      << test::read_text(dir / "stdout");
  EXPECT_NE(test::read_text(dir / "a.events")
                .find("10.500,RR,1050,150,inconsistent_fast,20\n"),
            std::string::npos)
      << test::read_text(dir / "a.events");
}

// A fault found late in a streamed input, after the log has been written
// into for a while, still leaves no output behind.
TEST(EventLog, BadLineLateInAStreamLeavesNoOutput) {
  RecordProperty("requirements", "TOOL-REPLAY-OUTPUTS");
  test::TempDir dir;
  std::string words;
  for (int k = 0; k < 20000; ++k) {
    words += k % 300 == 299 ? "0x8000\n" : "0\n";
  }
  dir.write("rr.txt", words + "0x1FFFF\n");
  EXPECT_EQ(run_tool(dir, "--channel rr --status " + (dir / "rr.txt") +
                              " --events " + (dir / "out.events") + " --csv " +
                              (dir / "out.csv")),
            1);
  EXPECT_EQ(test::read_text(dir / "stderr"),
            "physiorate-replay: " + (dir / "rr.txt") +
                ":20001: not a 16-bit status word: '0x1FFFF'\n");
  std::vector<std::string> names = dir.listing();
  std::erase(names, "stdout");
  std::erase(names, "stderr");
  EXPECT_EQ(names, std::vector<std::string>{"rr.txt"});
}

} // namespace
} // namespace replay
