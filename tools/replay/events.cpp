// SPDX-License-Identifier: MIT
// The event log's lines.
#include "replay/events.h"

#include <array>
#include <charconv>

namespace replay {

using common::info;

EventLog::EventLog(std::ostream &out) : out_(out) {
  out_ << "time_s,channel,sample,interval,verdict,rate\n";
}

// Every channel's rate divides 1000, so three decimals give a sample's
// time exactly; written from integers, so no rounding enters.
void EventLog::add(const Event &event) {
  const unsigned fs = info(event.channel).samples_per_second;
  const uint64_t millis = event.sample % fs * (1000 / fs);
  std::array<char, 4> fraction{'0', '0', '0', '\0'};
  std::to_chars(fraction.data() + (millis < 10    ? 2
                                   : millis < 100 ? 1
                                                  : 0),
                fraction.data() + 3, millis);
  out_ << event.sample / fs << '.' << fraction.data() << ','
       << info(event.channel).name << ',' << event.sample << ',';
  if (event.interval) {
    out_ << *event.interval;
  }
  out_ << ',' << event.verdict << ',' << event.rate << '\n';
}

} // namespace replay
