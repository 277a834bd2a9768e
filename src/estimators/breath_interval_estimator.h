// SPDX-License-Identifier: MIT
// Breath-interval estimator: the RR estimator.
//
// The last three intervals between breaths, counted in samples, are judged
// together.  Each gives a rate of its own (6000 / interval, 100 samples/s);
// a triple whose fastest or slowest rate lies further than a tolerance from
// the median rate is rejected, and so is a mean rate outside 4 to 65.  Every
// rejection and the warm-up answer 0.
//
// What it does not do: it holds no previous rate (the RR front end keeps the
// last good one), checks no single interval against a range, and keeps no
// window length.  It works from load on, without a reset.
#ifndef PHYSIORATE_BREATH_INTERVAL_ESTIMATOR_H
#define PHYSIORATE_BREATH_INTERVAL_ESTIMATOR_H

#include <cstdint>
#include <limits>

#include "compare_exchange.h"
#include "verdict.h"

namespace physiorate {

struct BreathIntervalEstimator {
  static constexpr int32_t kScale = 6000;
  static constexpr int32_t kToleranceDivisor = 5;
  static constexpr int32_t kSmallestTolerance = 3;
  static constexpr int32_t kLowestRate = 4;
  static constexpr int32_t kHighestRate = 65;

  // A 0 answer means "no rate", not "rate 0": the front end keeps its held
  // rate over it.
  static constexpr bool kAnswersWithHeldRate = false;

  uint16_t old_rr = 0;
  uint16_t mid_rr = 0;
  uint16_t new_rr = 0;

  // The exported calculation: the screening step's answer alone.  Not
  // [[nodiscard]]: a call also advances the histories, and the front end
  // resets through it without needing the 0 it returns.
  int32_t calc(uint16_t interval, uint8_t reset) noexcept {
    return screen(interval, reset).rate;
  }

  // Widths: every working value is signed 32-bit.  The intervals are 1 to
  // 65535 once the zero screen has passed, so every divisor is at least 1;
  // each rate is 0 to kScale (6000) and their sum at most 3 * kScale; a
  // rate plus the tolerance is at most kScale + kScale / kToleranceDivisor.
  // All divisions truncate towards zero on non-negative values.
  static_assert(int64_t{3} * kScale <= std::numeric_limits<int32_t>::max());
  static_assert(int64_t{kScale} + kScale / kToleranceDivisor +
                    kSmallestTolerance <=
                std::numeric_limits<int32_t>::max());
  static_assert(kToleranceDivisor > 0);
  // Inlined in optimised builds, see verdict.h.
  [[nodiscard]] PHYSIORATE_SCREEN_INLINE Screened<int32_t>
  screen(uint16_t interval, uint8_t reset) noexcept {
    if (reset != 0) {
      old_rr = 0;
      mid_rr = 0;
      new_rr = 0;
      return {0, Verdict::reset};
    }
    old_rr = mid_rr;
    mid_rr = new_rr;
    new_rr = interval;
    if (old_rr == 0 || mid_rr == 0 || new_rr == 0) {
      return {0, zero_verdict()};
    }
    int32_t shortest = old_rr;
    int32_t median = mid_rr;
    int32_t longest = new_rr;
    compare_exchange(shortest, median);
    compare_exchange(shortest, longest);
    compare_exchange(median, longest);

    const int32_t fast_rate = kScale / shortest;
    const int32_t median_rate = kScale / median;
    const int32_t slow_rate = kScale / longest;
    int32_t tolerance = median_rate / kToleranceDivisor;
    if (tolerance < kSmallestTolerance) {
      tolerance = kSmallestTolerance;
    }
    if (slow_rate + tolerance < median_rate) {
      return {0, Verdict::inconsistent_slow};
    }
    if (median_rate + tolerance < fast_rate) {
      return {0, Verdict::inconsistent_fast};
    }
    // The mean of the three truncated rates, not the rate of the mean
    // interval: 200, 209, 209 give 28, where 6000 * 3 / 618 would be 29.
    const int32_t average = (fast_rate + median_rate + slow_rate) / 3;
    if (average < kLowestRate || average > kHighestRate) {
      return {0, Verdict::implausible_average};
    }
    return {average, Verdict::accepted};
  }

private:
  // Which of the two zero verdicts a window holding a 0 gets (see
  // verdict.h): warm_up while the zeros are all older than the intervals.
  Verdict zero_verdict() const noexcept {
    const bool filling = new_rr != 0 && (mid_rr != 0 || old_rr == 0);
    return filling ? Verdict::warm_up : Verdict::zero_in_window;
  }
};

} // namespace physiorate

#endif
