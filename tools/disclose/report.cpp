// SPDX-License-Identifier: MIT
// The report's wording.  Every number in it comes from the computations of
// the sections or from the library's constants (facts.h); the text around
// the numbers says what was done and what the numbers mean.
#include "disclose/report.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "common/printable.h"
#include "disclose/accuracy.h"
#include "disclose/artefacts.h"
#include "disclose/facts.h"
#include "disclose/figures.h"
#include "disclose/format.h"
#include "disclose/irregular.h"
#include "disclose/response.h"
#include "disclose/signal_loss.h"
#include "physiorate.h"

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

std::string window_text(const std::vector<WindowBand> &bands) {
  std::string text;
  for (size_t i = 0; i < bands.size(); ++i) {
    const WindowBand &b = bands[i];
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
  out << "| | " << name(facts.beats[0].channel) << " | "
      << name(facts.beats[1].channel) << " |\n|---|---|---|\n";
  auto row = [&](const char *what, auto cell) {
    out << "| " << what << " | " << cell(facts.beats[0]) << " | "
        << cell(facts.beats[1]) << " |\n";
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

std::string accuracy_csv(const Accuracy &a) {
  std::string csv = "true_rate,lowest_shown,highest_shown,"
                    "lowest_shown_jittered,highest_shown_jittered\n";
  for (const AccuracyRow &r : a.rows) {
    csv += to_string(r.rate) + "," + to_string(r.quantised.lowest) + "," +
           to_string(r.quantised.highest) + "," + to_string(r.jittered.lowest) +
           "," + to_string(r.jittered.highest) + "\n";
  }
  return csv;
}

// How many rates are always shown exactly, and how many ever one below.
void count_exact(const Accuracy &a, int &exact, int &below) {
  exact = 0;
  below = 0;
  for (const AccuracyRow &r : a.rows) {
    if (r.quantised.lowest == r.rate && r.quantised.highest == r.rate) {
      ++exact;
    }
    if (r.quantised.lowest < r.rate) {
      ++below;
    }
  }
}

// The jittered accuracy is also given up to here, below the rates where
// the jitter is a large part of the interval.
constexpr int kModerateRate = 200;

void accuracy_section(std::ostream &out, Files &files,
                      const std::vector<Accuracy> &all) {
  out << "## 2. Accuracy over the range\n\n"
         "Every whole rate of each channel's range as a steady rhythm, its "
         "marks on the first sample at or after each true beat; the display "
         "read once a second after "
      << kSettleIntervals << " intervals, for " << kWatchIntervals
      << " intervals or " << kWatchAtLeast / kMicrosPerSecond
      << " s, whichever is longer. Then "
         "the same rhythm with every beat moved by up to "
      << kAccuracyJitter / 1000
      << " ms either way (seeded), as a detector's marks move.\n\n"
         "| Channel | Rates | Always exact | Ever one below | Worst error | "
         "Worst error, jittered | Worst error, jittered, up to "
      << kModerateRate << " per minute |\n|---|---|---|---|---|---|---|\n";
  for (const Accuracy &a : all) {
    int exact = 0;
    int below = 0;
    count_exact(a, exact, below);
    out << "| " << name(a.channel) << " | " << a.rows.front().rate << " to "
        << a.rows.back().rate << " | " << exact << " | " << below << " | "
        << worst_error(a, false) << " | " << worst_error(a, true) << " | "
        << worst_error(a, true, kModerateRate) << " |\n";
    files["accuracy-" + lower(a.channel) + ".csv"] = accuracy_csv(a);
  }
  out << "\nThe rate is truncated: where the true interval is not a whole "
         "number of samples, the window's sum of intervals comes out a "
         "sample over or under, and the shown rate is the true rate or one "
         "below it. Where the jitter is large against the interval (at the "
         "fastest rates) some jittered intervals fall below the shortest "
         "accepted one and are rejected, which leaves the longer ones in "
         "the window and shows a lower rate. The data per rate: "
      << "[HR](accuracy-hr.csv), [PR](accuracy-pr.csv), "
         "[RR](accuracy-rr.csv).\n\n"
         "![Accuracy of HR](accuracy-hr.svg)\n\n"
         "![Accuracy of PR](accuracy-pr.svg)\n\n"
         "![Accuracy of RR](accuracy-rr.svg)\n\n";
}

std::string spread_text(const std::optional<Spread> &s) {
  if (!s) {
    return "not reached";
  }
  return seconds(s->least) + "–" + seconds(s->mean) + "–" + seconds(s->most);
}

std::string trace_csv(const Trace &trace, const std::string &header) {
  std::string csv = header + "\n";
  for (size_t k = 0; k < trace.display.size(); ++k) {
    csv += to_string(k) + "," + to_string(trace.display[k]) + "\n";
  }
  return csv;
}

void response_section(std::ostream &out, Files &files,
                      const std::vector<StepResponse> &steps) {
  out << "## 3. Response time to a change in rate\n\n"
         "A steady rhythm changes rate at a beat: the intervals after it are "
         "at the new rate. The time runs from that beat to the first "
         "once-a-second display that meets each criterion, for changes at "
      << kPhases
      << " points spread evenly over the second between two display "
         "updates; given as least–mean–most, in seconds.\n\n"
         "| Channel | Step |";
  for (const Criterion c : kCriteria) {
    out << " " << criterion_text(c) << " |";
  }
  out << "\n|---|---|";
  for (size_t i = 0; i < kCriteria.size(); ++i) {
    out << "---|";
  }
  out << "\n";
  for (const StepResponse &s : steps) {
    out << "| " << name(s.channel) << " | " << s.from << " → " << s.to << " |";
    for (const auto &t : s.times) {
      out << " " << spread_text(t) << " |";
    }
    out << "\n";
    files["response-" + lower(s.channel) + "-" + to_string(s.from) + "-" +
          to_string(s.to) + ".csv"] =
        trace_csv(s.example, "second,shown (change at " +
                                 seconds(s.example_change) + " s)");
  }
  out << "\nA step to a faster rate fills the window with the new, shorter "
         "intervals one by one; a step to a slower rate shrinks the window "
         "as the rate falls below each band, so the new rate is reached "
         "sooner than one window of new intervals. On RR a doubled or "
         "halved breath interval is rejected until all three intervals of "
         "the triple are new, so the display jumps in one step.\n\n"
         "![Response to a change in rate](response.svg)\n\n";
}

void irregular_section(std::ostream &out, Files &files,
                       const std::vector<std::vector<IrregularRow>> &all,
                       const std::vector<Channel> &channels) {
  out << "## 4. Irregular rhythm\n\n"
         "The test waveforms A1 to A4 as repeating beat-interval patterns "
         "(measured from the published waveforms, to about ±20 ms), every "
         "beat marked. Shown: the rate "
      << kShownAt << " s after the start and its range over the next "
      << kWatchedFor << " s; then over the unshifted run and " << kShiftedRuns
      << " runs with every mark moved by up to " << kMarkShift / 1000
      << " ms either way (seeded), as where a detector triggers on a broad "
         "complex moves the marks.\n\n";
  for (size_t i = 0; i < all.size(); ++i) {
    out << "| " << name(channels[i])
        << " | Intervals (ms) | Mean rate | Shown at " << kShownAt
        << " s | Next " << kWatchedFor << " s | Shifted: at " << kShownAt
        << " s | Shifted: next " << kWatchedFor
        << " s |\n|---|---|---|---|---|---|---|\n";
    std::string csv = "pattern,shown,following_lowest,following_highest,"
                      "shifted_shown_lowest,shifted_shown_highest,"
                      "shifted_following_lowest,shifted_following_highest\n";
    for (const IrregularRow &r : all[i]) {
      std::string intervals;
      Micros sum = 0;
      for (const Micros t : r.pattern->intervals) {
        intervals += (intervals.empty() ? "" : ", ") + to_string(t / 1000);
        sum += t;
      }
      const auto count = static_cast<int64_t>(r.pattern->intervals.size());
      out << "| " << r.pattern->name << " (" << r.pattern->what << ") | "
          << intervals << " | " << decimal(count * kMicrosPerMinute, sum, 1)
          << " | " << r.shown << " | "
          << range(r.following.lowest, r.following.highest) << " | "
          << range(r.shown_shifted.lowest, r.shown_shifted.highest) << " | "
          << range(r.following_shifted.lowest, r.following_shifted.highest)
          << " |\n";
      csv += "\"" + std::string(r.pattern->name) + "\"," + to_string(r.shown) +
             "," + to_string(r.following.lowest) + "," +
             to_string(r.following.highest) + "," +
             to_string(r.shown_shifted.lowest) + "," +
             to_string(r.shown_shifted.highest) + "," +
             to_string(r.following_shifted.lowest) + "," +
             to_string(r.following_shifted.highest) + "\n";
    }
    out << "\n";
    files["irregular-" + lower(channels[i]) + ".csv"] = csv;
  }
  out << "The mean rate counts every beat. What the library is handed is "
         "the detector's: a detector that counts only one morphology (only "
         "the normal beats of a bigeminy) halves A1 and A2, as the last two "
         "rows show, and one that also counts a tall T-like wave raises A4. "
         "Those are properties of the detector, not of the library.\n\n"
         "![Irregular rhythm](irregular.svg)\n\n";
}

void artefact_section(std::ostream &out, Files &files,
                      const std::vector<std::vector<ArtefactRow>> &all,
                      const std::vector<Channel> &channels) {
  out << "## 5. Artefacts the detector lets through\n\n"
         "In an MRI bore, gradient switching and the magnetohydrodynamic "
         "effect make spurious marks the common case. A rhythm at "
      << kArtefactRate << " per minute, each interval within ±"
      << kVariationPercent << "% (seeded), disturbed from " << kDisturbedFrom
      << " s to " << kDisturbedUntil << " s and clean until "
      << kArtefactRunSeconds
      << " s. Over the disturbed time: the mean absolute error of the "
         "once-a-second display against "
      << kArtefactRate << ", the share of displays more than " << kOffBy
      << " per minute off, the largest error; and the time after the "
         "disturbance ends until the display is within "
      << kOffBy << " per minute for the rest of the run.\n\n";
  for (size_t i = 0; i < all.size(); ++i) {
    out << "| " << name(channels[i])
        << " | Marks added or left out | Mean abs. error | Share > " << kOffBy
        << " off | Largest error | Recovery |\n|---|---|---|---|---|---|\n";
    std::string csv = "artefact,marks_changed,mean_abs_error,"
                      "share_off_percent,largest_error,recovery_seconds\n";
    for (const ArtefactRow &r : all[i]) {
      const std::string mean = decimal(r.error_sum, r.watched, 2);
      const std::string share = decimal(100 * int64_t{r.off}, r.watched, 1);
      const std::string recovery =
          r.recovery ? to_string(*r.recovery) + " s" : "not within 60 s";
      out << "| " << artefact_text(r.artefact) << " | " << r.marks_changed
          << " | " << mean << " | " << share << "% | " << r.largest_error
          << " | " << recovery << " |\n";
      csv += "\"" + artefact_text(r.artefact) + "\"," +
             to_string(r.marks_changed) + "," + mean + "," + share + "," +
             to_string(r.largest_error) + "," +
             (r.recovery ? to_string(*r.recovery) : "") + "\n";
    }
    out << "\n";
    files["artefacts-" + lower(channels[i]) + ".csv"] = csv;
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
         "The host's detector must reject T waves; the library cannot.\n\n"
         "![Artefacts](artefacts.svg)\n\n";
}

void loss_section(std::ostream &out, Files &files,
                  const std::vector<LossRow> &rows, unsigned longest) {
  out << "## 6. Loss and return of signal\n\n"
         "A steady rhythm, no marks for a while, then marks at another rate. "
         "The display holds its last rate for as long as no marks come: the "
         "library never times a rate out, and marking it stale is the "
         "host's. The gap is one long interval when marks return, and it is "
         "rejected. The longer gaps of each channel exceed "
      << longest
      << " samples by "
         "just one interval at the new rate: they are rejected too, never "
         "shown as that short interval.\n\n"
         "| Channel | Rate before → after | Gap | Shown in the gap | "
         "Gap in samples | New rate at mark | After (s) | New rate "
         "|\n|---|---|---|---|---|---|---|---|\n";
  std::string csv = "channel,before,after,gap_seconds,held_lowest,"
                    "held_highest,gap_samples,marks_to_new_rate,"
                    "seconds_to_new_rate,new_rate\n";
  for (const LossRow &r : rows) {
    const std::string marks =
        r.marks_to_new_rate ? to_string(*r.marks_to_new_rate) : "never";
    const std::string after =
        r.time_to_new_rate ? seconds(*r.time_to_new_rate) : "";
    out << "| " << name(r.loss.channel) << " | " << r.loss.before << " → "
        << r.loss.after << " | " << seconds(r.loss.gap) << " s | "
        << range(r.held_lowest, r.held_highest) << " | " << r.gap_samples
        << " | " << marks << " | " << after << " | " << r.new_rate << " |\n";
    csv += name(r.loss.channel) + "," + to_string(r.loss.before) + "," +
           to_string(r.loss.after) + "," + seconds(r.loss.gap) + "," +
           to_string(r.held_lowest) + "," + to_string(r.held_highest) + "," +
           to_string(r.gap_samples) + "," + marks + "," + after + "," +
           to_string(r.new_rate) + "\n";
  }
  files["signal-loss.csv"] = csv;
  out << "\n\"New rate at mark\" counts the marks after the gap, the one "
         "that ends the gap being 1; the time runs from that mark to the "
         "first change of the returned rate.\n\n";
}

void recordings_section(std::ostream &out,
                        const std::vector<Recording> &recordings) {
  out << "## 7. Real recordings\n\n";
  if (recordings.empty()) {
    out << "No annotation files were given. Run with `--wfdb FILE` (beats "
           "on HR) or `--wfdb-pulse FILE` (pulses on PR) to add real "
           "recordings, for example PhysioNet records.\n";
    return;
  }
  out << "Each file's beat annotations as marks on its channel; the display "
         "once a second against the reference: 60 × the intervals between "
         "the annotated beats of the last "
      << kReferenceSeconds << " s ÷ their span (where there are at least "
      << kReferenceMarks
      << " beats). Seconds without a reference or a displayed rate are not "
         "compared.\n\n| File | Channel | Length | Compared | Within ±5 "
         "per minute or 10% | Mean abs. difference |\n"
         "|---|---|---|---|---|---|\n";
  for (const Recording &r : recordings) {
    const RecordingRow row = compare_recording(r);
    out << "| " << common::markdown_text(common::shown_path(r.path)) << " | "
        << name(r.channel) << " | " << row.seconds << " s | " << row.compared
        << " s | "
        << (row.compared > 0
                ? decimal(100 * int64_t{row.agreeing}, row.compared, 1) + "%"
                : "")
        << " | "
        << decimal(
               static_cast<int64_t>(std::llround(row.mean_difference * 100)),
               100, 2)
        << " |\n";
  }
  out << "\n";
}

} // namespace

Files disclosure(const Settings &settings) {
  Files files;
  std::ostringstream out;
  const Facts facts = library_facts();
  out << "# Disclosure: how physiorate shows HR, PR and RR\n\n"
         "<!-- generated by physiorate-disclose; do not edit -->\n\n"
         "Generated by physiorate-disclose "
      << PHYSIORATE_VERSION_STRING << " with "
      << common::markdown_code(settings.command_line) << " (seed "
      << settings.seed
      << "). Every figure comes from the built library, driven as a host "
         "drives it: each channel reset once, then its front end called once "
         "per sample at its own rate (HR 500, PR 200, RR 100 samples per "
         "second) with a trigger mark on the first sample at or after each "
         "true beat, and the display reading the returned rate once a "
         "second, on the first sample of each second.\n\n";
  averaging_section(out, facts);

  std::vector<Accuracy> accuracies;
  for (const BeatFacts &f : facts.beats) {
    accuracies.push_back(
        accuracy(f.channel, f.slowest_rate, f.fastest_rate, settings.seed));
  }
  accuracies.push_back(accuracy(Channel::RR, facts.breath.lowest_rate,
                                facts.breath.highest_rate, settings.seed));
  const chart::Provenance provenance{std::string("physiorate-disclose ") +
                                         PHYSIORATE_VERSION_STRING,
                                     settings.command_line};
  accuracy_section(out, files, accuracies);
  for (const Accuracy &a : accuracies) {
    files["accuracy-" + lower(a.channel) + ".svg"] =
        accuracy_figure(a, provenance);
  }

  std::vector<StepResponse> steps;
  for (const Channel c : {Channel::HR, Channel::PR}) {
    steps.push_back(step_response(c, 80, 120));
    steps.push_back(step_response(c, 80, 40));
  }
  steps.push_back(step_response(Channel::RR, 15, 30));
  steps.push_back(step_response(Channel::RR, 30, 15));
  response_section(out, files, steps);
  files["response.svg"] = response_figure(steps, provenance);

  const std::vector<Channel> beat_channels = {Channel::HR, Channel::PR};
  std::vector<std::vector<IrregularRow>> irregulars;
  std::vector<std::vector<ArtefactRow>> artefact_rows;
  for (const Channel c : beat_channels) {
    irregulars.push_back(irregular(c, settings.seed));
    artefact_rows.push_back(artefacts(c, settings.seed));
  }
  irregular_section(out, files, irregulars, beat_channels);
  artefact_section(out, files, artefact_rows, beat_channels);
  files["irregular.svg"] =
      irregular_figure(irregulars, beat_channels, provenance);
  files["artefacts.svg"] =
      artefact_figure(artefact_rows, beat_channels, provenance);

  std::vector<LossRow> losses;
  for (const LossCase &c : loss_cases()) {
    losses.push_back(signal_loss(c));
  }
  loss_section(out, files, losses, facts.longest_interval);
  recordings_section(out, settings.recordings);
  files["disclosure.md"] = out.str();
  return files;
}

} // namespace disclose
