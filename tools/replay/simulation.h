// SPDX-License-Identifier: MIT
// The built-in simulated session: five minutes of heart beats (HR, 500/s),
// the same beats as pulses (PR, 200/s) one pulse transit time later, and
// breaths (RR, 100/s), with the events a monitor must handle.
#ifndef PHYSIORATE_REPLAY_SIMULATION_H
#define PHYSIORATE_REPLAY_SIMULATION_H

#include <cstdint>

#include "replay/session.h"

namespace replay {

// Times of the session's events, in seconds.
struct Timeline {
  static constexpr double kLength = 300;
  static constexpr double kPrematureBeat = 45;
  static constexpr double kHeartStepUp = 90;    // 72 to 110 per minute
  static constexpr double kHeartStepDown = 150; // back to 72
  static constexpr double kBreathStep = 180;    // 15 to 24 per minute
  static constexpr double kPulseLost = 200;     // no pulses for 10 s
  static constexpr double kPulseBack = 210;
  static constexpr double kReset = 240; // RESET_BIT on every channel
};

// The same seed gives the same session.
Session simulate(uint64_t seed);

} // namespace replay

#endif
