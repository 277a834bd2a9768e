// The table, the CSV and the chart.
#include "outputs.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace replay {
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

std::string xml_escaped(const std::string &text) {
  std::string out;
  for (const char ch : text) {
    switch (ch) {
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '&':
      out += "&amp;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += ch;
    }
  }
  return out;
}

} // namespace

void print_table(std::ostream &out, const Session &session,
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
  for (const Channel c : kChannels) {
    const std::optional<ChannelReplay> &r = replay[c];
    if (r && r->merged != 0) {
      out << info(c).name << ": " << r->merged
          << " trigger marks merged with the one before them on resampling\n";
    }
  }
  bool heading = false;
  auto line = [&](const std::string &text) {
    if (!heading) {
      out << "settling (within 5% of the new rate for 5 s):\n";
      heading = true;
    }
    out << "  " << text << "\n";
  };
  for (const Step &step : session.steps) {
    const std::optional<double> t = settle_time(replay, step);
    line(std::string(info(step.channel).name) + " " + step.what + " at " +
         seconds_text(step.seconds) + ": " +
         (t ? "settled after " + seconds_text(*t) : "not settled"));
  }
  for (const Channel c : kChannels) {
    const std::optional<ChannelReplay> &r = replay[c];
    if (!r) {
      continue;
    }
    for (const double at : r->resets) {
      if (at == 0) {
        continue;
      }
      const std::optional<double> t = first_rate_after(replay, c, at);
      line(std::string(info(c).name) + " reset at " + seconds_text(at) + ": " +
           (t ? "first rate after " + seconds_text(*t) : "no rate after it"));
    }
  }
  out << replay.calls << " front-end calls; a rate is stale after "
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

std::string svg(const Replay &replay) {
  constexpr double kWidth = 1000, kLeft = 60, kRight = 20, kTop = 40;
  constexpr double kPanel = 180, kGap = 40;
  const double seconds = std::max(1.0, static_cast<double>(replay.rows.size()));
  const double plot_width = kWidth - kLeft - kRight;
  auto x = [&](double t) { return kLeft + t / seconds * plot_width; };

  std::vector<Channel> shown;
  for (const Channel c : kChannels) {
    if (replay[c]) {
      shown.push_back(c);
    }
  }
  const double height =
      kTop + static_cast<double>(shown.size()) * (kPanel + kGap);
  std::ostringstream out;
  out << std::fixed << std::setprecision(1);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth
      << "\" height=\"" << height << "\" viewBox=\"0 0 " << kWidth << ' '
      << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<title>physiorate-replay: rates as displayed</title>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"15\">Rates as "
      << "displayed (per minute); grey: stale, no trigger mark for more than "
      << replay.stale_after << " s; red dashes: resets</text>\n";
  for (size_t p = 0; p < shown.size(); ++p) {
    const Channel c = shown[p];
    const size_t i = static_cast<size_t>(c);
    const ChannelReplay &r = *replay[c];
    const double top = kTop + static_cast<double>(p) * (kPanel + kGap) + 10;
    const double bottom = top + kPanel;
    int32_t highest = 0;
    for (const Row &row : replay.rows) {
      highest = std::max(highest, row.rate[i].value_or(0));
    }
    const double scale_top = std::max(20.0, std::ceil(highest * 1.2 / 20) * 20);
    auto y = [&](double rate) { return bottom - rate / scale_top * kPanel; };

    out << "<g class=\"panel\" id=\"" << info(c).name << "\">\n";
    // Stale stretches.
    for (size_t k = 0; k < replay.rows.size();) {
      if (!replay.rows[k].stale[i]) {
        ++k;
        continue;
      }
      size_t end = k;
      while (end < replay.rows.size() && replay.rows[end].stale[i]) {
        ++end;
      }
      out << "<rect class=\"stale\" x=\"" << x(static_cast<double>(k))
          << "\" y=\"" << top << "\" width=\""
          << x(static_cast<double>(end)) - x(static_cast<double>(k))
          << "\" height=\"" << kPanel << "\" fill=\"#d0d0d0\"/>\n";
      k = end;
    }
    // Frame, axis labels.
    out << "<rect x=\"" << kLeft << "\" y=\"" << top << "\" width=\""
        << plot_width << "\" height=\"" << kPanel
        << "\" fill=\"none\" stroke=\"#444\"/>\n"
        << "<text x=\"8\" y=\"" << top + 14 << "\" font-weight=\"bold\">"
        << info(c).name << "</text>\n"
        << "<text x=\"" << kLeft + 6 << "\" y=\"" << top + 14
        << "\" fill=\"#666\">" << xml_escaped(r.source) << "</text>\n";
    for (int k = 0; k <= 2; ++k) {
      const double rate = scale_top * k / 2;
      out << "<text x=\"" << kLeft - 6 << "\" y=\"" << y(rate) + 4
          << "\" text-anchor=\"end\">" << static_cast<int>(rate) << "</text>\n";
    }
    const double step = seconds > 600 ? 300 : seconds > 120 ? 60 : 10;
    for (double t = 0; t <= seconds; t += step) {
      out << "<text x=\"" << x(t) << "\" y=\"" << bottom + 14
          << "\" text-anchor=\"middle\">" << static_cast<int>(t)
          << " s</text>\n";
    }
    // Trigger marks as ticks along the bottom, resets as dashed lines.
    out << "<path class=\"marks\" stroke=\"#1f77b4\" stroke-width=\"0.6\" d=\"";
    for (const double t : r.marks) {
      out << 'M' << x(t) << ' ' << bottom << "v-6";
    }
    out << "\"/>\n";
    for (const double t : r.resets) {
      out << "<line class=\"reset\" x1=\"" << x(t) << "\" x2=\"" << x(t)
          << "\" y1=\"" << top << "\" y2=\"" << bottom
          << "\" stroke=\"#d62728\" stroke-dasharray=\"4 3\"/>\n";
    }
    // The displayed rate; no line where there is no rate.
    bool open = false;
    for (size_t k = 0; k < replay.rows.size(); ++k) {
      const int32_t rate = replay.rows[k].rate[i].value_or(0);
      if (rate == 0) {
        if (open) {
          out << "\"/>\n";
          open = false;
        }
        continue;
      }
      if (!open) {
        out << "<polyline class=\"rate\" fill=\"none\" stroke=\"#111\" "
               "stroke-width=\"1.5\" points=\"";
        open = true;
      }
      out << x(static_cast<double>(k + 1)) << ',' << y(rate) << ' ';
    }
    if (open) {
      out << "\"/>\n";
    }
    out << "</g>\n";
  }
  out << "</svg>\n";
  return out.str();
}

} // namespace replay
