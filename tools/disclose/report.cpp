// SPDX-License-Identifier: MIT
// The report's wording.  Every number in it comes from the computations of
// the sections or from the library's constants (facts.h); the text around
// the numbers says what was done and what the numbers mean.
#include "disclose/report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "common/seeded.h"
#include "disclose/accuracy.h"
#include "disclose/artefacts.h"
#include "disclose/facts.h"
#include "disclose/figures.h"
#include "disclose/format.h"
#include "disclose/irregular.h"
#include "disclose/response.h"
#include "disclose/runs.h"
#include "disclose/signal_loss.h"
#include "disclose/table.h"
#include "disclose/tachycardia.h"
#include "physiorate.h"
#include "source_digest.h"
#include "text/printable.h"

namespace disclose {
namespace {

using std::to_string;

std::string lower(Channel channel) {
  std::string name = common::info(channel).name;
  for (char &c : name) {
    c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::string name(Channel channel) { return common::info(channel).name; }

// Seconds of `samples` at `fs`, three decimals.
std::string duration(int64_t samples, unsigned fs) {
  return decimal(samples, fs, 3) + " s";
}

std::string window_text(const std::vector<RateBand> &bands) {
  std::string text;
  for (size_t i = 0; i < bands.size(); ++i) {
    const RateBand &b = bands[i];
    text += i == 0 ? "" : (i + 1 == bands.size() ? " and " : ", ");
    text += to_string(b.length) + " intervals ";
    if (b.lowest_rate == 0) {
      text += "at " + to_string(b.highest_rate) + " per minute or less";
    } else if (b.highest_rate < 0) {
      text += "at " + to_string(b.lowest_rate) + " per minute or more";
    } else {
      text += "from " + to_string(b.lowest_rate) + " to " +
              to_string(b.highest_rate);
    }
  }
  return text;
}

void averaging_section(std::ostream &out, const Facts &facts) {
  out << "## 1. Averaging method\n\n"
         "The heart rate (HR, from the ECG) and the pulse rate (PR, from the "
         "pulse wave) are computed by one method with different constants; "
         "the respiration rate (RR) by a method of its own.\n\n";
  Table method{{{"", "what"},
                {name(facts.beats[0].channel), lower(facts.beats[0].channel)},
                {name(facts.beats[1].channel), lower(facts.beats[1].channel)}},
               {}};
  auto row = [&](const char *what, auto cell) {
    method.add({std::string(what), cell(facts.beats[0]), cell(facts.beats[1])});
  };
  row("Samples per second", [](const BeatFacts &f) { return to_string(f.fs); });
  row("Accepted intervals", [](const BeatFacts &f) {
    return to_string(f.shortest) + " to " + to_string(f.longest) +
           " samples (" + duration(f.shortest, f.fs) + " to " +
           duration(f.longest, f.fs) + "): " + to_string(f.slowest_rate) +
           " to " + to_string(f.fastest_rate) + " per minute";
  });
  row("Median gate", [](const BeatFacts &f) {
    return "after steady intervals of " + to_string(f.gate_median) +
           " samples, " + to_string(f.gate_lowest) + " to " +
           to_string(f.gate_highest) + " samples pass (" +
           decimal(f.gate_lowest, f.gate_median, 2) + " to " +
           decimal(f.gate_highest, f.gate_median, 2) +
           " times the median of the " + to_string(f.median_length) +
           " newest intervals within the accepted range, the new one "
           "included)";
  });
  row("Rate", [](const BeatFacts &f) {
    return to_string(f.scale) +
           " × n ÷ (sum of the n newest intervals that passed), the mean "
           "interval of a window of n, truncated to a whole number";
  });
  row("Window n", [](const BeatFacts &f) { return window_text(f.windows); });
  row("Warm-up", [](const BeatFacts &f) {
    return "after a reset the first rate comes with mark " +
           to_string(f.first_rate_mark) +
           " (the first mark only starts the count); the window then "
           "grows by one interval per accepted interval";
  });
  row("Truncation", [](const BeatFacts &f) {
    return "one interval of " + to_string(f.truncation_interval) +
           " samples gives " + to_string(f.truncation_rate) + " (" +
           decimal(f.scale, f.truncation_interval, 2) + " truncated)";
  });
  out << method.markdown();
  out << "\nThe window length is chosen, after each accepted interval, by the "
         "lower of the new rate and the one before it; a window that must "
         "shrink does so at once, one that may grow grows by one interval "
         "per accepted interval (the history holds "
      << facts.beats[0].history_length
      << "). An interval outside the accepted range, or outside the median "
         "gate, changes nothing that is shown: the display keeps its last "
         "rate. A lasting change of rate beyond the gate is rejected once; "
         "its second interval moves the median and passes. The rate is "
         "truncated, never rounded: a true rate whose interval is not a "
         "whole number of samples is shown as the rate or one below it "
         "(section 2).\n\n";

  const BreathFacts &b = facts.breath;
  out << "RR (" << b.fs
      << " samples per second): each interval is one breath, and the "
         "newest three are judged together. Each gives a rate of its own ("
      << b.scale
      << " ÷ interval, truncated). The triple is rejected when the slowest "
         "or the fastest of the three rates lies further from the median "
         "rate than a tolerance of the median rate ÷ "
      << b.tolerance_divisor << " (truncated, at least " << b.smallest_tolerance
      << " breaths per minute); otherwise the rate is the mean of the three "
         "rates, truncated, shown only from "
      << b.lowest_rate << " to " << b.highest_rate
      << " breaths per minute (steady intervals of " << b.shortest_steady
      << " to " << b.longest_steady << " samples, "
      << duration(b.shortest_steady, b.fs) << " to "
      << duration(b.longest_steady, b.fs)
      << "). A rejected triple leaves the display at its last rate. After a "
         "reset the first rate comes with mark "
      << b.first_rate_mark
      << ". Every interval stays in the triple for three breaths, so one "
         "bad interval holds the display for three marks.\n\n";
  out << "Every channel counts samples between marks. A gap longer than "
      << facts.longest_interval << " samples is handed over as "
      << facts.longest_interval
      << ", which every channel rejects, so a long loss of signal never "
         "poses as a short interval (section 6).\n\n";
}

// Seeds as "1 to 100".
std::string seed_text(const std::vector<uint64_t> &seeds) {
  return seeds.size() == 1
             ? to_string(seeds.front())
             : to_string(seeds.front()) + " to " + to_string(seeds.back());
}

std::string csv_name(const std::string &stem, Channel channel) {
  return stem + "-" + lower(channel) + ".csv";
}

void identification(std::ostream &out, const Settings &settings,
                    const std::vector<uint64_t> &seeds) {
  out << "## Identification\n\n"
         "- Tool: physiorate-disclose "
      << PHYSIORATE_VERSION_STRING << ", run as "
      << text::markdown_code(settings.command_line)
      << ".\n"
         "- Library measured: physiorate "
      << PHYSIORATE_VERSION_STRING << ", built from sources whose digest is "
      << "SHA-256 `" << PHYSIORATE_SOURCE_DIGEST << "` (the "
      << PHYSIORATE_SOURCE_FILES
      << " files under `include/` and `src/`; in the source tree "
         "`find include src -type f | LC_ALL=C sort | xargs sha256sum | "
         "sha256sum` gives it).\n";
  if (settings.commit.empty()) {
    out << "- Commit: not stated. The digest names the sources; "
           "`--commit REV` adds the commit, which the copy kept with the "
           "sources leaves out, since it would change with every commit "
           "that does not touch the library.\n";
  } else {
    out << "- Commit: `" << settings.commit << "`, as given.\n";
  }
  out << "- Seeded runs: every randomised figure is given as its median "
         "(of an even number of runs the mean of the two middle values, "
         "rounded half up to the figure's decimals; a whole-number figure "
         "keeps the half, as 25.5) and, in brackets, its least and most "
         "value over "
      << seeds.size() << " runs with the seeds " << seed_text(seeds)
      << "; a figure or drawing of one run is of the run with seed "
      << seeds.front() << ".\n\n";
}

void stimulus_section(std::ostream &out) {
  out << "## How the library is driven\n\n"
         "Every figure comes from the built library, driven as a host "
         "drives it, through its exported front ends only:\n\n"
         "- Each run resets its channel once (a call with the status word "
         "0 and the reset argument 1), then calls the front end once per "
         "sample, with the reset argument 0, at the "
         "channel's own rate (HR "
      << common::info(Channel::HR).samples_per_second << ", PR "
      << common::info(Channel::PR).samples_per_second << ", RR "
      << common::info(Channel::RR).samples_per_second
      << " samples per second); sample k is at k ÷ the rate, in seconds "
         "after the reset.\n"
         "- Beat times are whole microseconds. The interval of a rate r "
         "per minute is "
      << kMicrosPerMinute
      << " ÷ r µs, rounded to the nearest whole microsecond (a half "
         "up).\n"
         "- A beat at t µs marks the first sample at or after it, sample "
         "⌈t × rate ÷ 1 000 000⌉ (the trigger bit set in its status word, "
         "every other sample 0); two beats on one sample make one mark.\n"
         "- The first beat of a rhythm falls "
      << seconds(kFirstBeat)
      << " s after the reset (so never on the reset), unless a section "
         "says otherwise.\n"
         "- The display shows, at second k, the rate returned for sample "
         "k × the rate, the first sample of that second.\n"
         "- Random numbers come from splitmix64 seeded with the run's "
         "seed: its state advances by "
      << hex(common::Seeded::kStep)
      << " and each number is z = state, z = (z ⊕ z≫30) × "
      << hex(common::Seeded::kFirstMultiplier) << ", z = (z ⊕ z≫27) × "
      << hex(common::Seeded::kSecondMultiplier)
      << ", z ⊕ z≫31, modulo 2^64. A "
         "draw within ±b is the next number modulo 2b + 1, minus b; a "
         "chance of p% is the next number modulo 100 being below p.\n"
         "- Jittered (or shifted) beats: each beat, in time order, moves by "
         "one draw within ±the bound in µs; a moved beat before 0 goes to 0; "
         "the beats are then taken in time order again.\n\n";
}

void accuracy_section(std::ostream &out, Files &files,
                      const std::vector<Accuracy> &all,
                      const std::vector<uint64_t> &seeds) {
  out << "## 2. Accuracy over the range\n\n"
         "Every whole rate of each channel's range as a steady rhythm, its "
         "marks on the first sample at or after each true beat. The display "
         "is read once settled: from the first whole second after the "
      << kSettleIntervals << "th interval from the first beat, up to the "
      << "second in which " << kWatchIntervals << " intervals or "
      << kWatchAtLeast / kMicrosPerSecond
      << " s more, whichever is longer, have passed; the beats run up to "
         "that moment. Each rate is run at "
      << kPhases
      << " phases of the display against its beats, its first beat at "
      << seconds(kFirstBeat) << " s + p × " << seconds(kPhaseStep)
      << " s for p = 0 to " << kPhases - 1
      << ", and the figures cover every phase. Then, at the first phase, "
         "the same rhythm with every beat moved by up to "
      << kAccuracyJitter / 1000
      << " ms either way, once per seeded run: each run draws for every "
         "rate in turn from the lowest, from one generator seeded with "
         "the run's seed.\n\n";
  Table summary{{{"Channel", "channel"},
                 {"Rates", "rates"},
                 {"Always exact, every phase", "always_exact"},
                 {"Ever one below", "ever_one_below"},
                 {"Worst error", "worst_error"},
                 over_runs_column("Worst error, jittered", "jittered"),
                 over_runs_column("Worst error, jittered, up to " +
                                      to_string(kModerateRate) + " per minute",
                                  "jittered_moderate")},
                {}};
  std::string links;
  for (const Accuracy &a : all) {
    int exact = 0;
    int below = 0;
    Table per_rate{{{"", "true_rate"},
                    {"", "lowest_shown"},
                    {"", "highest_shown"},
                    {"", "phases_always_exact"},
                    {"", "lowest_shown_jittered"},
                    {"", "highest_shown_jittered"}},
                   {}};
    for (const AccuracyRow &r : a.rows) {
      exact += r.exact_phases == kPhases ? 1 : 0;
      below += r.quantised.lowest < r.rate ? 1 : 0;
      per_rate.add({to_string(r.rate), to_string(r.quantised.lowest),
                    to_string(r.quantised.highest), to_string(r.exact_phases),
                    to_string(r.jittered.lowest),
                    to_string(r.jittered.highest)});
    }
    summary.add({name(a.channel),
                 to_string(a.rows.front().rate) + " to " +
                     to_string(a.rows.back().rate),
                 to_string(exact), to_string(below),
                 to_string(worst_error(a, false)),
                 over_runs_cell(over_runs(a.jittered_worst)),
                 over_runs_cell(over_runs(a.jittered_worst_moderate))});
    files[csv_name("accuracy", a.channel)] = per_rate.csv();
    links += (links.empty() ? "" : ", ") + std::string("[") + name(a.channel) +
             "](" + csv_name("accuracy", a.channel) + ")";
  }
  out << summary.markdown();
  out << "\nThe jittered worst errors are over " << seeds.size()
      << " runs. The rate is truncated: where the true interval is not a "
         "whole number of samples, the window's sum of intervals comes out "
         "a sample over or under, and the shown rate is the true rate or "
         "one below it; which of the two a display shows depends on the "
         "phase. Where the jitter is large against the interval (at the "
         "fastest rates) some jittered intervals fall below the shortest "
         "accepted one and are rejected, which leaves the longer ones in "
         "the window and shows a lower rate. The data per rate (over every "
         "phase, and jittered over every run): "
      << links << ".\n\n";
  for (const Accuracy &a : all) {
    out << "![Accuracy of " << name(a.channel) << "](accuracy-"
        << lower(a.channel) << ".svg)\n\n";
  }
}

std::string spread_text(const std::optional<Spread> &s) {
  if (!s) {
    return "not reached";
  }
  return seconds(s->least) + "–" + seconds(s->mean) + "–" + seconds(s->most);
}

std::string response_name(const StepResponse &s) {
  return "response-" + lower(s.channel) + "-" + to_string(s.from) + "-" +
         to_string(s.to) + ".csv";
}

void response_section(std::ostream &out, Files &files,
                      const std::vector<StepResponse> &steps) {
  out << "## 3. Response time to a change in rate\n\n"
         "A steady rhythm changes rate at a beat, the change: the beats "
         "before it lie every old interval back from it down to the "
         "earliest at or after "
      << seconds(kFirstBeat)
      << " s, the beats after it every new interval. The change comes "
      << settle(Channel::HR) / kMicrosPerSecond
      << " s after the reset on the beat channels and "
      << settle(Channel::RR) / kMicrosPerSecond << " s on RR, plus p × "
      << seconds(kPhaseStep) << " s for the " << kPhases << " phases p = 0 to "
      << kPhases - 1
      << " of the display against it, and the new rate runs as long "
         "again. The time runs from the change to the first once-a-second "
         "display that meets each criterion; given as least–mean–most over "
         "the phases, in seconds.\n\n";
  Table table{{{"Channel", "channel"}, {"Step", "step"}}, {}};
  for (const Criterion c : kCriteria) {
    table.columns.emplace_back(criterion_text(c), "");
  }
  for (const StepResponse &s : steps) {
    std::vector<Cell> cells = {name(s.channel),
                               to_string(s.from) + " → " + to_string(s.to)};
    for (const auto &t : s.times) {
      cells.push_back(spread_text(t));
    }
    table.add(cells);
    Table trace{{{"", "second"},
                 {"", "shown (change at " + seconds(s.example_change) + " s)"}},
                {}};
    for (size_t k = 0; k < s.example.display.size(); ++k) {
      trace.add({to_string(k), to_string(s.example.display[k])});
    }
    files[response_name(s)] = trace.csv();
  }
  out << table.markdown();
  out << "\nA step to a faster rate fills the window with the new, shorter "
         "intervals one by one; a step to a slower rate shrinks the window "
         "as the rate falls below each band, so the new rate is reached "
         "sooner than one window of new intervals. On RR a doubled or "
         "halved breath interval is rejected until all three intervals of "
         "the triple are new, so the display jumps in one step. The display "
         "at the first phase, per second: ";
  for (size_t i = 0; i < steps.size(); ++i) {
    out << (i == 0 ? "" : ", ") << "[" << name(steps[i].channel) << " "
        << steps[i].from << " → " << steps[i].to << "]("
        << response_name(steps[i]) << ")";
  }
  out << ".\n\n![Response to a change in rate](response.svg)\n\n";
}

std::string intervals_text(const Pattern &p) {
  std::string text;
  for (const Micros t : p.intervals) {
    text += (text.empty() ? "" : ", ") + to_string(t / 1000);
  }
  return text;
}

void irregular_section(std::ostream &out, Files &files,
                       const std::vector<std::vector<IrregularRow>> &all,
                       const std::vector<Channel> &channels,
                       const std::vector<uint64_t> &seeds) {
  out << "## 4. Irregular rhythm\n\n"
         "The test waveforms A1 to A4 as repeating beat-interval patterns, "
         "every beat marked; their intervals were measured from the "
         "ANSI/AAMI EC13 test waveforms, figures 3a–3d, as PhysioNet "
         "publishes them, to about ±20 ms. Each pattern's intervals follow "
         "one another in the order given from the first beat at "
      << seconds(kFirstBeat) << " s, and its beats run for as long as they "
      << "fall at or before " << kShownAt + kWatchedFor + 1
      << " s (every such beat is shifted, and draws, in the seeded runs); "
         "the library is driven from the reset at sample 0 to the sample at "
      << kShownAt + kWatchedFor
      << " s, that sample included, so the beats after it are never "
         "marked. The two one-morphology rows are patterns of their own, "
         "driven and shifted as the others. Shown: the display at second "
      << kShownAt << " and the lowest and highest display at seconds "
      << kShownAt + 1 << " to " << kShownAt + kWatchedFor
      << " (one figure where they are equal); then the same over "
      << seeds.size() << " seeded runs with every beat moved by up to "
      << kMarkShift / 1000
      << " ms either way, as where a detector triggers on a broad complex "
         "moves the marks (each run draws for every pattern in turn, in "
         "the order of the table, from one generator seeded with the run's "
         "seed, so that both channels' tables draw the same numbers). The "
         "mean rate is 60 × the number of the pattern's intervals ÷ their "
         "sum in seconds, to one decimal.\n\n";
  for (size_t i = 0; i < all.size(); ++i) {
    const std::string shown = "Shown at " + to_string(kShownAt) + " s";
    const std::string next = "Next " + to_string(kWatchedFor) + " s";
    Table table{{{name(channels[i]), "pattern"},
                 {"Intervals (ms)", "intervals_ms"},
                 {"Mean rate", "mean_rate"},
                 {shown, "shown"},
                 {next, "following"},
                 over_runs_column("Shifted: at " + to_string(kShownAt) + " s",
                                  "shifted_shown"),
                 over_runs_column("Shifted: lowest in the next " +
                                      to_string(kWatchedFor) + " s",
                                  "shifted_following_lowest"),
                 over_runs_column("Shifted: highest in the next " +
                                      to_string(kWatchedFor) + " s",
                                  "shifted_following_highest")},
                {}};
    for (const IrregularRow &r : all[i]) {
      std::vector<int64_t> at;
      std::vector<int64_t> lowest;
      std::vector<int64_t> highest;
      for (const Watched &w : r.shifted) {
        at.push_back(w.shown);
        lowest.push_back(w.following.lowest);
        highest.push_back(w.following.highest);
      }
      const auto tenths =
          static_cast<int64_t>(std::llround(mean_rate(*r.pattern) * 10));
      table.add(
          {std::string(r.pattern->name) + " (" + r.pattern->what + ")",
           intervals_text(*r.pattern), decimal(tenths, 10, 1),
           to_string(r.unshifted.shown),
           range(r.unshifted.following.lowest, r.unshifted.following.highest),
           over_runs_cell(over_runs(at)), over_runs_cell(over_runs(lowest)),
           over_runs_cell(over_runs(highest))});
    }
    out << table.markdown() << "\n";
    files[csv_name("irregular", channels[i])] = table.csv();
  }
  out << "The mean rate counts every beat. What the library is handed is "
         "the detector's: a detector that counts only one morphology (only "
         "the normal beats of a bigeminy) halves A1 and A2, as the last two "
         "rows show, and one that also counts a tall T-like wave raises A4. "
         "Those are properties of the detector, not of the library. The "
         "figure shows the unshifted runs.\n\n"
         "![Irregular rhythm](irregular.svg)\n\n";
}

// A recovery that does not come within the clean last minute counts as
// one second more than it.
constexpr int kNoRecovery = kArtefactRunSeconds - kDisturbedUntil + 1;

// Recovery in seconds as median (least–most), "none" for no recovery
// (a median between the last second and none is none); in the CSV none
// is an empty field.
Cell recovery_over_runs(const std::vector<int64_t> &recovery) {
  const OverRuns r = over_runs(recovery);
  const auto text = [](int64_t twice, const char *none) {
    if (twice >= 2 * kNoRecovery - 1) {
      return std::string(none);
    }
    return twice % 2 == 0 ? to_string(twice / 2) : decimal(twice, 2, 1);
  };
  const auto count = std::count(recovery.begin(), recovery.end(), kNoRecovery);
  return {
      text(r.twice_median, "none") + " (" + text(2 * r.least, "none") + "–" +
          text(2 * r.most, "none") + ")" +
          (count > 0 ? ", none in " + to_string(count) + " runs" : ""),
      {text(r.twice_median, ""), text(2 * r.least, ""), text(2 * r.most, "")}};
}

void artefact_section(
    std::ostream &out, Files &files,
    const std::vector<std::vector<std::vector<ArtefactRow>>> &all,
    const std::vector<Channel> &channels, const std::vector<uint64_t> &seeds) {
  const Micros mean = interval_of(kArtefactRate);
  out << "## 5. Artefacts the detector lets through\n\n"
         "In an MRI bore, gradient switching and the magnetohydrodynamic "
         "effect make spurious marks the common case. Each run lays a "
         "rhythm at "
      << kArtefactRate << " per minute: its first beat at "
      << seconds(kFirstBeat) << " s, each next interval " << mean
      << " µs plus a draw within ±" << mean * kVariationPercent / 100 << " µs ("
      << kVariationPercent
      << "%), from a generator seeded with the run's seed, up to "
      << kArtefactRunSeconds
      << " s (the draw of the interval that passes it included). It is "
         "disturbed from "
      << kDisturbedFrom << " s to " << kDisturbedUntil
      << " s (beats at or after " << kDisturbedFrom << " s and before "
      << kDisturbedUntil << " s) and clean until " << kArtefactRunSeconds
      << " s. The artefacts, each case (numbered from 0 in the order of the "
         "table) drawing from a generator seeded with c + its number, "
         "where c is the run generator's next number after the rhythm:\n\n"
         "- Spurious mark: for each disturbed beat in turn, a draw of the "
         "chance given and, when it comes, one mark in the interval that "
         "the beat starts, at its middle (the interval's start + half its "
         "length, truncated) plus "
         "a draw within ±"
      << kSpuriousSpanPercent / 2
      << "% of its length (truncated to whole µs): the middle "
      << kSpuriousSpanPercent
      << "%, so that none lands on or right beside a true beat.\n"
         "- Missed beat: each disturbed beat in turn is left out with the "
         "chance given.\n"
         "- Tall T wave: a mark "
      << kTallTDelay / 1000
      << " ms after each disturbed beat.\n"
         "- Gradient burst: from "
      << kDisturbedFrom << " s every " << kBurstEverySeconds << " s up to "
      << kDisturbedUntil << " s, a burst that starts " << seconds(kBurstOffset)
      << " s later, a mark every " << kBurstSpacing / 1000 << " ms for "
      << kBurstLength / 1000
      << " ms (its first mark at the start).\n\n"
         "Over the displays of seconds "
      << kDisturbedFrom << " to " << kDisturbedUntil - 1
      << ": the mean absolute error against " << kArtefactRate
      << ", the share more than " << kOffBy
      << " per minute off, the largest error; and the recovery, the "
         "fewest seconds s after "
      << kDisturbedUntil << " s from which every display up to "
      << kArtefactRunSeconds << " s is within " << kOffBy
      << " per minute (none: not within the last "
      << kArtefactRunSeconds - kDisturbedUntil
      << " s). Each as median (least–most) over " << seeds.size()
      << " runs.\n\n";
  for (size_t i = 0; i < all.size(); ++i) {
    Table table{{{name(channels[i]), "artefact"},
                 over_runs_column("Marks added or left out", "marks_changed"),
                 over_runs_column("Mean abs. error", "mean_abs_error"),
                 over_runs_column("Share > " + to_string(kOffBy) + " off (%)",
                                  "share_off_percent"),
                 over_runs_column("Largest error", "largest_error"),
                 over_runs_column("Recovery (s)", "recovery_seconds")},
                {}};
    const std::vector<std::vector<ArtefactRow>> &runs = all[i];
    for (size_t c = 0; c < runs.front().size(); ++c) {
      std::vector<int64_t> marks;
      std::vector<int64_t> errors;
      std::vector<int64_t> off;
      std::vector<int64_t> largest;
      std::vector<int64_t> recovery;
      for (const std::vector<ArtefactRow> &run : runs) {
        const ArtefactRow &r = run[c];
        marks.push_back(r.marks_changed);
        errors.push_back(r.error_sum);
        off.push_back(100 * int64_t{r.off});
        largest.push_back(r.largest_error);
        recovery.push_back(r.recovery.value_or(kNoRecovery));
      }
      const int64_t watched = runs.front()[c].watched;
      table.add({artefact_text(runs.front()[c].artefact),
                 over_runs_cell(over_runs(marks)),
                 over_runs_cell(over_runs(errors), watched, 2),
                 over_runs_cell(over_runs(off), watched, 1),
                 over_runs_cell(over_runs(largest)),
                 recovery_over_runs(recovery)});
    }
    out << table.markdown() << "\n";
    files[csv_name("artefacts", channels[i])] = table.csv();
  }
  out << "What the library rejects: a mark that makes an interval shorter "
         "than the accepted range (a gradient burst's marks "
      << kBurstSpacing / 1000
      << " ms apart), "
         "and a single interval outside the median gate (section 1). What it "
         "cannot reject: a spurious mark that splits an "
         "interval into two plausible ones, a missed beat whose doubled "
         "interval is still within the gate, and above all a tall T wave "
         "counted as a beat: every interval is then split in two "
         "consistently, the median follows, and the shown rate doubles. "
         "The host's detector must reject T waves; the library cannot. The "
         "figure shows the run with seed "
      << seeds.front() << ".\n\n![Artefacts](artefacts.svg)\n\n";
}

std::string optional_seconds(const std::optional<Micros> &t) {
  return t ? seconds(*t) : "never";
}

void loss_section(std::ostream &out, Files &files,
                  const std::vector<LossRow> &rows, unsigned longest) {
  out << "## 6. Loss and return of signal\n\n"
         "A steady rhythm, no marks for a while, then marks at another rate: "
         "the old rate's beats lie every old interval back from its last "
         "beat at "
      << kBeforeLossSeconds << " s down to the earliest at or after "
      << seconds(kFirstBeat)
      << " s; the gap runs from that beat to the first beat at the new "
         "rate, whose beats follow for "
      << kAfterLossSeconds
      << " s. The display holds its last rate for as long as no marks "
         "come: the library never times a rate out, and marking it stale "
         "is the host's. The gap is one long interval when marks return, "
         "and it is rejected. The longer gap of each channel is "
      << wrap_samples()
      << " samples plus one interval at the new rate: it exceeds " << longest
      << " samples by that interval and one sample, so that a count that "
         "wrapped at "
      << wrap_samples()
      << " would hand it over as exactly that plausible interval. It is "
         "handed over as "
      << longest << " and rejected too.\n\n";
  Table table{
      {{"Channel", "channel"},
       {"Rate before → after", "rates"},
       {"Gap (s)", "gap_seconds"},
       {"Gap in samples", "gap_samples"},
       {"Shown in the gap", "shown_in_gap"},
       {"First change: at mark", "first_change_mark"},
       {"First change: after (s)", "first_change_seconds"},
       {"First change: to", "first_change_rate"},
       {"Back " + tolerance_text() + ", after (s)", "within_tolerance_seconds"},
       {"Back at exactly the new rate, after (s)", "exact_seconds"}},
      {}};
  for (const LossRow &r : rows) {
    const int64_t wrapped = r.gap_samples - wrap_samples();
    std::string samples = to_string(r.gap_samples);
    if (r.loss.beyond_longest) {
      samples += " = " + to_string(wrap_samples()) + " + " + to_string(wrapped);
    }
    table.add({name(r.loss.channel),
               to_string(r.loss.before) + " → " + to_string(r.loss.after),
               seconds(r.loss.gap), samples,
               range(r.held_lowest, r.held_highest),
               r.marks_to_first_change ? to_string(*r.marks_to_first_change)
                                       : "never",
               optional_seconds(r.time_to_first_change),
               to_string(r.first_change), optional_seconds(r.time_to_tolerance),
               optional_seconds(r.time_to_exact)});
  }
  out << table.markdown();
  files["signal-loss.csv"] = table.csv();
  out << "\nThe marks after the gap are counted from the one that ends it, "
         "1; every time runs from that mark, on the returned rate (not the "
         "once-a-second display), to the first change, and to the moment "
         "from which the returned rate stays within the tolerance of the "
         "new rate, or at it, up to the end of the run. On RR a rate of "
      << rows.back().loss.before << " against " << rows.back().loss.after
      << " is outside the tolerance too.\n\n![Loss and return of "
         "signal](signal-loss.svg)\n\nThe longer gaps over the whole run, "
         "the old rhythm before them included:\n\n![Loss and return of "
         "signal, the longer gaps](signal-loss-long.svg)\n\n";
}

// A time over the runs in seconds; runs that never got there are counted.
Cell alarm_cell(const std::vector<AlarmRun> &runs, unsigned fs,
                std::optional<int64_t> AlarmRun::*time, size_t limit) {
  std::vector<int64_t> reached;
  for (const AlarmRun &r : runs) {
    const std::optional<int64_t> t =
        time != nullptr ? r.*time : r.over_limit[limit];
    if (t) {
      reached.push_back(*t * kMicrosPerSecond / fs);
    }
  }
  if (reached.empty()) {
    return {"never", {"", "", ""}};
  }
  Cell cell = over_runs_cell(over_runs(reached), kMicrosPerSecond, 3);
  if (reached.size() < runs.size()) {
    cell.text +=
        ", never in " + to_string(runs.size() - reached.size()) + " runs";
  }
  return cell;
}

void tachycardia_section(std::ostream &out, Files &files,
                         const std::vector<AlarmRow> &rows,
                         const std::vector<uint64_t> &seeds) {
  const Micros normal = interval_of(kNormalRate);
  out << "## 7. Time to alarm for tachycardia\n\n"
         "The test waveforms B1 and B2 as rhythms: a normal rhythm at "
      << kNormalRate << " per minute, then a ventricular tachycardia at "
      << kTachycardias[0].rate << " (B1) or " << kTachycardias[1].rate
      << " (B2) per minute, every beat marked. The alarm and its limits are "
         "the host's; the library's part is the time its rate takes to "
         "cross a limit, timed here for the limits ";
  for (size_t i = 0; i < kAlarmLimits.size(); ++i) {
    out << (i == 0 ? "" : " and ") << kAlarmLimits[i];
  }
  out << " per minute. In each run the last normal beat falls at "
      << kOnsetSeconds << " s plus one draw within ±" << normal / 2
      << " µs (half the normal interval) from a generator of its own, "
         "seeded with the run's seed, so that the onset falls anywhere "
         "against the display and is the same in every row's run with that "
         "seed; "
         "the normal beats lie every "
      << normal << " µs back from it down to the earliest at or after "
      << seconds(kFirstBeat)
      << " s, and the tachycardia's beats follow every tachycardia interval "
         "from one interval after it up to and including "
      << kOnsetSeconds + 1 + kTachycardiaSeconds
      << " s, to which the library is driven, that sample included. The "
         "times run from the sample that the tachycardia's first beat marks "
         "to the first sample on which the rate the library returns (not "
         "the once-a-second display) is above the limit, and to "
         "the first on which it is within the tolerance of the tachycardia "
         "rate ("
      << tolerance_text() << "); as median (least–most) over " << seeds.size()
      << " runs, in seconds.\n\n";
  Table table{
      {{"Channel", "channel"}, {"Waveform", "waveform"}, {"Rhythm", "rhythm"}},
      {}};
  for (const int limit : kAlarmLimits) {
    table.columns.push_back(
        over_runs_column("Exceeds " + to_string(limit) + " after (s)",
                         "exceeds_" + to_string(limit) + "_seconds"));
  }
  table.columns.push_back(over_runs_column("Within tolerance after (s)",
                                           "within_tolerance_seconds"));
  for (const AlarmRow &r : rows) {
    const unsigned fs = r.runs.front().trace.fs;
    std::vector<Cell> cells = {
        name(r.channel), std::string(r.tachycardia.name),
        to_string(kNormalRate) + " → " + to_string(r.tachycardia.rate) +
            " (interval " + to_string(interval_of(r.tachycardia.rate)) +
            " µs)"};
    for (size_t i = 0; i < kAlarmLimits.size(); ++i) {
      cells.push_back(alarm_cell(r.runs, fs, nullptr, i));
    }
    cells.push_back(alarm_cell(r.runs, fs, &AlarmRun::within_tolerance, 0));
    table.add(cells);
  }
  out << table.markdown();
  files["tachycardia.csv"] = table.csv();
  out << "\nThe window holds the normal intervals until the tachycardia's "
         "fill it, one per beat, so the rate climbs in steps; the window "
         "shrinks as the rate passes each band (section 1), which brings the "
         "tachycardia rate sooner than one whole window of its intervals. "
         "The figure shows the run with seed "
      << seeds.front()
      << ".\n\n![Time to alarm for tachycardia](tachycardia.svg)\n\n";
}

void recordings_section(std::ostream &out, Files &files,
                        const std::vector<RecordingRow> &rows,
                        const chart::Provenance &provenance) {
  out << "## 8. Real recordings\n\n";
  if (rows.empty()) {
    out << "No annotation files were given. Run with `--wfdb FILE` (beats "
           "on HR) or `--wfdb-pulse FILE` (pulses on PR) to add real "
           "recordings, for example PhysioNet records; the section then "
           "has a table and a figure.\n";
    return;
  }
  out << "Each file's beat annotations as marks on its channel; the display "
         "once a second against the reference: 60 × the number of "
         "intervals between the annotated beats of the last "
      << kReferenceSeconds << " s ÷ their span (where there are at least "
      << kReferenceMarks
      << " beats). Seconds without a reference or a displayed rate are not "
         "compared.\n\n";
  Table table{{{"File", "file"},
               {"Channel", "channel"},
               {"Length (s)", "seconds"},
               {"Compared (s)", "compared_seconds"},
               {tolerance_text() + " (%)", "agreeing_percent"},
               {"Mean abs. difference", "mean_abs_difference"}},
              {}};
  for (const RecordingRow &row : rows) {
    table.add(
        {Cell::users(text::shown_path(row.recording.path)),
         name(row.recording.channel), to_string(row.seconds),
         to_string(row.compared),
         row.compared > 0
             ? decimal(100 * int64_t{row.agreeing}, row.compared, 1)
             : "",
         decimal(static_cast<int64_t>(std::llround(row.mean_difference * 100)),
                 100, 2)});
  }
  out << table.markdown() << "\n![Real recordings](recordings.svg)\n";
  files["recordings.csv"] = table.csv();
  files["recordings.svg"] = recordings_figure(rows, provenance);
}

// What every section reads and where it writes.
struct Report {
  const Settings &settings;
  const Facts facts;
  const std::vector<uint64_t> seeds;
  const chart::Provenance provenance;
  std::ostringstream out;
  Files files;
};

std::vector<Channel> beat_channels() { return {Channel::HR, Channel::PR}; }

void heading(Report &r) {
  r.out << "# Disclosure: how physiorate shows HR, PR and RR\n\n"
           "<!-- generated by physiorate-disclose; do not edit -->\n\n";
  identification(r.out, r.settings, r.seeds);
}

void driving(Report &r) { stimulus_section(r.out); }

void averaging(Report &r) { averaging_section(r.out, r.facts); }

void accuracy_over_range(Report &r) {
  std::vector<Accuracy> accuracies;
  for (const BeatFacts &f : r.facts.beats) {
    accuracies.push_back(
        accuracy(f.channel, f.slowest_rate, f.fastest_rate, r.seeds));
  }
  accuracies.push_back(accuracy(Channel::RR, r.facts.breath.lowest_rate,
                                r.facts.breath.highest_rate, r.seeds));
  accuracy_section(r.out, r.files, accuracies, r.seeds);
  for (const Accuracy &a : accuracies) {
    r.files["accuracy-" + lower(a.channel) + ".svg"] =
        accuracy_figure(a, r.seeds.size(), r.provenance);
  }
}

void response_time(Report &r) {
  std::vector<StepResponse> steps;
  for (const Channel c : beat_channels()) {
    steps.push_back(step_response(c, 80, 120));
    steps.push_back(step_response(c, 80, 40));
  }
  steps.push_back(step_response(Channel::RR, 15, 30));
  steps.push_back(step_response(Channel::RR, 30, 15));
  response_section(r.out, r.files, steps);
  r.files["response.svg"] = response_figure(steps, r.provenance);
}

void irregular_rhythm(Report &r) {
  std::vector<std::vector<IrregularRow>> rows;
  for (const Channel c : beat_channels()) {
    rows.push_back(irregular(c, r.seeds));
  }
  irregular_section(r.out, r.files, rows, beat_channels(), r.seeds);
  r.files["irregular.svg"] =
      irregular_figure(rows, beat_channels(), r.provenance);
}

void artefacts_let_through(Report &r) {
  std::vector<std::vector<std::vector<ArtefactRow>>> all;
  std::vector<std::vector<ArtefactRow>> first_runs;
  for (const Channel c : beat_channels()) {
    std::vector<std::vector<ArtefactRow>> runs;
    for (const uint64_t seed : r.seeds) {
      runs.push_back(artefacts(c, seed));
    }
    first_runs.push_back(runs.front());
    all.push_back(std::move(runs));
  }
  artefact_section(r.out, r.files, all, beat_channels(), r.seeds);
  r.files["artefacts.svg"] =
      artefact_figure(first_runs, beat_channels(), r.provenance);
}

void loss_of_signal(Report &r) {
  std::vector<LossRow> losses;
  for (const LossCase &c : loss_cases()) {
    losses.push_back(signal_loss(c));
  }
  loss_section(r.out, r.files, losses, r.facts.longest_interval);
  r.files["signal-loss.svg"] = loss_figure(losses, r.provenance);
  r.files["signal-loss-long.svg"] = long_loss_figure(losses, r.provenance);
}

void tachycardia_alarm(Report &r) {
  std::vector<AlarmRow> alarms;
  for (const Channel c : beat_channels()) {
    for (const Tachycardia &t : kTachycardias) {
      alarms.push_back(time_to_alarm(c, t, r.seeds));
    }
  }
  tachycardia_section(r.out, r.files, alarms, r.seeds);
  r.files["tachycardia.svg"] = tachycardia_figure(alarms, r.provenance);
}

void real_recordings(Report &r) {
  std::vector<RecordingRow> recordings;
  for (const Recording &rec : r.settings.recordings) {
    recordings.push_back(compare_recording(rec));
  }
  recordings_section(r.out, r.files, recordings, r.provenance);
}

// The report, in the order it is read: each entry computes its section
// through the library and writes its text, tables, data and figure.
constexpr std::array<void (*)(Report &), 10> kSections = {
    heading,
    driving,
    averaging,
    accuracy_over_range,
    response_time,
    irregular_rhythm,
    artefacts_let_through,
    loss_of_signal,
    tachycardia_alarm,
    real_recordings,
};

} // namespace

Files disclosure(const Settings &settings) {
  Report report{
      settings,
      library_facts(),
      seed_list(settings.seed, settings.runs),
      {std::string("physiorate-disclose ") + PHYSIORATE_VERSION_STRING,
       settings.command_line},
      {},
      {}};
  for (const auto section : kSections) {
    section(report);
  }
  report.files["disclosure.md"] = report.out.str();
  return std::move(report.files);
}

} // namespace disclose
