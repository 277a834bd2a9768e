// SPDX-License-Identifier: MIT
// The report's figures (figures.h).
#include "disclose/figures.h"

#include <algorithm>
#include <array>

#include "disclose/format.h"
#include "text/printable.h"

namespace disclose {
namespace {

// The switch has no default, so the last return is reached only by a value outside the three
// channels. It gives the same near-black that the truth lines over dots use.
const char *color_of(Channel c) {
  switch (c) {
  case Channel::HR:
    return "#c0392b";
  case Channel::PR:
    return "#2471a3";
  case Channel::RR:
    return "#1e8449";
  }
  return "#111";
}

constexpr const char *kTrue = "#777";
constexpr const char *kJittered = "#e67e22";
constexpr const char *kCriterion = "3 3"; // dash pattern of a criterion

// Legend ranks: what was shown, then the truth, the criteria, the marks.
constexpr int kShownRank = 0;
// shown_on_top compares legend_rank with kShownRank, so these numbers decide the drawing order as
// well as the legend. A series ranked above 0 goes beneath what was shown.
constexpr int kTruthRank = 1;
constexpr int kCriterionRank = 2;
constexpr int kMarkRank = 3;

std::string name(Channel c) { return common::info(c).name; }

// Takes the series by value and hands it back, so a call can wrap a series as it is built and pass
// it straight to push_back.
chart::Series ranked(chart::Series series, int rank) {
  series.legend_rank = rank;
  return series;
}

// HR wide and solid, PR narrow and dashed over it, RR as HR.
chart::Series channel_step(Channel c, std::vector<chart::Point> points) {
  // The rank is not set here. The label is the bare channel name, which tachycardia_figure
  // replaces after adding the series.
  chart::Series s =
      chart::Series::step(name(c), std::move(points), color_of(c));
  if (c == Channel::PR) {
    s.dash_pattern = "7 4";
  } else {
    s.stroke_width = 3;
  }
  return s;
}

// A criterion is two points at one level. The dash set here is a default: response_figure and
// tachycardia_figure overwrite it to tell several criteria apart, while loss_panel keeps it.
chart::Series criterion_line(std::string label, double level, double from,
                             double to, const char *color) {
  chart::Series s = chart::Series::line(std::move(label),
                                        {{from, level}, {to, level}}, color);
  s.dash_pattern = kCriterion;
  s.stroke_width = 1.2;
  return ranked(std::move(s), kCriterionRank);
}

// What was shown drawn last, over the truth and the criteria; the legend
// keeps its ranks.
void shown_on_top(chart::Panel &panel) {
  // The predicate is true for what was not shown, so those series move to the front and the shown
  // ones to the end. The partition has to be stable: HR is then still before PR when it was added
  // first, and the dashed PR stays visible on top of the wide HR. Call it after the last series is
  // added, since later ones would land above.
  std::stable_partition(
      panel.series.begin(), panel.series.end(),
      [](const chart::Series &s) { return s.legend_rank != kShownRank; });
}

// A rate of 0 is no rate: a gap.
chart::Point rate_point(double x, double rate) {
  // Comparing a double with 0 is exact here because the rates come from integers. The point keeps
  // its x without a y, so the gap begins at the second or sample where the rate went away.
  return rate == 0 ? chart::Point{x, std::nullopt} : chart::Point{x, rate};
}

// The once-a-second display as a step series, x shifted by `origin`
// seconds and kept from `from` to `to` (relative to the origin).
std::vector<chart::Point> display_points(const std::vector<int32_t> &display,
                                         double origin, double from,
                                         double to) {
  // Entry k is the display at k seconds, so the index serves as the time. Both ends are inclusive:
  // with an origin of 12.5 and a window from -10, entry 2 falls at -10.5 and is dropped, and entry
  // 3 at -9.5 is the first one kept.
  std::vector<chart::Point> points;
  for (size_t k = 0; k < display.size(); ++k) {
    const double x = static_cast<double>(k) - origin;
    if (x >= from && x <= to) {
      points.push_back(rate_point(x, display[k]));
    }
  }
  return points;
}

chart::Figure figure_of(std::string title, chart::XAxis axis,
                        std::string x_label,
                        const chart::Provenance &provenance) {
  chart::Figure f;
  f.title = std::move(title);
  f.x_axis = axis;
  f.x_label = std::move(x_label);
  f.provenance = provenance;
  return f;
}

// The true rate over the dots, thin and dark, so that it is seen where
// they lie on it.
chart::Series truth_over_dots(std::vector<chart::Point> points) {
  // The colour is fixed here instead of kTrue, because the grey would be hard to see over coloured
  // dots.
  chart::Series line =
      chart::Series::line("true rate", std::move(points), "#111");
  line.stroke_width = 1;
  return ranked(std::move(line), kTruthRank);
}

// An error panel with room around its dots, so that none sits on the
// frame, and the line of no error over them.
void error_panel(chart::Figure &f, std::string title, chart::Series dots,
                 double x_from, double x_to) {
  // This is a reference into dots, so the extremes must be found before dots is moved into the
  // panel below.
  const std::vector<chart::Point> &errors = dots.points;
  chart::Panel &p = f.panels.emplace_back();
  p.title = std::move(title);
  p.y_label = "per minute";
  p.height = 160;
  // Both extremes start at 0, which keeps the line of no error inside the panel even if all errors
  // have one sign. Errors from 2 to 5 give an axis from -1 to 6, and errors that are all 0 give -1
  // to 1.
  double lowest = 0;
  double highest = 0;
  for (const chart::Point &point : errors) {
    lowest = std::min(lowest, point.y.value_or(0));
    highest = std::max(highest, point.y.value_or(0));
  }
  p.y_min = lowest - 1;
  p.y_max = highest + 1;
  p.series.push_back(std::move(dots));
  // Added after the dots so that the line lies over them. shown_on_top is not called for these
  // panels, as it would move unraised dots back above the line.
  p.series.push_back(truth_over_dots({{x_from, 0}, {x_to, 0}}));
}

} // namespace

// Each row becomes two dots at the same x, its lowest and highest shown rate, and the same pair
// less the true rate for the error panels. A true rate of 60 shown as 59 to 61 gives dots at 59
// and 61 and errors of -1 and 1. The jittered results appear as errors alone, in the third panel.
std::string accuracy_figure(const Accuracy &accuracy, size_t runs,
                            const chart::Provenance &provenance) {
  const Channel c = accuracy.channel;
  chart::Figure f =
      figure_of("Accuracy over the range: " + name(c), chart::XAxis::numeric,
                "true rate per minute", provenance);
  std::vector<chart::Point> truth;
  std::vector<chart::Point> shown;
  std::vector<chart::Point> errors;
  std::vector<chart::Point> jittered_errors;
  for (const AccuracyRow &r : accuracy.rows) {
    const double x = r.rate;
    truth.push_back({x, x});
    shown.insert(shown.end(),
                 {{x, r.quantised.lowest}, {x, r.quantised.highest}});
    errors.insert(errors.end(), {{x, r.quantised.lowest - r.rate},
                                 {x, r.quantised.highest - r.rate}});
    jittered_errors.insert(
        jittered_errors.end(),
        {{x, r.jittered.lowest - r.rate}, {x, r.jittered.highest - r.rate}});
  }
  // front and back need at least one row. They also take the rows to run from the lowest rate to
  // the highest, as the line of no error is drawn between these two.
  const double x_from = accuracy.rows.front().rate;
  const double x_to = accuracy.rows.back().rate;
  const std::string on_samples =
      "marks on samples, over " + std::to_string(kPhases) + " display phases";
  const std::string jittered = "marks jittered by up to " +
                               std::to_string(kAccuracyJitter / 1000) +
                               " ms, over " + std::to_string(runs) + " runs";

  // This panel is completed before error_panel appends the next ones, because growing the list of
  // panels may invalidate the reference.
  chart::Panel &top = f.panels.emplace_back();
  top.title = "Shown once settled: lowest and highest";
  top.y_label = "per minute";
  top.height = 240;
  top.series.push_back(chart::Series::dots(on_samples, shown, color_of(c)));
  top.series.push_back(truth_over_dots(truth));
  error_panel(f, "Error, marks on samples: shown minus true",
              chart::Series::dots(on_samples, errors, color_of(c)), x_from,
              x_to);
  error_panel(f, "Error, marks jittered: shown minus true",
              chart::Series::dots(jittered, jittered_errors, kJittered), x_from,
              x_to);
  return chart::render(f);
}

// All panels share one window, from 10 seconds before the change to 30 after it, with the change
// at x = 0. The display, the true rate and the criteria are placed relative to that point.
std::string response_figure(const std::vector<StepResponse> &steps,
                            const chart::Provenance &provenance) {
  constexpr double kBefore = -10;
  constexpr double kAfter = 30;
  chart::Figure f =
      figure_of("Response to a change in rate (the change at a display "
                "update)",
                chart::XAxis::numeric, "seconds from the change", provenance);
  f.x_min = kBefore;
  f.x_max = kAfter;
  for (const StepResponse &s : steps) {
    chart::Panel &p = f.panels.emplace_back();
    p.title = name(s.channel) + " " + std::to_string(s.from) + " → " +
              std::to_string(s.to);
    p.y_label = "per minute";
    p.height = 140;
    // The change is in microseconds and the display is indexed in seconds, so it is converted
    // here. The cast comes before the division to keep any fraction of a second.
    const double origin =
        static_cast<double>(s.example_change) / kMicrosPerSecond;
    p.series.push_back(
        ranked(chart::Series::step(
                   name(s.channel) + " shown",
                   display_points(s.example.display, origin, kBefore, kAfter),
                   color_of(s.channel)),
               kShownRank));
    // The last point repeats the new rate, which carries the step on to the right edge instead of
    // ending it at the change.
    p.series.push_back(ranked(
        chart::Series::step(
            "true rate", {{kBefore, s.from}, {0, s.to}, {kAfter, s.to}}, kTrue),
        kTruthRank));
    // The criteria of the table, so that it can be read off: each its own
    // colour and dash, both lines of a band alike.
    const double step = s.to - s.from;
    // The lines start at 0 because a criterion has no meaning before the change. The dash replaces
    // the one that criterion_line sets.
    const auto criterion = [&](std::string label, double level,
                               const char *color, const char *dash) {
      chart::Series line =
          criterion_line(std::move(label), level, 0, kAfter, color);
      line.dash_pattern = dash;
      p.series.push_back(std::move(line));
    };
    // The step is signed, so the same formula serves a falling rate: from 120 to 60 the step is
    // -60, and the two levels are 97.8 and 82.2.
    criterion("37% of the step", s.from + step * 0.37, "#b7950b", "1 3");
    criterion("63% of the step", s.from + step * 0.63, "#8e44ad", "8 3");
    // The percentage band widens with the new rate and the per-minute band does not, so either can
    // be the wider one. Both are drawn here, whereas loss_panel draws just the larger tolerance.
    const double percent = s.to * kTolerancePercent / 100.0;
    const std::string within_percent =
        "within " + std::to_string(kTolerancePercent) + "% of the new rate";
    const std::string within_rate = "within " +
                                    std::to_string(kTolerancePerMinute) +
                                    " per minute of the new rate";
    for (const double sign : {-1.0, 1.0}) {
      criterion(within_percent, s.to + sign * percent, "#16a085", "12 3 2 3");
      criterion(within_rate, s.to + sign * kTolerancePerMinute, "#e67e22",
                "4 2");
    }
    p.series.push_back(
        ranked(chart::Series::dashes("the change", {0}, "#555"), kMarkRank));
    shown_on_top(p);
  }
  return chart::render(f);
}

// The rows are indexed by channel first and pattern second, and the loops turn that round: one
// panel per pattern with the channels laid over each other. channels[c] must name the channel that
// rows[c] was computed for.
std::string irregular_figure(const std::vector<std::vector<IrregularRow>> &rows,
                             const std::vector<Channel> &channels,
                             const chart::Provenance &provenance) {
  chart::Figure f = figure_of("Irregular rhythm: the rate shown",
                              chart::XAxis::time, "", provenance);
  // The number of panels is taken from the first channel, so the other channels need at least as
  // many rows, in the same pattern order. Without any rows the figure has no panels.
  const size_t patterns = rows.empty() ? 0 : rows[0].size();
  // This is 20 + 40 = 60 seconds, the length that irregular() drives, so the whole display is
  // drawn, its entry at 60 included.
  constexpr int kEnd = kShownAt + kWatchedFor;
  for (size_t i = 0; i < patterns; ++i) {
    chart::Panel &p = f.panels.emplace_back();
    const Pattern &pattern = *rows[0][i].pattern;
    p.title = pattern.name;
    p.subtitle = pattern.what;
    p.y_label = "per minute";
    p.height = 110;
    for (size_t c = 0; c < channels.size(); ++c) {
      p.series.push_back(channel_step(
          channels[c], display_points(rows[c][i].example.display, 0, 0, kEnd)));
    }
    // The mean comes from the pattern's intervals and not from the display, so it is the level to
    // judge the shown rates against.
    const double mean = mean_rate(pattern);
    p.series.push_back(
        ranked(chart::Series::line("mean rate of every beat",
                                   {{0, mean}, {kEnd, mean}}, kTrue),
               kTruthRank));
    p.series.push_back(ranked(
        chart::Series::dashes("shown at " + std::to_string(kShownAt) + " s",
                              {kShownAt}, "#555"),
        kMarkRank));
    shown_on_top(p);
  }
  return chart::render(f);
}

// Laid out as irregular_figure is: channel first in rows, one panel per artefact. The title is
// read from the first channel, so row i must be the same artefact for the other channels too.
std::string artefact_figure(const std::vector<std::vector<ArtefactRow>> &rows,
                            const std::vector<Channel> &channels,
                            const chart::Provenance &provenance) {
  chart::Figure f = figure_of("Artefacts: the rate shown (true rate " +
                                  std::to_string(kArtefactRate) + ")",
                              chart::XAxis::time, "", provenance);
  const size_t cases = rows.empty() ? 0 : rows[0].size();
  for (size_t i = 0; i < cases; ++i) {
    chart::Panel &p = f.panels.emplace_back();
    p.title = artefact_text(rows[0][i].artefact);
    p.y_label = "per minute";
    p.height = 90;
    // The shading goes in first and stays first through shown_on_top, which keeps the order of
    // what it leaves underneath. Added later, it would lie over the true rate.
    p.series.push_back(
        ranked(chart::Series::shaded(
                   "disturbed", {{kDisturbedFrom, kDisturbedUntil}}, "#f3e5ab"),
               kMarkRank));
    for (size_t c = 0; c < channels.size(); ++c) {
      p.series.push_back(
          channel_step(channels[c], display_points(rows[c][i].trace.display, 0,
                                                   0, kArtefactRunSeconds)));
    }
    p.series.push_back(ranked(
        chart::Series::line(
            "true rate",
            {{0, kArtefactRate}, {kArtefactRunSeconds, kArtefactRate}}, kTrue),
        kTruthRank));
    shown_on_top(p);
  }
  return chart::render(f);
}

namespace {

// The returned rate, sample by sample from its changes, x in seconds from
// `origin` (a sample), kept from `from` to `to`.
std::vector<chart::Point> returned_points(const Trace &trace, double origin,
                                          double from, double to) {
  // The trace holds just the samples where the rate changed, so the window's edges have to be
  // filled in. With 60 from x = -2, 80 from x = 3 and a window of 0 to 10, the points are (0, 60),
  // (3, 80) and (10, 80). The changes must be in ascending order, as drive records them, for the
  // early break to be right.
  const double fs = trace.fs;
  std::vector<chart::Point> points;
  // Until a first change is met the rate counts as 0, which rate_point draws as a gap.
  double rate = 0;
  for (const Change &change : trace.changes) {
    const double x = (static_cast<double>(change.sample) - origin) / fs;
    // A change at or before the left edge adds no point. It just updates the rate that will hold
    // when the window opens.
    if (x <= from) {
      rate = change.rate;
      continue;
    }
    if (x > to) {
      break;
    }
    // The first change inside the window is preceded by a point at the left edge with the rate
    // carried in, or the curve would start late.
    if (points.empty()) {
      points.push_back(rate_point(from, rate));
    }
    points.push_back(rate_point(x, change.rate));
    rate = change.rate;
  }
  // Nothing changed inside the window, so the carried rate runs level from edge to edge.
  if (points.empty()) {
    points.push_back(rate_point(from, rate));
  }
  points.push_back(rate_point(to, rate));
  return points;
}

// One case of a loss: the returned rate from `from` to `to` seconds after
// `origin` (a sample), the gap shaded, the true rates and the tolerance.
void loss_panel(chart::Panel &p, const LossRow &r, double origin, double from,
                double to) {
  const Channel c = r.loss.channel;
  const double fs = r.trace.fs;
  // The return goes through mark_sample, as the marks given to the library do, so the shading ends
  // at the sample where the mark arrives. It comes out as 0 when the origin is that same sample,
  // as in loss_figure, and as seconds into the run when the origin is 0.
  const double back =
      (static_cast<double>(mark_sample(r.back, r.trace.fs)) - origin) / fs;
  const double gap = static_cast<double>(r.loss.gap) / kMicrosPerSecond;
  p.title = name(c) + " " + std::to_string(r.loss.before) + " → " +
            std::to_string(r.loss.after) + ", gap " + seconds(r.loss.gap) +
            " s";
  p.y_label = "per minute";
  p.height = 110;
  p.series.push_back(
      ranked(chart::Series::shaded("no marks", {{back - gap, back}}, "#f3e5ab"),
             kMarkRank));
  p.series.push_back(
      ranked(chart::Series::step(name(c) + " returned",
                                 returned_points(r.trace, origin, from, to),
                                 color_of(c)),
             kShownRank));
  // The old rate is drawn only if the gap begins inside the window. Its start is clipped to the
  // left edge, so the line does not begin outside the panel.
  if (back - gap > from) {
    p.series.push_back(ranked(
        chart::Series::line(
            "true rate",
            {{std::max(from, back - gap - kBeforeLossSeconds), r.loss.before},
             {back - gap, r.loss.before}},
            kTrue),
        kTruthRank));
  }
  p.series.push_back(ranked(
      chart::Series::line("true rate",
                          {{back, r.loss.after}, {to, r.loss.after}}, kTrue),
      kTruthRank));
  // The larger of the two tolerances applies: the per-minute one at low rates, the percentage at
  // high ones. The band is set around the rate after the gap and drawn from the return onwards.
  const double tolerance = std::max<double>(
      kTolerancePerMinute, r.loss.after * kTolerancePercent / 100.0);
  for (const double sign : {-1.0, 1.0}) {
    p.series.push_back(criterion_line(tolerance_text(),
                                      r.loss.after + sign * tolerance, back, to,
                                      "#16a085"));
  }
  shown_on_top(p);
}

} // namespace

std::string loss_figure(const std::vector<LossRow> &rows,
                        const chart::Provenance &provenance) {
  // Far enough back that every shorter gap and the old rate before it
  // are seen.
  constexpr double kAfter = 30;
  // One left edge serves all panels, 15 seconds before the start of the longest gap drawn and at
  // least 20 before the return. A gap of 12 seconds moves it to -27, while one of 5 or less leaves
  // it at -20. Gaps beyond the longest interval are passed over, since long_loss_figure draws
  // those.
  double before = -20;
  for (const LossRow &r : rows) {
    if (!r.loss.beyond_longest) {
      before = std::min(
          before, -static_cast<double>(r.loss.gap) / kMicrosPerSecond - 15);
    }
  }
  chart::Figure f = figure_of(
      "Loss and return of signal: the rate returned", chart::XAxis::numeric,
      "seconds from the first mark after the gap", provenance);
  f.x_min = before;
  f.x_max = kAfter;
  for (const LossRow &r : rows) {
    if (!r.loss.beyond_longest) {
      loss_panel(f.panels.emplace_back(), r,
                 static_cast<double>(mark_sample(r.back, r.trace.fs)), before,
                 kAfter);
    }
  }
  return chart::render(f);
}

// Takes the rows that loss_figure skips, so the two figures together cover each loss once. The
// origin is 0, which makes x the time since the start of the run.
std::string long_loss_figure(const std::vector<LossRow> &rows,
                             const chart::Provenance &provenance) {
  chart::Figure f = figure_of(
      "Loss and return of signal, the longer gaps: the rate returned over "
      "the whole run",
      chart::XAxis::time, "", provenance);
  for (const LossRow &r : rows) {
    if (r.loss.beyond_longest) {
      // Each panel ends kAfterLossSeconds after the last change of the returned rate, so its width
      // depends on the row. A run without a change counts from 0 and still gets a panel of that
      // length.
      const double end =
          static_cast<double>(
              r.trace.changes.empty() ? 0 : r.trace.changes.back().sample) /
              r.trace.fs +
          kAfterLossSeconds;
      loss_panel(f.panels.emplace_back(), r, 0, 0, end);
    }
  }
  return chart::render(f);
}

std::string recordings_figure(const std::vector<RecordingRow> &rows,
                              const chart::Provenance &provenance) {
  chart::Figure f = figure_of("Real recordings: shown against the reference",
                              chart::XAxis::time, "", provenance);
  for (const RecordingRow &r : rows) {
    chart::Panel &p = f.panels.emplace_back();
    const Channel c = r.recording.channel;
    p.title = name(c);
    p.subtitle = text::shown_path(r.recording.path);
    p.y_label = "per minute";
    p.height = 140;
    std::vector<chart::Point> reference;
    // One reference value per second, placed by its index just as the display is, so the two line
    // up without shifting. A reference of 0 leaves a gap.
    for (size_t k = 0; k < r.reference.size(); ++k) {
      reference.push_back(rate_point(static_cast<double>(k), r.reference[k]));
    }
    // The last display entry is at size - 1, so this upper bound drops none.
    const auto seconds_shown = static_cast<double>(r.display.size());
    p.series.push_back(chart::Series::step(
        name(c) + " shown", display_points(r.display, 0, 0, seconds_shown),
        color_of(c)));
    // Thin and over the display, so that both are seen where they agree.
    chart::Series line = chart::Series::line(
        "reference: 60 × intervals ÷ their span", reference, "#111");
    line.stroke_width = 0.8;
    // shown_on_top is left out here, so the reference stays above the display in the order added.
    p.series.push_back(ranked(std::move(line), kTruthRank));
  }
  return chart::render(f);
}

std::string tachycardia_figure(const std::vector<AlarmRow> &rows,
                               const chart::Provenance &provenance) {
  constexpr double kBefore = -5;
  constexpr double kAfter = 10;
  // Each limit its own colour and dash, so that they are told apart.
  constexpr std::array<const char *, 2> kLimitColors = {"#d35400", "#8e44ad"};
  // Indexed together with the colours by the position of a limit in kAlarmLimits. A further limit
  // needs a further entry in both arrays, or the loop below would read past their end.
  constexpr std::array<const char *, 2> kLimitDashes = {"8 4", "2 3"};
  chart::Figure f = figure_of(
      "Time to alarm for tachycardia: the rate returned", chart::XAxis::numeric,
      "seconds from the tachycardia's first beat", provenance);
  f.x_min = kBefore;
  f.x_max = kAfter;
  for (const AlarmRow &r : rows) {
    chart::Panel &p = f.panels.emplace_back();
    // Just the first run is drawn, so each row needs at least one.
    const AlarmRun &run = r.runs.front();
    p.title = name(r.channel) + " " + r.tachycardia.name + ": " +
              std::to_string(kNormalRate) + " → " +
              std::to_string(r.tachycardia.rate);
    p.y_label = "per minute";
    p.height = 110;
    const double origin =
        static_cast<double>(mark_sample(run.first_beat, run.trace.fs));
    // Two points share x = 0, which makes the line rise vertically at the first beat of the
    // tachycardia. As a line series it would otherwise slope between the two rates.
    p.series.push_back(
        ranked(chart::Series::line("true rate",
                                   {{kBefore, kNormalRate},
                                    {0, kNormalRate},
                                    {0, r.tachycardia.rate},
                                    {kAfter, r.tachycardia.rate}},
                                   kTrue),
               kTruthRank));
    for (size_t i = 0; i < kAlarmLimits.size(); ++i) {
      chart::Series limit =
          criterion_line("limit " + std::to_string(kAlarmLimits[i]),
                         kAlarmLimits[i], kBefore, kAfter, kLimitColors[i]);
      limit.dash_pattern = kLimitDashes[i];
      p.series.push_back(std::move(limit));
    }
    p.series.push_back(
        ranked(channel_step(r.channel, returned_points(run.trace, origin,
                                                       kBefore, kAfter)),
               kShownRank));
    // channel_step labelled the series with the channel alone. back() is that series only until
    // something else is added or the order changes.
    p.series.back().label = name(r.channel) + " returned";
    shown_on_top(p);
  }
  return chart::render(f);
}

} // namespace disclose
