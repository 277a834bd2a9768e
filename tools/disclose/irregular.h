// SPDX-License-Identifier: MIT
// Irregular rhythm: the test waveforms A1 to A4 as repeating beat-interval
// patterns, the rate shown 20 s after the start and its range over the
// following 40 s; the same with every mark moved by up to 20 ms either way
// (seeded, several runs), giving the spread.  Two extra rows show what a
// detector that counts only one morphology would hand the library.
#ifndef PHYSIORATE_DISCLOSE_IRREGULAR_H
#define PHYSIORATE_DISCLOSE_IRREGULAR_H

#include <vector>

#include "disclose/host.h"

namespace disclose {

struct Pattern {
  const char *name;
  const char *what;
  std::vector<Micros> intervals;
};

// A1 to A4, then A1 and A2 with only one morphology counted.
const std::vector<Pattern> &irregular_patterns();

constexpr int kShownAt = 20;    // seconds after the start
constexpr int kWatchedFor = 40; // seconds after that
constexpr Micros kMarkShift = 20000;
constexpr int kShiftedRuns = 20;

struct Range {
  int lowest;
  int highest;
};

struct IrregularRow {
  const Pattern *pattern = nullptr;
  int shown = 0;         // at kShownAt
  Range following{};     // over the next kWatchedFor seconds
  Range shown_shifted{}; // the value at kShownAt over the shifted runs
  Range following_shifted{};
  Trace example; // unshifted
};

// What the display shows for `beats`: the value at kShownAt and the range
// after it.
IrregularRow watch(Channel channel, const Beats &beats);

Beats pattern_rhythm(const Pattern &pattern);

std::vector<IrregularRow> irregular(Channel channel, uint64_t seed);

} // namespace disclose

#endif
