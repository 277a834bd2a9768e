// SPDX-License-Identifier: MIT
// Loss and return of signal: a steady rhythm, no marks for a while, then
// marks again at another rate.  The display holds its last rate through
// the gap (the library never times a rate out; marking it stale is the
// host's), and a gap longer than the longest interval a count hands over
// is rejected as that interval rather than shown as a short one.
//
// What it does not do: it words nothing; the report does.
#ifndef PHYSIORATE_DISCLOSE_SIGNAL_LOSS_H
#define PHYSIORATE_DISCLOSE_SIGNAL_LOSS_H

#include <optional>
#include <vector>

#include "disclose/monitor.h"

namespace disclose {

constexpr int kBeforeLossSeconds = 60; // the old rate, before the gap
constexpr int kAfterLossSeconds = 60;  // the new rate, after it

struct LossCase {
  Channel channel;
  int before; // rate per minute
  int after;
  Micros gap; // from the last beat before to the first beat after
  // The gap exceeds the longest interval: it is a wrapped count's modulus
  // (one more than the longest interval) plus one interval at `after`.
  bool beyond_longest;
};

struct LossRow {
  LossCase loss{};
  int held_lowest = 0; // the display over the gap
  int held_highest = 0;
  int64_t gap_samples = 0; // the gap as counted, before it is handed over
  // The first change of the returned rate after the gap: the mark it came
  // with (the mark that ends the gap is 1), the time from that mark, and
  // the rate.
  std::optional<int> marks_to_first_change;
  std::optional<Micros> time_to_first_change;
  int first_change = 0;
  // From the mark that ends the gap until the returned rate is within the
  // tolerance of the new rate, and exactly it, for the rest of the run.
  std::optional<Micros> time_to_tolerance;
  std::optional<Micros> time_to_exact;
  Trace trace;
  Micros back = 0; // the first beat after the gap
};

const std::vector<LossCase> &loss_cases();

// The modulus of a count that wrapped, in samples: one more than the
// longest interval handed over.
int64_t wrap_samples();

LossRow signal_loss(const LossCase &loss);

} // namespace disclose

#endif
