// SPDX-License-Identifier: MIT
// The per-interval event log: one CSV line for every trigger mark, reset
// and handed interval of every channel, written as the replay runs, with
// the verdict the channel's estimator gave and the rate shown after it.
//
//   time_s,channel,sample,interval,verdict,rate
//   4.000,HR,1999,500,accepted,60
//
// time_s is the sample's time in the channel's stream, sample its index
// there, interval the samples since the mark or reset before it (empty for
// resets and arming marks).  The verdicts are reset, arming (the first mark
// after a reset, which only arms the channel), long_gap_held (a gap of
// 65535 samples or more, handed over as 65535 and thrown out, so the rate
// is held), and the estimator's own: accepted, warm_up, out_of_range,
// median_gate_below, median_gate_above, inconsistent_slow,
// inconsistent_fast, implausible_average, zero_in_window and no_window.
#ifndef PHYSIORATE_REPLAY_EVENTS_H
#define PHYSIORATE_REPLAY_EVENTS_H

#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

#include "replay/session.h"

namespace replay {

struct Event {
  Channel channel;
  uint64_t sample;
  std::optional<uint16_t> interval;
  std::string_view verdict;
  int32_t rate;
};

class EventLog {
public:
  // Writes the heading line.
  explicit EventLog(std::ostream &out);
  void add(const Event &event);

private:
  std::ostream &out_;
};

} // namespace replay

#endif
