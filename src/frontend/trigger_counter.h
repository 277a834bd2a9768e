// SPDX-License-Identifier: MIT
// Trigger-counting front end: the per-sample entry of a channel.
//
// Called once per sample with the sample's status word, it counts the
// samples between trigger marks, hands each interval to its channel's
// estimator and holds the rate that comes back until the next mark or a
// reset.  The first mark after load or a reset only arms the channel.
//
// A count never wraps: it stops at the largest value of its width, and an
// interval longer than 65535 samples is handed over as 65535, so that a long
// loss of signal never poses as a short interval.  The beat averagers reject
// 65535 as out of range and the held rate stays.  The breath estimator has
// no range: 65535 enters its window like any interval, its rate of 0 makes
// the triple inconsistent (or its mean implausible), and so the mark that
// hands it over and the next two give no breath rate; the RR front end keeps
// its held rate over all three.
//
// What it does not do: it knows no clock or sample rate, and it never
// times out a held rate; marking a rate as stale is the host's business.
#ifndef PHYSIORATE_TRIGGER_COUNTER_H
#define PHYSIORATE_TRIGGER_COUNTER_H

#include <cstdint>
#include <limits>

#include "rate_estimator.h"

namespace physiorate {

constexpr uint16_t TRIGGER_BIT = 0x8000;
constexpr uint16_t RESET_BIT = 0x2000;

// Count is the counter's width, HeldRate the held rate's; Estimator is the
// channel's estimator type, reached through the record passed to each call.
template <typename Count, typename HeldRate, RateEstimator<HeldRate> Estimator>
struct TriggerCounter {
  static constexpr Count kCountLimit = std::numeric_limits<Count>::max();
  static constexpr uint16_t kLongestInterval = 65535;

  uint16_t first_beat_flag = 0; // 1 once the first mark since reset came
  HeldRate held_rate = 0;       // hr, pr or rr: what every call returns
  Count cnt = 0;                // calls since the last mark, reset or load

  int32_t call(uint16_t status, uint16_t reset, Estimator &estimator) noexcept {
    if (reset != 0 || (status & RESET_BIT) != 0) {
      first_beat_flag = 0;
      cnt = 0;
      static_cast<void>(estimator.calc(0, 1));
      held_rate = 0;
      return 0;
    }
    cnt = saturating_increment(cnt);
    if ((status & TRIGGER_BIT) != 0) {
      return on_mark(estimator);
    }
    return held_rate;
  }

private:
  // A mark ends an interval.  Kept out of line: it runs once a beat or a
  // breath, and inlined it costs the per-sample path above register moves
  // of its own (12 instructions out of line, 14 inlined, on x86-64).
  [[gnu::noinline]] int32_t on_mark(Estimator &estimator) noexcept {
    if (first_beat_flag != 0) {
      const auto rate = estimator.calc(interval(), 0);
      if (Estimator::kAnswersWithHeldRate || rate > 0) {
        held_rate = static_cast<HeldRate>(rate);
      }
    } else {
      first_beat_flag = 1;
    }
    cnt = 0;
    return held_rate;
  }

  // count + 1, or count itself at kCountLimit: the sum wraps to 0 exactly
  // there, and taking 1 back off gives kCountLimit again.  Written without
  // a branch, so that the per-sample path stays straight.
  static Count saturating_increment(Count count) noexcept {
    const Count next = static_cast<Count>(count + 1U);
    return static_cast<Count>(next - (next < count ? 1U : 0U));
  }

  static_assert(kLongestInterval == std::numeric_limits<uint16_t>::max());
  static_assert(std::numeric_limits<Count>::max() >= kLongestInterval,
                "a count must reach the longest interval before it stops");

  uint16_t interval() const noexcept {
    if constexpr (sizeof(Count) > sizeof(uint16_t)) {
      if (cnt > kLongestInterval) {
        return kLongestInterval;
      }
    }
    return static_cast<uint16_t>(cnt);
  }
};

} // namespace physiorate

#endif
