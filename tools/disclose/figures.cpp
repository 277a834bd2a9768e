// SPDX-License-Identifier: MIT
#include "disclose/figures.h"

#include <algorithm>

namespace disclose {
namespace {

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

constexpr const char *kTrue = "#999";

std::string name(Channel c) { return common::info(c).name; }

// The once-a-second display as a step series, x shifted by `origin`
// seconds and kept from `from` to `to` (relative to the origin).
std::vector<chart::Point> display_points(const Trace &trace, double origin,
                                         double from, double to) {
  std::vector<chart::Point> points;
  for (size_t k = 0; k < trace.display.size(); ++k) {
    const double x = static_cast<double>(k) - origin;
    if (x >= from && x <= to) {
      points.push_back({x, trace.display[k]});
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

} // namespace

std::string accuracy_figure(const Accuracy &accuracy,
                            const chart::Provenance &provenance) {
  const Channel c = accuracy.channel;
  chart::Figure f =
      figure_of("Accuracy over the range: " + name(c), chart::XAxis::numeric,
                "true rate per minute", provenance);
  std::vector<chart::Point> truth;
  std::vector<chart::Point> low;
  std::vector<chart::Point> high;
  std::vector<chart::Point> jitter_low;
  std::vector<chart::Point> jitter_high;
  std::vector<chart::Point> err_low;
  std::vector<chart::Point> err_high;
  std::vector<chart::Point> jerr_low;
  std::vector<chart::Point> jerr_high;
  for (const AccuracyRow &r : accuracy.rows) {
    const double x = r.rate;
    truth.push_back({x, x});
    low.push_back({x, r.quantised.lowest});
    high.push_back({x, r.quantised.highest});
    jitter_low.push_back({x, r.jittered.lowest});
    jitter_high.push_back({x, r.jittered.highest});
    err_low.push_back({x, r.quantised.lowest - r.rate});
    err_high.push_back({x, r.quantised.highest - r.rate});
    jerr_low.push_back({x, r.jittered.lowest - r.rate});
    jerr_high.push_back({x, r.jittered.highest - r.rate});
  }
  chart::Panel &shown = f.panels.emplace_back();
  shown.title = "Shown once settled";
  shown.y_label = "per minute";
  shown.height = 260;
  shown.series.push_back(chart::Series::line("true rate", truth, kTrue));
  shown.series.push_back(
      chart::Series::dots("shown (marks on samples)", low, color_of(c)));
  shown.series.push_back(
      chart::Series::dots("shown (marks on samples)", high, color_of(c)));

  chart::Panel &error = f.panels.emplace_back();
  error.title = "Error: shown minus true, lowest and highest";
  error.y_label = "per minute";
  error.height = 200;
  // Room around the errors, so that no dot sits on the frame.
  double lowest_error = 0;
  double highest_error = 0;
  for (const auto *errors : {&err_low, &err_high, &jerr_low, &jerr_high}) {
    for (const chart::Point &point : *errors) {
      lowest_error = std::min(lowest_error, point.y.value_or(0));
      highest_error = std::max(highest_error, point.y.value_or(0));
    }
  }
  error.y_min = lowest_error - 1;
  error.y_max = highest_error + 1;
  const std::string jittered = "error, marks jittered by up to " +
                               std::to_string(kAccuracyJitter / 1000) + " ms";
  error.series.push_back(chart::Series::dots(jittered, jerr_low, kTrue));
  error.series.push_back(chart::Series::dots(jittered, jerr_high, kTrue));
  error.series.push_back(
      chart::Series::dots("error (marks on samples)", err_low, color_of(c)));
  error.series.push_back(
      chart::Series::dots("error (marks on samples)", err_high, color_of(c)));
  return chart::render(f);
}

std::string response_figure(const std::vector<StepResponse> &steps,
                            const chart::Provenance &provenance) {
  chart::Figure f =
      figure_of("Response to a change in rate (the change at a display "
                "update)",
                chart::XAxis::numeric, "seconds from the change", provenance);
  f.x_min = -10;
  f.x_max = 30;
  for (const StepResponse &s : steps) {
    chart::Panel &p = f.panels.emplace_back();
    p.title = name(s.channel) + " " + std::to_string(s.from) + " → " +
              std::to_string(s.to);
    p.y_label = "per minute";
    p.height = 120;
    const double origin =
        static_cast<double>(s.example_change) / kMicrosPerSecond;
    p.series.push_back(chart::Series::step(
        "true rate", {{-10, s.from}, {0, s.to}, {30, s.to}}, kTrue));
    p.series.push_back(chart::Series::step(
        name(s.channel) + " shown", display_points(s.example, origin, -10, 30),
        color_of(s.channel)));
    p.series.push_back(chart::Series::dashes("the change", {0}, "#555"));
    // Where the first two criteria lie, so that the table can be read off.
    for (const auto &[label, percent] :
         {std::pair{"37% of the step", 37}, std::pair{"63% of the step", 63}}) {
      const double level = s.from + (s.to - s.from) * percent / 100.0;
      p.series.push_back(
          chart::Series::line(label, {{0, level}, {30, level}},
                              percent == 37 ? "#d5b60a" : "#8e44ad"));
    }
  }
  return chart::render(f);
}

std::string irregular_figure(const std::vector<std::vector<IrregularRow>> &rows,
                             const std::vector<Channel> &channels,
                             const chart::Provenance &provenance) {
  chart::Figure f = figure_of("Irregular rhythm: the rate shown",
                              chart::XAxis::time, "", provenance);
  const size_t patterns = rows.empty() ? 0 : rows[0].size();
  for (size_t i = 0; i < patterns; ++i) {
    chart::Panel &p = f.panels.emplace_back();
    const Pattern &pattern = *rows[0][i].pattern;
    p.title = pattern.name;
    p.subtitle = pattern.what;
    p.y_label = "per minute";
    p.height = 110;
    p.series.push_back(
        chart::Series::dashes("shown at 20 s", {kShownAt}, "#555"));
    double cycle = 0;
    for (const Micros t : pattern.intervals) {
      cycle += static_cast<double>(t);
    }
    const double mean_rate = 60.0 * kMicrosPerSecond *
                             static_cast<double>(pattern.intervals.size()) /
                             cycle;
    p.series.push_back(chart::Series::line(
        "mean rate of every beat",
        {{0, mean_rate}, {kShownAt + kWatchedFor, mean_rate}}, kTrue));
    for (size_t c = 0; c < channels.size(); ++c) {
      p.series.push_back(chart::Series::step(
          name(channels[c]),
          display_points(rows[c][i].example, 0, 0, kShownAt + kWatchedFor),
          color_of(channels[c])));
    }
  }
  return chart::render(f);
}

std::string artefact_figure(const std::vector<std::vector<ArtefactRow>> &rows,
                            const std::vector<Channel> &channels,
                            const chart::Provenance &provenance) {
  chart::Figure f = figure_of("Artefacts: the rate shown (true rate 75)",
                              chart::XAxis::time, "", provenance);
  const size_t cases = rows.empty() ? 0 : rows[0].size();
  for (size_t i = 0; i < cases; ++i) {
    chart::Panel &p = f.panels.emplace_back();
    p.title = artefact_text(rows[0][i].artefact);
    p.y_label = "per minute";
    p.height = 90;
    p.series.push_back(chart::Series::shaded(
        "disturbed", {{kDisturbedFrom, kDisturbedUntil}}, "#f3e5ab"));
    p.series.push_back(chart::Series::line(
        "true rate", {{0, kArtefactRate}, {kArtefactRunSeconds, kArtefactRate}},
        kTrue));
    for (size_t c = 0; c < channels.size(); ++c) {
      p.series.push_back(chart::Series::step(
          name(channels[c]),
          display_points(rows[c][i].trace, 0, 0, kArtefactRunSeconds),
          color_of(channels[c])));
    }
  }
  return chart::render(f);
}

} // namespace disclose
