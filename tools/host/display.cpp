// SPDX-License-Identifier: MIT
// The display of one channel (display.h): the reading point and the stale
// rule.
#include "host/display.h"

namespace host {

Display::Display(unsigned samples_per_second, double stale_after,
                 Reading reading)
    : fs_(samples_per_second), stale_after_(stale_after), reading_(reading),
      next_(reading == Reading::EndOfSecond ? samples_per_second : 1) {}

Shown Display::shown(int32_t held) const {
  // The second the row stands for: rows from 1 at the end of each second,
  // from 0 at the start of each.
  const uint64_t second = reading_ == Reading::EndOfSecond ? rows_ + 1 : rows_;
  const double last = static_cast<double>(last_event_) / fs_;
  return {held, static_cast<double>(second) - last > stale_after_};
}

} // namespace host
