// SPDX-License-Identifier: MIT
// Irregular rhythm: the test waveforms A1 to A4 as repeating beat-interval
// patterns, the rate shown kShownAt s after the start and its range over
// the following kWatchedFor s; then the same once per seeded run with
// every beat moved by up to kMarkShift either way.  Two extra rows show
// what a detector that counts only one morphology would hand the library.
//
// What it does not do: it sums nothing over the runs; the report gives
// their median and range (runs.h).
#ifndef PHYSIORATE_DISCLOSE_IRREGULAR_H
#define PHYSIORATE_DISCLOSE_IRREGULAR_H

#include <cstdint>
#include <vector>

#include "disclose/monitor.h"

namespace disclose {

struct Pattern {
  const char *name;
  const char *what;
  std::vector<Micros> intervals;
};

// A1 to A4, then A1 and A2 with only one morphology counted.
const std::vector<Pattern> &irregular_patterns();

// The mean rate of a pattern, counting every beat: 60 × the number of
// intervals ÷ their span, per minute.
double mean_rate(const Pattern &pattern);

constexpr int kShownAt = 20;    // seconds after the start
constexpr int kWatchedFor = 40; // seconds after that
constexpr Micros kMarkShift = 20000;

struct RateSpan {
  int lowest;
  int highest;
};

// What the display shows for one run of a pattern.
struct Watched {
  int shown = 0;        // at kShownAt
  RateSpan following{}; // over the next kWatchedFor seconds
};

struct IrregularRow {
  const Pattern *pattern = nullptr;
  Watched unshifted;
  std::vector<Watched> shifted; // one per seeded run
  Trace example;                // unshifted
};

// Run r draws the shifts of every pattern in turn, from seeds[r].
std::vector<IrregularRow> irregular(Channel channel,
                                    const std::vector<uint64_t> &seeds);

} // namespace disclose

#endif
