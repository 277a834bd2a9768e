// SPDX-License-Identifier: MIT
// The library's averaging method as a clinician reads it, taken from the
// estimators' public constants and static rules, and where a rule has no
// constant (the median gate, warm-up) measured through the exported
// functions.  Nothing here is a copy of a number.
//
// What it does not do: it reads no private field and pokes no record of
// the library; it formats nothing (report.cpp words the facts).
#ifndef PHYSIORATE_DISCLOSE_FACTS_H
#define PHYSIORATE_DISCLOSE_FACTS_H

#include <cstdint>
#include <string>
#include <vector>

#include "disclose/monitor.h"

namespace disclose {

// A band of rates and the averaging window used in it.
struct RateBand {
  int lowest_rate;
  int highest_rate; // -1: no upper end
  unsigned length;
};

struct BeatFacts {
  Channel channel;
  unsigned fs;
  unsigned shortest; // accepted intervals, samples
  unsigned longest;
  uint32_t scale;   // 60 * fs
  int fastest_rate; // scale / shortest, truncated
  int slowest_rate; // scale / longest, truncated
  unsigned median_length;
  unsigned history_length;
  unsigned reset_window;
  std::vector<RateBand> windows;
  unsigned gate_median; // the steady interval the gate was probed after
  unsigned gate_lowest; // lowest and highest interval passing after it
  unsigned gate_highest;
  unsigned first_rate_mark;     // the mark after a reset that gives a rate
  unsigned truncation_interval; // an example interval and its rate
  uint32_t truncation_rate;
};

struct BreathFacts {
  unsigned fs;
  int32_t scale;
  int32_t tolerance_divisor;
  int32_t smallest_tolerance;
  int32_t lowest_rate;
  int32_t highest_rate;
  unsigned shortest_steady; // steady intervals that give a rate
  unsigned longest_steady;
  unsigned first_rate_mark;
};

struct Facts {
  std::vector<BeatFacts> beats; // HR, PR
  BreathFacts breath{};
  unsigned longest_interval = 0; // a longer gap is handed over as this
};

Facts library_facts();

} // namespace disclose

#endif
