// SPDX-License-Identifier: MIT
// Accuracy over the range (accuracy.h): the steady rhythms, their settled
// displays over the phases and over the seeded runs.
#include "disclose/accuracy.h"

#include <algorithm>
#include <cstdlib>

namespace disclose {
namespace {

// Measures how far the settled display strays from the true rate, for each rate in a range. A
// rhythm is built to last through a settling time and a watching time, run through the channel,
// and reduced to the lowest and highest value shown while watched. Those pairs are merged over
// phases and over seeded runs, and worst_error() later reads the merged rows. Rhythm and display
// must be given the same rate and first beat, as both derive their times from them.
Micros settle_time(int rate, Micros first) {
  return first + kSettleIntervals * interval_of(rate);
}

Micros end_time(int rate, Micros first) {
  return settle_time(rate, first) +
         std::max(kWatchAtLeast, kWatchIntervals * interval_of(rate));
}

int whole_seconds(Micros t) { return static_cast<int>(t / kMicrosPerSecond); }

void widen(Settled &range, const Settled &by) {
  range.lowest = std::min(range.lowest, by.lowest);
  range.highest = std::max(range.highest, by.highest);
}

// The larger miss at either end: 58 to 61 against a rate of 60 gives 2.
int distance(const Settled &s, int rate) {
  return std::max(std::abs(s.lowest - rate), std::abs(s.highest - rate));
}

// A steady rhythm at `rate` from `first`, long enough to settle and to be
// watched.
Beats steady_rhythm(int rate, Micros first = kFirstBeat) {
  return steady(interval_of(rate), first, end_time(rate, first));
}

// The rates shown once settled for a steady rhythm at `rate` whose first
// beat is at `first`.
Settled settled_display(Channel channel, const Beats &beats, int rate,
                        Micros first = kFirstBeat) {
  const int from = whole_seconds(settle_time(rate, first)) + 1;
  const int to = whole_seconds(end_time(rate, first));
  const Trace trace = drive_beats(channel, beats, to);
  const auto begin = trace.display.begin() + from;
  const auto end = trace.display.begin() + to + 1;
  return {*std::min_element(begin, end), *std::max_element(begin, end)};
}

} // namespace

Accuracy accuracy(Channel channel, int lowest, int highest,
                  const std::vector<uint64_t> &seeds) {
  Accuracy result;
  result.channel = channel;
  for (int rate = lowest; rate <= highest; ++rate) {
    AccuracyRow row;
    row.rate = rate;
    for (int phase = 0; phase < kPhases; ++phase) {
      const Micros first = kFirstBeat + phase * kPhaseStep;
      const Settled s =
          settled_display(channel, steady_rhythm(rate, first), rate, first);
      // The first phase replaces the initial zeros, which would otherwise remain as the lowest
      // value.
      if (phase == 0) {
        row.quantised = s;
      }
      widen(row.quantised, s);
      // Counts only when both extremes equal the rate, so one deviating second rules the phase
      // out.
      row.exact_phases += s.lowest == rate && s.highest == rate ? 1 : 0;
    }
    result.rows.push_back(row);
  }
  // Each run draws the jitter of every rate in turn, from the lowest.
  for (size_t r = 0; r < seeds.size(); ++r) {
    // One generator serves all rates of a run, so changing `lowest` changes the jitter that later
    // rates receive.
    Rng rng(seeds[r]);
    int worst = 0;
    int worst_moderate = 0;
    for (AccuracyRow &row : result.rows) {
      const Settled s = settled_display(
          channel, jittered(steady_rhythm(row.rate), kAccuracyJitter, rng),
          row.rate);
      // As with the phases, the first run overwrites the zeros; without seeds they stay, so the
      // jittered figures need at least one.
      if (r == 0) {
        row.jittered = s;
      }
      widen(row.jittered, s);
      worst = std::max(worst, distance(s, row.rate));
      if (row.rate <= kModerateRate) {
        worst_moderate = std::max(worst_moderate, distance(s, row.rate));
      }
    }
    result.jittered_worst.push_back(worst);
    result.jittered_worst_moderate.push_back(worst_moderate);
  }
  return result;
}

int worst_error(const Accuracy &accuracy, bool jittered, int up_to) {
  int worst = 0;
  for (const AccuracyRow &row : accuracy.rows) {
    // `up_to` itself is included, and the result is 0 when no row qualifies.
    if (row.rate <= up_to) {
      worst = std::max(
          worst, distance(jittered ? row.jittered : row.quantised, row.rate));
    }
  }
  return worst;
}

} // namespace disclose
