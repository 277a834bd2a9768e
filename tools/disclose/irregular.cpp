// SPDX-License-Identifier: MIT
#include "disclose/irregular.h"

#include <algorithm>

namespace disclose {
namespace {

constexpr Micros ms(int64_t milliseconds) { return milliseconds * 1000; }

void widen(Range &range, int value) {
  range.lowest = std::min(range.lowest, value);
  range.highest = std::max(range.highest, value);
}

} // namespace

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

Beats pattern_rhythm(const Pattern &pattern) {
  return repeating(pattern.intervals, kFirstBeat,
                   (kShownAt + kWatchedFor + 1) * kMicrosPerSecond);
}

IrregularRow watch(Channel channel, const Beats &beats) {
  IrregularRow row{};
  row.example = run(channel, beats, kShownAt + kWatchedFor);
  const std::vector<int32_t> &d = row.example.display;
  row.shown = d[kShownAt];
  row.following = {d[kShownAt + 1], d[kShownAt + 1]};
  for (int k = kShownAt + 1; k <= kShownAt + kWatchedFor; ++k) {
    widen(row.following, d[static_cast<size_t>(k)]);
  }
  return row;
}

std::vector<IrregularRow> irregular(Channel channel, uint64_t seed) {
  std::vector<IrregularRow> rows;
  Rng rng(seed);
  for (const Pattern &pattern : irregular_patterns()) {
    const Beats beats = pattern_rhythm(pattern);
    IrregularRow row = watch(channel, beats);
    row.pattern = &pattern;
    row.shown_shifted = {row.shown, row.shown};
    row.following_shifted = row.following;
    for (int i = 0; i < kShiftedRuns; ++i) {
      const IrregularRow shifted =
          watch(channel, jittered(beats, kMarkShift, rng));
      widen(row.shown_shifted, shifted.shown);
      widen(row.following_shifted, shifted.following.lowest);
      widen(row.following_shifted, shifted.following.highest);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

} // namespace disclose
