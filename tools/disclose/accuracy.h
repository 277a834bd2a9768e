// SPDX-License-Identifier: MIT
// Accuracy over the range: every whole rate of a channel's range as a
// steady rhythm, once with marks on the nearest following sample only and
// once with the beat times jittered as well, and the rates the display
// settles to.
#ifndef PHYSIORATE_DISCLOSE_ACCURACY_H
#define PHYSIORATE_DISCLOSE_ACCURACY_H

#include <limits>
#include <vector>

#include "disclose/host.h"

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
  int rate;
  Settled quantised;
  Settled jittered;
};

struct Accuracy {
  Channel channel;
  std::vector<AccuracyRow> rows;
};

// The rates shown once settled for a steady rhythm at `rate`.
Settled settled_display(Channel channel, const Beats &beats, int rate);

// A steady rhythm at `rate`, long enough to settle and to be watched.
Beats steady_rhythm(int rate);

Accuracy accuracy(Channel channel, int lowest, int highest, uint64_t seed);

// The largest distance of a settled display from the true rate, over the
// true rates up to `up_to`.
int worst_error(const Accuracy &accuracy, bool jittered,
                int up_to = std::numeric_limits<int>::max());

} // namespace disclose

#endif
