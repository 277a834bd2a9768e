// SPDX-License-Identifier: MIT
// Irregular rhythm (irregular.h): the patterns, their rhythms and what the
// display shows of them, unshifted and shifted per seeded run.
#include "disclose/irregular.h"

#include <algorithm>

namespace disclose {
namespace {

constexpr Micros ms(int64_t milliseconds) { return milliseconds * 1000; }

// The range must already hold a real value, since a span of zeros would keep its lowest at 0.
void widen(RateSpan &range, int value) {
  range.lowest = std::min(range.lowest, value);
  range.highest = std::max(range.highest, value);
}

} // namespace

// Static storage matters: the rows from irregular() keep pointers into this list. Its order is
// also the order of the rows and of the random draws.
const std::vector<Pattern> &irregular_patterns() {
  // Measured from the published test waveforms, to about 20 ms.
  static const std::vector<Pattern> patterns = {
      {"A1", "ventricular bigeminy", {ms(555), ms(940)}},
      {"A2",
       "slow alternating ventricular bigeminy",
       {ms(1229), ms(572), ms(1408), ms(786)}},
      {"A3",
       "rapid alternating ventricular bigeminy",
       {ms(386), ms(659), ms(420), ms(532)}},
      {"A4", "bidirectional systoles", {ms(583), ms(390), ms(1022)}},
      {"A1, one morphology",
       "only the normal beats of A1 counted",
       {ms(555 + 940)}},
      {"A2, one morphology",
       "only the normal beats of A2 counted",
       {ms(1229 + 572), ms(1408 + 786)}},
  };
  return patterns;
}

// For A1 this is 2 × 60 ÷ 1.495, about 80.3 per minute. Its one-morphology row has one interval of
// the same span and gives half, about 40.1. An empty pattern would divide 0 by 0.
double mean_rate(const Pattern &pattern) {
  Micros span = 0;
  for (const Micros t : pattern.intervals) {
    span += t;
  }
  return static_cast<double>(kMicrosPerMinute) *
         static_cast<double>(pattern.intervals.size()) /
         static_cast<double>(span);
}

namespace {

Beats pattern_rhythm(const Pattern &pattern) {
  return repeating(pattern.intervals, kFirstBeat,
                   (kShownAt + kWatchedFor + 1) * kMicrosPerSecond);
}

// Reads display entries 20 to 60, so the trace must hold at least 61 of them.
Watched watch(const Trace &trace) {
  const std::vector<int32_t> &d = trace.display;
  Watched w;
  w.shown = d[kShownAt];
  // Seeded from the first watched second so that widen compares against a rate that was shown.
  w.following = {d[kShownAt + 1], d[kShownAt + 1]};
  for (int k = kShownAt + 1; k <= kShownAt + kWatchedFor; ++k) {
    widen(w.following, d[static_cast<size_t>(k)]);
  }
  return w;
}

} // namespace

std::vector<IrregularRow> irregular(Channel channel,
                                    const std::vector<uint64_t> &seeds) {
  const std::vector<Pattern> &patterns = irregular_patterns();
  std::vector<IrregularRow> rows(patterns.size());
  std::vector<Beats> rhythms;
  for (size_t i = 0; i < patterns.size(); ++i) {
    rhythms.push_back(pattern_rhythm(patterns[i]));
    rows[i].pattern = &patterns[i];
    rows[i].example = drive_beats(channel, rhythms[i], kShownAt + kWatchedFor);
    rows[i].unshifted = watch(rows[i].example);
  }
  for (const uint64_t seed : seeds) {
    // One generator per seed serves all patterns in turn, so inserting or reordering patterns
    // changes the shifts of those after it.
    Rng rng(seed);
    for (size_t i = 0; i < patterns.size(); ++i) {
      rows[i].shifted.push_back(
          watch(drive_beats(channel, jittered(rhythms[i], kMarkShift, rng),
                            kShownAt + kWatchedFor)));
    }
  }
  return rows;
}

} // namespace disclose
