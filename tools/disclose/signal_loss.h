// SPDX-License-Identifier: MIT
// Loss and return of signal: a steady rhythm, no marks for a while, then
// marks again at another rate.  The display holds its last rate through
// the gap (the library never times a rate out; marking it stale is the
// host's), and a gap longer than the longest interval a count hands over
// is rejected as that interval rather than shown as a short one.
#ifndef PHYSIORATE_DISCLOSE_SIGNAL_LOSS_H
#define PHYSIORATE_DISCLOSE_SIGNAL_LOSS_H

#include <optional>
#include <vector>

#include "disclose/host.h"

namespace disclose {

struct LossCase {
  Channel channel;
  int before; // rate per minute
  int after;
  Micros gap; // from the last beat before to the first beat after
};

struct LossRow {
  LossCase loss{};
  int held_lowest = 0; // the display over the gap
  int held_highest = 0;
  int64_t gap_samples = 0; // the gap as counted, before it is handed over
  std::optional<int> marks_to_new_rate;   // marks after the gap, first one 1
  std::optional<Micros> time_to_new_rate; // from the first mark after it
  int new_rate = 0;
};

const std::vector<LossCase> &loss_cases();

LossRow signal_loss(const LossCase &loss);

} // namespace disclose

#endif
