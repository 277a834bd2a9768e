// SPDX-License-Identifier: MIT
// Accuracy over the range: every whole rate of a channel's range as a
// steady rhythm, and the rates the display settles to.  With marks on the
// nearest following sample only, the rhythm is run at each of kPhases
// phases of the once-a-second display against the beats (its first beat
// kFirstBeat + p / kPhases s after the reset); with the beat times
// jittered as well, at the first phase once per seeded run.
//
// What it does not do: it judges nothing; the report counts and words
// the rows.
#ifndef PHYSIORATE_DISCLOSE_ACCURACY_H
#define PHYSIORATE_DISCLOSE_ACCURACY_H

#include <cstdint>
#include <limits>
#include <vector>

#include "disclose/monitor.h"

namespace disclose {

// The jitter of the marks: up to this far either way of the true beat.
constexpr Micros kAccuracyJitter = 5000;

// Settled: after warm-up and the longest window have passed twice over;
// then watched for a number of intervals or a time, whichever is longer.
constexpr int kSettleIntervals = 40;
constexpr int kWatchIntervals = 20;
constexpr Micros kWatchAtLeast = 30 * kMicrosPerSecond;

struct Settled {
  int lowest;
  int highest;
};

struct AccuracyRow {
  int rate = 0;
  Settled quantised{};  // over every phase
  int exact_phases = 0; // phases whose settled display is always the rate
  Settled jittered{};   // over every run
};

struct Accuracy {
  Channel channel{};
  std::vector<AccuracyRow> rows;
  // Per run: the largest distance of a jittered display from the true
  // rate, over all rates and over the rates up to kModerateRate.
  std::vector<int64_t> jittered_worst;
  std::vector<int64_t> jittered_worst_moderate;
};

// Below the rates where a jitter of 5 ms is a large part of the interval.
constexpr int kModerateRate = 200;

Accuracy accuracy(Channel channel, int lowest, int highest,
                  const std::vector<uint64_t> &seeds);

// The largest distance of a settled display from the true rate, over the
// true rates up to `up_to`: with marks on samples over every phase, or
// jittered over every run.
int worst_error(const Accuracy &accuracy, bool jittered,
                int up_to = std::numeric_limits<int>::max());

} // namespace disclose

#endif
