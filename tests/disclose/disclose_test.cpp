// SPDX-License-Identifier: MIT
// The report's headline figures, each against a derivation written here
// from the averaging rules and the test rhythms themselves, never by
// running the report's own arithmetic a second time.  The figures are
// computed through the exported functions, as the report computes them.
//
// Two facts carry most derivations.  A mark lands on the first sample at or
// after its beat, so the sum of n consecutive intervals (the span from the
// first mark to the last) is the true span in samples rounded down or up.
// And where the marks are moved by up to j samples either way, that span
// moves by less than 2j + 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/errors.h"
#include "disclose/accuracy.h"
#include "disclose/artefacts.h"
#include "disclose/facts.h"
#include "disclose/figures.h"
#include "disclose/irregular.h"
#include "disclose/real_records.h"
#include "disclose/report.h"
#include "disclose/response.h"
#include "disclose/signal_loss.h"
#include "disclose/tachycardia.h"

namespace disclose {
namespace {

unsigned fs_of(Channel c) { return common::info(c).samples_per_second; }

// The averaging window of the beat channels at a rate, from the method:
// 4 intervals up to 50 per minute, 8 to 75, 12 to 149, 16 above.
unsigned window_at(int rate) {
  return rate > 149 ? 16 : rate > 75 ? 12 : rate > 50 ? 8 : 4;
}

// The interval of a test rhythm at `rate`, in samples (not whole).
double interval_samples(int rate, unsigned fs) {
  const double micros = std::round(60e6 / rate);
  return micros * fs / 1e6;
}

// A beat channel's rate for a window sum of `sum` samples over n intervals.
int beat_rate(unsigned fs, unsigned n, double sum) {
  return static_cast<int>(std::floor(60.0 * fs * n / sum));
}

// ---------------------------------------------------------------------------
// The facts of section 1, as the method states them.

TEST(Facts, BeatChannelsStateTheirRangesGateWindowsAndWarmUp) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  const Facts facts = library_facts();
  ASSERT_EQ(facts.beats.size(), 2U);
  struct Expected {
    unsigned shortest, longest;
    int slowest, fastest;
  };
  const std::array<Expected, 2> expected = {
      {{98, 1200, 25, 306}, {39, 480, 25, 307}}};
  for (size_t i = 0; i < 2; ++i) {
    const BeatFacts &f = facts.beats[i];
    SCOPED_TRACE(common::info(f.channel).name);
    EXPECT_EQ(f.shortest, expected[i].shortest);
    EXPECT_EQ(f.longest, expected[i].longest);
    EXPECT_EQ(f.slowest_rate, expected[i].slowest);
    EXPECT_EQ(f.fastest_rate, expected[i].fastest);
    // Half and twice the median, both bounds included.
    EXPECT_EQ(f.gate_lowest, f.gate_median / 2);
    EXPECT_EQ(f.gate_highest, f.gate_median * 2);
    // The first mark arms, three intervals fill the median history.
    EXPECT_EQ(f.first_rate_mark, 4U);
    ASSERT_EQ(f.windows.size(), 4U);
    const std::array<RateBand, 4> bands = {
        {{0, 50, 4}, {51, 75, 8}, {76, 149, 12}, {150, -1, 16}}};
    for (size_t b = 0; b < 4; ++b) {
      EXPECT_EQ(f.windows[b].lowest_rate, bands[b].lowest_rate);
      EXPECT_EQ(f.windows[b].highest_rate, bands[b].highest_rate);
      EXPECT_EQ(f.windows[b].length, bands[b].length);
    }
    // 60 * fs / (fs - 1) truncated is 60.
    EXPECT_EQ(f.truncation_rate, 60U);
  }
  // 6000 / 91 = 65.9 and 6000 / 1500 = 4: the steady range 4 to 65.
  EXPECT_EQ(facts.breath.shortest_steady, 91U);
  EXPECT_EQ(facts.breath.longest_steady, 1500U);
  EXPECT_EQ(facts.breath.first_rate_mark, 4U);
  EXPECT_EQ(facts.longest_interval, 65535U);
}

// ---------------------------------------------------------------------------
// Section 2: every whole rate of each range, against the rates that its
// window sums allow.

std::set<int> quantised_beat_rates(int rate, unsigned fs) {
  const double t = interval_samples(rate, fs);
  std::set<int> allowed;
  // The shown rate is the rate or one below, so either window may apply.
  for (const unsigned n : {window_at(rate), window_at(rate - 1)}) {
    allowed.insert(beat_rate(fs, n, std::floor(n * t)));
    allowed.insert(beat_rate(fs, n, std::ceil(n * t)));
  }
  return allowed;
}

// Each breath interval is the true one rounded down or up; the rate is the
// mean of the three truncated rates, truncated.
std::set<int> quantised_breath_rates(int rate) {
  const double t = interval_samples(rate, 100);
  const int fast = static_cast<int>(6000 / std::floor(t));
  const int slow = static_cast<int>(6000 / std::ceil(t));
  std::set<int> allowed;
  for (int a = 0; a <= 3; ++a) {
    allowed.insert((a * fast + (3 - a) * slow) / 3);
  }
  return allowed;
}

class AccuracyOverTheRange : public ::testing::TestWithParam<Channel> {};

TEST_P(AccuracyOverTheRange, SettledRatesAreThoseTheWindowSumsAllow) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  const Channel c = GetParam();
  const unsigned fs = fs_of(c);
  const bool breath = c == Channel::RR;
  const int lowest = breath ? 4 : 25;
  const int highest = c == Channel::HR ? 306 : c == Channel::PR ? 307 : 65;
  const Accuracy a = accuracy(c, lowest, highest, {1});
  ASSERT_EQ(a.rows.size(), static_cast<size_t>(highest - lowest + 1));
  for (const AccuracyRow &row : a.rows) {
    SCOPED_TRACE("rate " + std::to_string(row.rate));
    const std::set<int> allowed = breath ? quantised_breath_rates(row.rate)
                                         : quantised_beat_rates(row.rate, fs);
    EXPECT_TRUE(allowed.count(row.quantised.lowest) == 1);
    EXPECT_TRUE(allowed.count(row.quantised.highest) == 1);
    // A rate whose interval is a whole number of samples is exact at every
    // phase; one that is not shows both of its values over the phases.
    const double t = interval_samples(row.rate, fs);
    if (t == std::floor(t) && !breath) {
      EXPECT_EQ(row.exact_phases, kPhases);
    }
    EXPECT_EQ(row.exact_phases == kPhases,
              row.quantised.lowest == row.rate &&
                  row.quantised.highest == row.rate);
  }
  // Truncation never costs more than one: the headline worst error.
  EXPECT_EQ(worst_error(a, false), 1);
}

// The display reads the same rhythm at other moments at other phases: at
// HR 180 (an interval of 166.67 samples) the window of 16 sums to 2666 or
// 2667 samples, 180.04 or 179.97, and the phases see both.
TEST(AccuracyOverTheRange, PhasesOfTheDisplayShowBothValuesOfATruncatedRate) {
  const Accuracy a = accuracy(Channel::HR, 180, 180, {});
  ASSERT_EQ(a.rows.size(), 1U);
  EXPECT_EQ(a.rows[0].quantised.lowest, 179);
  EXPECT_EQ(a.rows[0].quantised.highest, 180);
  EXPECT_GT(a.rows[0].exact_phases, 0);
  EXPECT_LT(a.rows[0].exact_phases, kPhases);
}

// Jittered marks: the window sum moves by less than 2j + 1 samples.  Only
// where no jittered interval can leave the accepted range and every shown
// rate keeps one window (away from the band edges).
TEST_P(AccuracyOverTheRange, JitteredRatesStayWithinTheSpanTheJitterAllows) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  const Channel c = GetParam();
  const unsigned fs = fs_of(c);
  const double j = kAccuracyJitter * 1e-6 * fs;
  const bool breath = c == Channel::RR;
  const Accuracy a = accuracy(c, breath ? 4 : 30, breath ? 65 : 200, {7, 8});
  int checked = 0;
  for (const AccuracyRow &row : a.rows) {
    SCOPED_TRACE("rate " + std::to_string(row.rate));
    const double t = interval_samples(row.rate, fs);
    int low = 0;
    int high = 0;
    if (breath) {
      low = static_cast<int>(6000 / std::ceil(t + 2 * j + 1));
      high = static_cast<int>(6000 / std::floor(t - 2 * j - 1));
    } else {
      const unsigned n = window_at(row.rate);
      if (window_at(row.rate - 4) != n || window_at(row.rate + 1) != n) {
        continue;
      }
      low = beat_rate(fs, n, n * t + 2 * j + 1);
      high = beat_rate(fs, n, n * t - 2 * j - 1);
    }
    ++checked;
    EXPECT_GE(row.jittered.lowest, low);
    EXPECT_LE(row.jittered.highest, high);
  }
  EXPECT_GT(checked, 40);
  // One worst error per run, and none beyond what the rows show.
  ASSERT_EQ(a.jittered_worst.size(), 2U);
  EXPECT_EQ(*std::max_element(a.jittered_worst.begin(), a.jittered_worst.end()),
            worst_error(a, true));
}

INSTANTIATE_TEST_SUITE_P(
    Channels, AccuracyOverTheRange,
    ::testing::Values(Channel::HR, Channel::PR, Channel::RR),
    [](const ::testing::TestParamInfo<Channel> &param_info) {
      return std::string(common::info(param_info.param).name);
    });

// ---------------------------------------------------------------------------
// Section 3: after k new intervals the window holds k new and the rest old;
// the criterion is first met after some k, whose beat comes k new intervals
// after the change.  Over changes at every twentieth of a second against
// the display, the display follows that beat by 0 to 0.95 s, 0.475 s on
// average.

// The beat channels' display after k intervals of `after` samples that
// follow a full window of `before` samples at rate `from`, the window
// shrinking at once to the band of the lower of the new and the last rate
// and growing by one at a time.
int shown_after_step(unsigned fs, double before, double after, int from,
                     int k) {
  std::vector<double> history(16, before);
  unsigned length = window_at(from);
  unsigned fill = length;
  int last = from;
  int shown = from;
  for (int i = 0; i < k; ++i) {
    history.erase(history.begin());
    history.push_back(after);
    fill = std::min(fill + 1, length);
    double sum = 0;
    for (unsigned e = 0; e < fill; ++e) {
      sum += history[history.size() - 1 - e];
    }
    shown = beat_rate(fs, fill, sum);
    length = window_at(std::min(shown, last));
    last = shown;
  }
  return shown;
}

struct StepCase {
  Channel channel;
  int from;
  int to;
};

class StepResponseTimes : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepResponseTimes, FollowFromTheNumberOfNewIntervalsEachNeeds) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  const StepCase s = GetParam();
  const unsigned fs = fs_of(s.channel);
  const StepResponse r = step_response(s.channel, s.from, s.to);
  const Micros new_interval = interval_of(s.to);
  for (size_t i = 0; i < kCriteria.size(); ++i) {
    SCOPED_TRACE(criterion_text(kCriteria[i]));
    int k = 1;
    if (s.channel == Channel::RR) {
      // A triple that mixes the two rates is inconsistent (15 and 30 are
      // further apart than a fifth of either), so the display jumps to the
      // new rate when all three intervals are new.
      k = 3;
    } else {
      const double before = interval_samples(s.from, fs);
      const double after = interval_samples(s.to, fs);
      while (!meets(kCriteria[i], s.from, s.to,
                    shown_after_step(fs, before, after, s.from, k))) {
        ++k;
      }
    }
    ASSERT_TRUE(r.times[i].has_value());
    EXPECT_EQ(r.times[i]->least, k * new_interval);
    EXPECT_EQ(r.times[i]->mean, k * new_interval + 475000);
    EXPECT_EQ(r.times[i]->most, k * new_interval + 950000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepResponseTimes,
    ::testing::Values(
        StepCase{Channel::HR, 80, 120}, StepCase{Channel::HR, 80, 40},
        StepCase{Channel::PR, 80, 120}, StepCase{Channel::PR, 80, 40},
        StepCase{Channel::RR, 15, 30}, StepCase{Channel::RR, 30, 15}),
    [](const ::testing::TestParamInfo<StepCase> &param_info) {
      return std::string(common::info(param_info.param.channel).name) + "_" +
             std::to_string(param_info.param.from) + "_to_" +
             std::to_string(param_info.param.to);
    });

// The closed form of the rising step, worked by hand: a full window of 12
// at 80 (375 samples on HR) taking k intervals of 250 shows
// 360000 / (4500 - 125 k): 96 at k = 6 is the first past 37% (94.8), 106 at
// k = 9 the first past 63% (105.2), 110 at k = 10 within 10%, 115 at
// k = 11 within 5, 120 at k = 12.
TEST(StepResponseTimes, HeartRateEightyToOneTwentyByHand) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  const StepResponse r = step_response(Channel::HR, 80, 120);
  const std::array<int, 5> k = {6, 9, 10, 11, 12};
  for (size_t i = 0; i < kCriteria.size(); ++i) {
    ASSERT_TRUE(r.times[i].has_value());
    EXPECT_EQ(r.times[i]->least, k[i] * 500000) << criterion_text(kCriteria[i]);
  }
}

// ---------------------------------------------------------------------------
// Section 4: every pattern's window holds whole repeats of it (A1 at 80 and
// A3 at 120 and A4 at 90 in windows of 12, A2 at 60 in a window of 8), so
// the shown rate is that of the pattern's mean interval.

TEST(IrregularRhythm, ShownRatesAreThoseOfThePatternsMeanIntervals) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  for (const Channel c : {Channel::HR, Channel::PR}) {
    const unsigned fs = fs_of(c);
    const double shift = kMarkShift * 1e-6 * fs;
    const std::vector<IrregularRow> rows = irregular(c, {3, 4});
    ASSERT_EQ(rows.size(), irregular_patterns().size());
    for (const IrregularRow &row : rows) {
      SCOPED_TRACE(std::string(common::info(c).name) + " " + row.pattern->name);
      double cycle = 0;
      for (const Micros t : row.pattern->intervals) {
        cycle += static_cast<double>(t);
      }
      const auto length = static_cast<double>(row.pattern->intervals.size());
      const int mean = static_cast<int>(60e6 * length / cycle);
      const unsigned n = window_at(mean);
      ASSERT_EQ(n % row.pattern->intervals.size(), 0U);
      const double sum = n / length * cycle * 1e-6 * fs;
      // Marks on samples: the window sum rounded down or up.
      const int low = beat_rate(fs, n, std::ceil(sum));
      const int high = beat_rate(fs, n, std::floor(sum));
      EXPECT_EQ(low, mean);
      EXPECT_EQ(static_cast<int>(mean_rate(*row.pattern)), mean);
      EXPECT_GE(row.unshifted.shown, low);
      EXPECT_LE(row.unshifted.shown, high);
      EXPECT_GE(row.unshifted.following.lowest, low);
      EXPECT_LE(row.unshifted.following.highest, high);
      // Marks shifted by up to 20 ms: the sum by less than 2 shifts + 1.
      ASSERT_EQ(row.shifted.size(), 2U);
      for (const Watched &w : row.shifted) {
        EXPECT_GE(w.following.lowest, beat_rate(fs, n, sum + 2 * shift + 1));
        EXPECT_LE(w.following.highest, beat_rate(fs, n, sum - 2 * shift - 1));
      }
    }
    // The headline figures, by the mean of each pattern: 60000 * 2 / 1495,
    // 60000 * 4 / 3995, 60000 * 4 / 1997, 60000 * 3 / 1995.
    EXPECT_EQ(rows[0].unshifted.shown, 80);
    EXPECT_EQ(rows[1].unshifted.shown, 60);
    EXPECT_EQ(rows[2].unshifted.shown, 120);
    EXPECT_EQ(rows[3].unshifted.shown, 90);
  }
}

// The figure draws no rate before the first one (a display of 0 is none),
// and HR and PR both where they coincide: PR dashed over a wider HR.
TEST(IrregularRhythm, FigureDrawsNothingBeforeTheFirstRateAndBothChannels) {
  const std::vector<Channel> channels = {Channel::HR, Channel::PR};
  const std::string svg = irregular_figure(
      {irregular(Channel::HR, {}), irregular(Channel::PR, {})}, channels, {});
  const size_t panels = irregular_patterns().size();
  size_t hr_paths = 0;
  const size_t plots = svg.find("<g class=\"panel\"");
  for (size_t at = svg.find("stroke=\"#c0392b\"", plots);
       at != std::string::npos; at = svg.find("stroke=\"#c0392b\"", at + 1)) {
    const size_t d = svg.rfind(" d=\"M", at);
    ASSERT_NE(d, std::string::npos);
    // The plot's left edge is x = 0 s: no run of the display starts there.
    EXPECT_NE(svg.compare(d, 9, " d=\"M70.0"), 0) << svg.substr(d, 40);
    ++hr_paths;
  }
  EXPECT_EQ(hr_paths, panels);
  size_t dashed = 0;
  for (size_t at = svg.find("stroke-dasharray=\"7 4\"");
       at != std::string::npos;
       at = svg.find("stroke-dasharray=\"7 4\"", at + 1)) {
    ++dashed;
  }
  EXPECT_EQ(dashed, panels + 1); // and the legend's
}

// ---------------------------------------------------------------------------
// Section 5.

const ArtefactRow &row_of(const std::vector<ArtefactRow> &rows, Artefact kind) {
  return *std::find_if(rows.begin(), rows.end(), [&](const ArtefactRow &r) {
    return r.artefact.kind == kind;
  });
}

TEST(Artefacts, CleanRhythmStaysWithinItsOwnVariation) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  // Every interval within 800 ms +- 3%: any window mean gives 60000 / 824
  // to 60000 / 776, so 72 to 77 shown.
  for (const Channel c : {Channel::HR, Channel::PR}) {
    const std::vector<ArtefactRow> rows = artefacts(c, 5);
    const ArtefactRow &clean = row_of(rows, Artefact::none);
    EXPECT_LE(clean.largest_error, 3);
    EXPECT_EQ(clean.off, 0);
  }
}

TEST(Artefacts, TallTWaveDoublesTheRateAndRecoversAsTheWindowRefills) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  for (const Channel c : {Channel::HR, Channel::PR}) {
    const std::vector<ArtefactRow> rows = artefacts(c, 5);
    const ArtefactRow &t = row_of(rows, Artefact::tall_t);
    // Intervals of 350 and 450 ms, both within the gate of each other:
    // 150 per minute, +- 3%.  The window takes at most 16 intervals (13 s)
    // to fill with them.
    for (int k = kDisturbedFrom + 14; k < kDisturbedUntil; ++k) {
      const int shown = t.trace.display[static_cast<size_t>(k)];
      EXPECT_GE(shown, 145) << k;
      EXPECT_LE(shown, 155) << k;
    }
    // Back at 800 ms: the first new interval passes (800 <= 2 * 450) and
    // the window shrinks from 16 to 12 at once; after m new intervals the
    // rate is 60000 * 12 / ((12 - m) * 400 + m * 800), within 5 of 75
    // (80 or below) from m = 11: 8.8 s, +- 3%, shown at the next second.
    ASSERT_TRUE(t.recovery.has_value());
    EXPECT_GE(*t.recovery, 8);
    EXPECT_LE(*t.recovery, 10);
  }
}

// ---------------------------------------------------------------------------
// Section 6: the gap is one interval that every channel rejects (too long
// for HR and PR; for RR a triple with it is inconsistent for three marks),
// also when it is longer than 65535 samples by one new interval.  So the
// first new rate comes at mark 2 on HR and PR, averaged into a window of 8
// at 60 per minute: 60 fs * 8 / (7 * fs + 0.8 fs) = 61; at mark 4 on RR,
// three new intervals of 3 s: 20.  Back within 7.5 of 75 (10% is more
// than 5) on HR and PR after the k new intervals that the window model
// needs, and at 75 after 8, a whole window; on RR all at once.

TEST(SignalLoss, GapIsRejectedAndTheNewRateComesAsDerived) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  for (const LossCase &c : loss_cases()) {
    const LossRow row = signal_loss(c);
    SCOPED_TRACE(std::string(common::info(c.channel).name) + " gap " +
                 std::to_string(c.gap));
    const unsigned fs = fs_of(c.channel);
    const bool breath = c.channel == Channel::RR;
    EXPECT_EQ(row.held_lowest, c.before);
    EXPECT_EQ(row.held_highest, c.before);
    EXPECT_EQ(row.gap_samples, c.gap * fs / kMicrosPerSecond);
    if (c.beyond_longest) {
      // 65536 and one interval at the new rate.
      EXPECT_EQ(row.gap_samples,
                65536 + interval_of(c.after) * fs / kMicrosPerSecond);
    }
    ASSERT_TRUE(row.marks_to_first_change.has_value());
    EXPECT_EQ(*row.marks_to_first_change, breath ? 4 : 2);
    EXPECT_EQ(row.first_change, breath ? 20 : 61);
    EXPECT_EQ(*row.time_to_first_change,
              (breath ? 3 : 1) * interval_of(c.after));
    int within = 3;
    int exact = 3;
    if (!breath) {
      const double before = interval_samples(c.before, fs);
      const double after = interval_samples(c.after, fs);
      const auto shown = [&](int k) {
        return shown_after_step(fs, before, after, c.before, k);
      };
      within = 1;
      while (std::abs(shown(within) - c.after) > 7.5) {
        ++within;
      }
      exact = 1;
      while (shown(exact) != c.after) {
        ++exact;
      }
      EXPECT_EQ(within, 5);
      EXPECT_EQ(exact, 8);
    }
    ASSERT_TRUE(row.time_to_tolerance.has_value());
    ASSERT_TRUE(row.time_to_exact.has_value());
    EXPECT_EQ(*row.time_to_tolerance, within * interval_of(c.after));
    EXPECT_EQ(*row.time_to_exact, exact * interval_of(c.after));
  }
}

// ---------------------------------------------------------------------------
// Section 7, where the PhysioNet files are at hand: record 100 is a steady
// sinus rhythm with a few premature beats, where a window of 12 beats and
// the mean rate of the last 10 s can only differ in the seconds after an
// ectopic beat.

TEST(Recordings, SinusRhythmAgreesWithItsReferenceAlmostEverywhere) {
  const std::string path = std::string(PHYSIORATE_PHYSIONET_DIR) + "/100.atr";
  if (!std::ifstream(path)) {
    GTEST_SKIP() << path << " is not here (set PHYSIORATE_PHYSIONET_DIR at "
                 << "configure: docs/replay.md)";
  }
  const RecordingRow row = compare_recording({path, Channel::HR});
  // 30 min 6 s of annotations; a rate from the fourth beat on.
  EXPECT_EQ(row.seconds, 1807);
  EXPECT_GE(row.compared, 1800);
  EXPECT_GE(row.agreeing * 100, row.compared * 99);
  EXPECT_LT(row.mean_difference, 1.5);
  // What the figure draws: a reference and a display for every second.
  EXPECT_EQ(row.reference.size(), static_cast<size_t>(row.seconds));
  EXPECT_EQ(row.display.size(), static_cast<size_t>(row.seconds));
  Settings settings;
  settings.runs = 1;
  settings.recordings = {{path, Channel::HR}};
  const Files files = disclosure(settings);
  EXPECT_NE(
      files.at("disclosure.md").find("![Real recordings](recordings.svg)"),
      std::string::npos);
  EXPECT_EQ(files.count("recordings.svg"), 1U);
  EXPECT_EQ(files.count("recordings.csv"), 1U);
}

// Each fault of a recording's file is named as what it is, in words that
// name no option the report does not have.
TEST(Recordings, FaultsOfTheFileAreNamedAsWhatTheyAre) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("disclose-recordings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "dir.atr");
  std::ofstream(folder / "lone.atr") << "x";
  std::ofstream(folder / "noext") << "x";
  struct Case {
    std::filesystem::path path;
    std::string message;
  };
  const std::array<Case, 4> cases = {{
      {"/nonexistent/100.atr", "cannot open"},
      {folder / "dir.atr", "is a directory"},
      {folder / "lone.atr",
       "put " + (folder / "lone.hea").string() + " beside it"},
      {folder / "noext", "has no .hea beside it"},
  }};
  for (const auto &c : cases) {
    try {
      compare_recording({c.path.string(), Channel::HR});
      ADD_FAILURE() << c.path << " was taken";
    } catch (const common::InputError &e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
      EXPECT_EQ(what.find("--fs"), std::string::npos) << what;
    }
  }
  std::filesystem::remove_all(folder);
}

// ---------------------------------------------------------------------------
// The report as a whole.

TEST(Report, SameSeedSameReportOtherSeedOtherJitter) {
  RecordProperty("requirements", "TOOL-DISCLOSE-CURRENT");
  Settings settings;
  settings.command_line = "physiorate-disclose OUTDIR";
  settings.runs = 3;
  const Files first = disclosure(settings);
  EXPECT_EQ(disclosure(settings), first);
  settings.seed = 2;
  const Files other = disclosure(settings);
  EXPECT_NE(other.at("artefacts-hr.csv"), first.at("artefacts-hr.csv"));
  // The quantised columns do not depend on the seed.
  EXPECT_EQ(other.at("response-hr-80-120.csv"),
            first.at("response-hr-80-120.csv"));
}

// The report names the commit only when it is given, so that the copy
// kept with the sources stays the same from commit to commit.
TEST(Report, NamesTheCommitOnlyWhenGiven) {
  Settings settings;
  settings.runs = 1;
  const std::string without = disclosure(settings).at("disclosure.md");
  EXPECT_NE(without.find("- Commit: not stated."), std::string::npos);
  settings.commit = "0123abc";
  const std::string with = disclosure(settings).at("disclosure.md");
  EXPECT_NE(with.find("- Commit: `0123abc`, as given."), std::string::npos);
  EXPECT_NE(with.find("over 1 runs with the seeds 1;"), std::string::npos);
}

// Fields of one CSV line, commas inside double quotes not counting.
size_t csv_fields(const std::string &line) {
  size_t fields = 1;
  bool quoted = false;
  for (const char ch : line) {
    quoted = ch == '"' ? !quoted : quoted;
    fields += !quoted && ch == ',' ? 1 : 0;
  }
  return fields;
}

TEST(Report, EveryCsvLineHasTheFieldsOfItsHeader) {
  Settings settings;
  settings.command_line = "physiorate-disclose OUTDIR";
  settings.runs = 3;
  int checked = 0;
  for (const auto &[name, content] : disclosure(settings)) {
    if (name.size() < 4 || name.substr(name.size() - 4) != ".csv") {
      continue;
    }
    ++checked;
    std::istringstream in(content);
    std::string header;
    std::getline(in, header);
    size_t row = 0;
    for (std::string line; std::getline(in, line);) {
      ++row;
      EXPECT_EQ(csv_fields(line), csv_fields(header))
          << name << " row " << row << ": " << line;
    }
    EXPECT_GT(row, 0U) << name;
  }
  EXPECT_GE(checked, 10);
}

// ---------------------------------------------------------------------------
// Time to alarm: the returned rate climbs through the lower limit, then the
// higher, and reaches the tachycardia's tolerance band (above both limits)
// last; each seed moves the onset against the display.
TEST(TimeToAlarm, LimitsCrossInOrderAndTheOnsetMovesWithTheSeed) {
  RecordProperty("requirements", "TOOL-DISCLOSE-FIGURES");
  const std::vector<uint64_t> seeds = seed_list(1, 10);
  for (const Channel c : {Channel::HR, Channel::PR}) {
    for (const Tachycardia &t : kTachycardias) {
      const AlarmRow row = time_to_alarm(c, t, seeds);
      std::set<Micros> onsets;
      for (const AlarmRun &run : row.runs) {
        ASSERT_TRUE(run.over_limit[0] && run.over_limit[1] &&
                    run.within_tolerance)
            << t.name;
        EXPECT_LT(*run.over_limit[0], *run.over_limit[1]) << t.name;
        EXPECT_LT(*run.over_limit[1], *run.within_tolerance) << t.name;
        // Within one window of tachycardia intervals (16 at most) and the
        // first rate's mark.
        EXPECT_LT(*run.within_tolerance * kMicrosPerSecond / run.trace.fs,
                  17 * interval_of(t.rate))
            << t.name;
        onsets.insert(run.first_beat);
      }
      EXPECT_GT(onsets.size(), seeds.size() / 2) << t.name;
    }
  }
}

} // namespace
} // namespace disclose
