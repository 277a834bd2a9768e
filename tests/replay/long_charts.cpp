// SPDX-License-Identifier: MIT
//
// Writes the replay chart of long synthetic sessions (1 h, 24 h, 7 days)
// into a folder, for the browser check of the chart and for looking at:
// three channels with slowly varying rates, a step up and back, a silent
// stretch that goes stale, a reset, and a breath stream that ends at four
// fifths of the session.  The rows are made directly, as the replay loop
// would record them, so that a week takes a second, not a replay of 900
// million samples.
//
// Usage: long_charts FOLDER
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "replay/outputs.h"
#include "replay/replay.h"

namespace {

using replay::Channel;

struct Shape {
  double base;  // per minute
  double swing; // per minute, over a third of the session
  double step;  // added over the middle tenth of the session
  double ends;  // share of the session the stream lasts
};

constexpr double kSilentFrom = 0.30; // of the session: no marks...
constexpr double kSilentTo = 0.32;   // ...until here
constexpr double kResetAt = 0.50;
constexpr double kRecovery = 5; // seconds without a rate after the reset
constexpr double kPi = 3.14159265358979323846;

double true_rate(const Shape &shape, double t, double length) {
  const double middle = t > 0.45 * length && t < 0.55 * length ? shape.step : 0;
  return shape.base + shape.swing * std::sin(6 * kPi * t / length) + middle;
}

bool silent(double t, double length) {
  return t >= kSilentFrom * length && t < kSilentTo * length;
}

replay::ChannelReplay marks_of(const Shape &shape, double length) {
  replay::ChannelReplay c;
  c.resets = {0, kResetAt * length};
  double t = 0.5;
  while (t < shape.ends * length) {
    if (!silent(t, length)) {
      c.marks.push_back(std::round(t * 100) / 100);
    }
    t += 60 / true_rate(shape, t, length);
  }
  return c;
}

void fill_rows(replay::Replay &r, size_t i, const Shape &shape, double length,
               double stale_after) {
  const double reset = kResetAt * length;
  for (replay::Row &row : r.rows) {
    const auto t = static_cast<double>(row.second);
    if (t > shape.ends * length) {
      continue; // the stream has ended: no rate
    }
    const bool recovering = t > reset && t <= reset + kRecovery;
    row.rate[i] = t <= 3 || recovering
                      ? 0
                      : static_cast<int32_t>(true_rate(shape, t, length));
    row.stale[i] = silent(t - stale_after, length) && silent(t, length);
  }
}

replay::Replay session(uint64_t seconds) {
  const std::vector<Shape> shapes = {
      {72, 8, 38, 1}, {74, 8, 36, 1}, {15, 3, 9, 0.8}};
  replay::Replay r;
  r.stale_after = 10;
  for (uint64_t s = 1; s <= seconds; ++s) {
    r.rows.push_back({s, {}, {}});
  }
  const auto length = static_cast<double>(seconds);
  for (size_t i = 0; i < shapes.size(); ++i) {
    r.channels[i] = marks_of(shapes[i], length);
    r.channels[i]->source = "synthetic, " + std::to_string(seconds) + " s";
    fill_rows(r, i, shapes[i], length, r.stale_after);
  }
  // A file name as hostile as a user's can be, which must reach the
  // browser as text: markup, a terminal escape, a malformed byte.
  r.channels[0]->source += " <b>&amp;\"'\x1b[2J\xff\xc3\xbc";
  return r;
}

} // namespace

int main(int argc, char **argv) {
  const std::span<char *> words(argv, static_cast<size_t>(argc));
  const std::vector<std::string> args(words.begin(), words.end());
  if (args.size() != 2) {
    std::cerr << "usage: long_charts FOLDER\n";
    return 2;
  }
  const std::string &folder = args[1];
  const std::vector<std::pair<std::string, uint64_t>> lengths = {
      {"1h", 3600}, {"24h", 86400}, {"7d", 7 * 86400}};
  for (const auto &[name, seconds] : lengths) {
    const std::string path = folder + "/" + name + ".svg";
    std::ofstream out(path, std::ios::binary);
    out << replay::svg(session(seconds),
                       {"long_charts", "long_charts " + folder});
    if (!out.flush()) {
      std::cerr << "long_charts: cannot write " << path << "\n";
      return 1;
    }
  }
  return 0;
}
