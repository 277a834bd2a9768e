// SPDX-License-Identifier: MIT
// The table, the CSV and the chart.
#include "replay/outputs.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "physiorate.h"
#include "replay/options.h"
#include "text/printable.h"
#include "text/shell_words.h"

namespace replay {

using common::info;
using common::kChannels;

namespace {

constexpr double kSettledWithin = 0.05; // of the new rate
constexpr uint64_t kSettledFor = 5;     // seconds in a row

std::string seconds_text(double seconds) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(1) << seconds << " s";
  return s.str();
}

// Seconds after `step` until the displayed rate lies within 5% of the new
// rate and stays there for five rows in a row.
std::optional<double> settle_time(const Replay &replay, const Step &step) {
  const size_t i = static_cast<size_t>(step.channel);
  uint64_t run = 0;
  for (const Row &row : replay.rows) {
    if (static_cast<double>(row.second) < step.seconds) {
      continue;
    }
    const double rate = row.rate[i].value_or(0);
    if (std::abs(rate - step.rate) <= kSettledWithin * step.rate) {
      if (++run == kSettledFor) {
        return static_cast<double>(row.second - kSettledFor + 1) - step.seconds;
      }
    } else {
      run = 0;
    }
  }
  return std::nullopt;
}

// Seconds from a reset at `at` to the first row with a rate after it.
std::optional<double> first_rate_after(const Replay &replay, Channel c,
                                       double at) {
  const size_t i = static_cast<size_t>(c);
  for (const Row &row : replay.rows) {
    if (static_cast<double>(row.second) > at && row.rate[i].value_or(0) != 0) {
      return static_cast<double>(row.second) - at;
    }
  }
  return std::nullopt;
}

// One line per replayed channel: its first rate, rejections and source.
void channel_lines(std::ostream &out, const Session &session,
                   const Replay &replay) {
  out << "channel  first rate            rejected intervals  source\n";
  for (const Channel c : kChannels) {
    const std::optional<ChannelReplay> &r = replay[c];
    if (!r) {
      continue;
    }
    std::ostringstream first;
    if (r->first_rate_at) {
      first << r->first_rate << "/min at " << seconds_text(*r->first_rate_at);
    } else {
      first << "none";
    }
    std::ostringstream rejected;
    rejected << r->rejected << " of " << r->intervals;
    out << std::left << std::setw(9) << info(c).name << std::setw(22)
        << first.str() << std::setw(20) << rejected.str() << session[c]->source
        << "\n";
  }
}

void merged_lines(std::ostream &out, const Replay &replay) {
  for (const Channel c : kChannels) {
    const std::optional<ChannelReplay> &r = replay[c];
    if (r && r->merged != 0) {
      out << info(c).name << ": " << r->merged
          << " trigger marks merged with the one before them on resampling\n";
    }
  }
}

// How long each step in rate took to settle, and each reset after the
// start to its first rate.
std::vector<std::string> settling(const Session &session,
                                  const Replay &replay) {
  std::vector<std::string> lines;
  for (const Step &step : session.steps) {
    const std::optional<double> t = settle_time(replay, step);
    lines.push_back(std::string(info(step.channel).name) + " " + step.what +
                    " at " + seconds_text(step.seconds) + ": " +
                    (t ? "settled after " + seconds_text(*t) : "not settled"));
  }
  for (const Channel c : kChannels) {
    const std::optional<ChannelReplay> &r = replay[c];
    for (const double at : r ? r->resets : std::vector<double>{}) {
      if (at == 0) {
        continue;
      }
      const std::optional<double> t = first_rate_after(replay, c, at);
      lines.push_back(
          std::string(info(c).name) + " reset at " + seconds_text(at) + ": " +
          (t ? "first rate after " + seconds_text(*t) : "no rate after it"));
    }
  }
  return lines;
}

// "1 reset", "2 resets".
std::string counted(uint64_t n, const std::string &noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The calls of each route the replay took, and what they were.
std::string calls_text(const Calls &calls) {
  std::vector<std::string> parts;
  if (const uint64_t n = calls.status_words + calls.front_end_resets; n != 0) {
    // A reset is one by argument or a status word with RESET_BIT.
    const uint64_t resets = calls.front_end_resets + calls.reset_words;
    parts.push_back(counted(n, "front-end call") + " (" +
                    counted(calls.status_words, "status word") + ", " +
                    counted(resets, "reset") +
                    (calls.reset_words != 0
                         ? ", " + std::to_string(calls.reset_words) +
                               " of them by RESET_BIT"
                         : std::string()) +
                    ")");
  }
  if (const uint64_t n = calls.intervals + calls.estimator_resets; n != 0) {
    parts.push_back(counted(n, "estimator call") + " (" +
                    counted(calls.intervals, "interval") + ", " +
                    counted(calls.estimator_resets, "reset") + ")");
  }
  std::string text;
  for (const std::string &part : parts) {
    text += (text.empty() ? "" : ", ") + part;
  }
  return text;
}

} // namespace

void print_table(std::ostream &out, const Session &session,
                 const Replay &replay) {
  channel_lines(out, session, replay);
  merged_lines(out, replay);
  const std::vector<std::string> lines = settling(session, replay);
  if (!lines.empty()) {
    out << "settling (within 5% of the new rate for 5 s):\n";
  }
  for (const std::string &line : lines) {
    out << "  " << line << "\n";
  }
  out << calls_text(replay.calls) << "; a rate is stale after "
      << replay.stale_after << " s without a trigger mark\n";
}

std::string csv(const Replay &replay) {
  std::ostringstream out;
  out << "time_s,hr,pr,rr,hr_stale,pr_stale,rr_stale\n";
  for (const Row &row : replay.rows) {
    out << row.second;
    for (size_t i = 0; i < 3; ++i) {
      out << ',';
      if (row.rate[i]) {
        out << *row.rate[i];
      }
    }
    for (size_t i = 0; i < 3; ++i) {
      out << ',';
      if (row.rate[i]) {
        out << (row.stale[i] ? 1 : 0);
      }
    }
    out << '\n';
  }
  return out.str();
}

namespace {

constexpr const char *kRateColor = "#111";
constexpr const char *kMarkColor = "#1f77b4";
constexpr const char *kResetColor = "#d62728";
constexpr const char *kStaleColor = "#d0d0d0";
constexpr const char *kSilenceColor = "#fbe2c0";

// Row s holds the rate at the end of second s; it is drawn across that
// second, [s - 1, s), so that a reset and the gap it opens line up, and the
// last row ends where the stream does.  No rate yet (0) and a stream that
// has ended (no value) draw nothing.
std::vector<chart::Point> held_rates(const std::vector<Row> &rows, size_t i) {
  std::vector<chart::Point> points;
  for (const Row &row : rows) {
    const double start = static_cast<double>(row.second) - 1;
    const int32_t rate = row.rate[i].value_or(0);
    points.push_back(
        {start, rate == 0 ? std::nullopt : std::optional<double>(rate)});
  }
  if (!rows.empty()) {
    points.push_back({static_cast<double>(rows.back().second), std::nullopt});
  }
  return points;
}

// Runs of rows whose rate is stale, only while the stream lasts.
std::vector<chart::Span> stale_spans(const std::vector<Row> &rows, size_t i) {
  std::vector<chart::Span> spans;
  bool open = false;
  for (const Row &row : rows) {
    const bool stale = row.rate[i].has_value() && row.stale[i];
    const auto second = static_cast<double>(row.second);
    if (stale && open) {
      spans.back().to = second;
    } else if (stale) {
      spans.push_back({second - 1, second});
    }
    open = stale;
  }
  return spans;
}

// Each stretch without trigger marks that lasts longer than the stale
// limit, whole: from the mark or reset before it (or the start of the
// stream) to the one after it, or to the end of the stream.  The stale
// shading covers only its part past the limit, a sliver when a dropout
// lasts just that long.
std::vector<chart::Span> silences(const ChannelReplay &r, Channel c,
                                  double stale_after) {
  std::vector<double> news = r.marks;
  news.insert(news.end(), r.resets.begin(), r.resets.end());
  news.push_back(0);
  std::ranges::sort(news);
  news.push_back(static_cast<double>(r.samples) /
                 static_cast<double>(info(c).samples_per_second));
  std::vector<chart::Span> spans;
  for (size_t k = 1; k < news.size(); ++k) {
    if (news[k] - news[k - 1] > stale_after) {
      spans.push_back({news[k - 1], news[k]});
    }
  }
  return spans;
}

chart::Series classed(chart::Series series, const char *css_class) {
  series.css_class = css_class;
  return series;
}

} // namespace

chart::Panel rate_panel(const Replay &replay, Channel c) {
  const size_t i = static_cast<size_t>(c);
  const ChannelReplay &r = *replay[c];
  chart::Panel panel;
  panel.title = info(c).name;
  panel.id = info(c).name;
  panel.subtitle = r.source;
  panel.y_label = "per minute";
  std::ostringstream silence;
  silence << "no trigger mark for more than " << replay.stale_after << " s";
  std::ostringstream stale;
  stale << "stale: shown more than " << replay.stale_after
        << " s after the last mark or reset";
  panel.series = {
      classed(chart::Series::step("rate as displayed, updated once a second",
                                  held_rates(replay.rows, i), kRateColor),
              "rate"),
      classed(chart::Series::ticks("trigger mark", r.marks, kMarkColor),
              "marks"),
      classed(chart::Series::dashes("reset", r.resets, kResetColor), "reset"),
      classed(chart::Series::shaded(silence.str(),
                                    silences(r, c, replay.stale_after),
                                    kSilenceColor),
              "silence"),
      classed(chart::Series::shaded(stale.str(), stale_spans(replay.rows, i),
                                    kStaleColor),
              "stale")};
  return panel;
}

std::string svg(const Replay &replay, const ChartInfo &about) {
  chart::Figure figure;
  figure.title = "Rates as displayed (per minute); no line before a channel's "
                 "first rate or after its stream ends";
  figure.x_axis = chart::XAxis::time;
  figure.x_max =
      static_cast<double>(replay.rows.empty() ? 1 : replay.rows.back().second);
  figure.provenance = {about.tool, about.command_line};
  for (const Channel c : kChannels) {
    if (replay[c]) {
      figure.panels.push_back(rate_panel(replay, c));
    }
  }
  return chart::render(figure);
}

ChartInfo chart_info(const std::vector<std::string> &args) {
  std::vector<std::string> words = {kProgram};
  words.insert(words.end(), args.begin(), args.end());
  return {std::string(kProgram) + " " + PHYSIORATE_VERSION_STRING,
          text::shell_command(words)};
}

} // namespace replay
