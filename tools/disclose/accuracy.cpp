// SPDX-License-Identifier: MIT
#include "disclose/accuracy.h"

#include <algorithm>
#include <cstdlib>

namespace disclose {
namespace {

Micros settle_time(int rate) {
  return kFirstBeat + kSettleIntervals * interval_of(rate);
}

Micros end_time(int rate) {
  return settle_time(rate) +
         std::max(kWatchAtLeast, kWatchIntervals * interval_of(rate));
}

int whole_seconds(Micros t) { return static_cast<int>(t / kMicrosPerSecond); }

} // namespace

Beats steady_rhythm(int rate) {
  return steady(interval_of(rate), kFirstBeat, end_time(rate));
}

Settled settled_display(Channel channel, const Beats &beats, int rate) {
  const int from = whole_seconds(settle_time(rate)) + 1;
  const int to = whole_seconds(end_time(rate));
  const Trace trace = run(channel, beats, to);
  const auto first = trace.display.begin() + from;
  const auto last = trace.display.begin() + to + 1;
  return {*std::min_element(first, last), *std::max_element(first, last)};
}

Accuracy accuracy(Channel channel, int lowest, int highest, uint64_t seed) {
  Accuracy result{channel, {}};
  Rng rng(seed);
  for (int rate = lowest; rate <= highest; ++rate) {
    const Beats beats = steady_rhythm(rate);
    result.rows.push_back(
        {rate, settled_display(channel, beats, rate),
         settled_display(channel, jittered(beats, kAccuracyJitter, rng),
                         rate)});
  }
  return result;
}

int worst_error(const Accuracy &accuracy, bool jittered, int up_to) {
  int worst = 0;
  for (const AccuracyRow &row : accuracy.rows) {
    if (row.rate > up_to) {
      continue;
    }
    const Settled &s = jittered ? row.jittered : row.quantised;
    worst = std::max(
        {worst, std::abs(s.lowest - row.rate), std::abs(s.highest - row.rate)});
  }
  return worst;
}

} // namespace disclose
