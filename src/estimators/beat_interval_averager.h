// SPDX-License-Identifier: MIT
// Beat-interval averager: the HR and PR estimators.
//
// One interval between two beats, counted in samples, becomes beats per
// minute.  Each interval is screened twice: against the channel's accepted
// range, then against the median of the last three in-range intervals (the
// median gate).  An interval that passes both enters a history of sixteen,
// and the rate is the channel's scale divided by the mean interval of an
// averaging window of 4, 8, 12 or 16 intervals that follows the rate.  A
// rejected interval answers with the previous rate; warm-up answers 0.
//
// What it does not do: it keeps no clock and knows no sample rate beyond
// its scale constant, and it never reports an error.
#ifndef PHYSIORATE_BEAT_INTERVAL_AVERAGER_H
#define PHYSIORATE_BEAT_INTERVAL_AVERAGER_H

#include <array>
#include <cstdint>
#include <limits>

#include "compare_exchange.h"
#include "verdict.h"

namespace physiorate {

// The window rule, common to both channels: the window covers `length`
// intervals while the smaller of the new rate and the one before it is at
// least `slowest_rate`.  Bands run from the fastest rates down; the last
// one takes every rate down to 0 (the first rate after a reset, whose
// previous rate is 0, always lands there).
struct WindowBand {
  uint16_t slowest_rate;
  uint8_t length;
};
inline constexpr std::array<WindowBand, 4> kWindowBands = {{
    {150, 16},
    {76, 12},
    {51, 8},
    {0, 4},
}};
static_assert(kWindowBands.back().slowest_rate == 0,
              "the last band must take every rate");

// Channel constants.  Window is the width of rrAvr_ptr and rrAvr_len; only
// 0 to 16 ever occur in them.
template <uint16_t ShortestInterval, uint16_t LongestInterval, uint32_t Scale,
          typename Window>
struct BeatIntervalAverager {
  static constexpr uint16_t kShortestInterval = ShortestInterval;
  static constexpr uint16_t kLongestInterval = LongestInterval;
  static constexpr uint32_t kScale = Scale;
  static constexpr unsigned kMedianLength = 3;
  static constexpr unsigned kHistoryLength = 16;
  static constexpr Window kResetWindowLength = 12;

  // The window fill and length count up to the whole history.
  static_assert(std::numeric_limits<Window>::max() >= kHistoryLength);
  static_assert(kResetWindowLength <= kHistoryLength);
  static_assert(kShortestInterval >= 1 &&
                kShortestInterval <= kLongestInterval);

  // The front end stores every answer as the held rate: a rejected interval
  // is already answered with the previous rate here.
  static constexpr bool kAnswersWithHeldRate = true;

  uint16_t last_hr = 0;
  std::array<uint16_t, kMedianLength> rrMed_buf = {};  // index 0 newest
  std::array<uint16_t, kHistoryLength> rrAvr_buf = {}; // index 15 newest
  Window rrAvr_ptr = 0;
  Window rrAvr_len = kResetWindowLength;

  // The exported calculation: the screening step's answer alone.  Not
  // [[nodiscard]]: a call also advances the histories, and the front end
  // resets through it without needing the 0 it returns.
  uint16_t calc(uint16_t interval, uint8_t reset) noexcept {
    return screen(interval, reset).rate;
  }

  // One call: the answer and the decision that produced it (inlined, see
  // verdict.h).
  [[nodiscard]] PHYSIORATE_SCREEN_INLINE Screened<uint16_t>
  screen(uint16_t interval, uint8_t reset) noexcept {
    if (reset != 0) {
      clear();
      return {0, Verdict::reset};
    }
    if (interval > kLongestInterval || interval < kShortestInterval) {
      return {last_hr, Verdict::out_of_range};
    }
    rrMed_buf[2] = rrMed_buf[1];
    rrMed_buf[1] = rrMed_buf[0];
    rrMed_buf[0] = interval;
    if (rrMed_buf[2] == 0) {
      return {0, Verdict::warm_up};
    }
    const uint16_t median = median_of_history();
    const bool below = interval < lower_gate(median);
    if (below || interval > upper_gate(median)) {
      return {last_hr,
              below ? Verdict::median_gate_below : Verdict::median_gate_above};
    }
    push_history(interval);
    const uint32_t sum = window_sum();
    if (sum == 0) {
      // guards the division; a reset instance never gets here
      return {0, Verdict::no_window};
    }
    const uint16_t result = rate(rrAvr_ptr, sum);
    rrAvr_len = window_length(result, last_hr);
    last_hr = result;
    return {result, Verdict::accepted};
  }

  // Rate of a window of `fill` intervals whose sum is `sum`.
  //
  // Widths: fill <= 16, so the product is at most 16 * kScale (480000 on
  // HR) and is formed in 32 bits without overflow.  sum >= fill * the
  // shortest accepted interval, so the truncated quotient is at most
  // kScale / kShortestInterval (306 on HR, 307 on PR) and fits 16 bits.
  static_assert(uint64_t{kHistoryLength} * kScale <=
                std::numeric_limits<uint32_t>::max());
  static_assert(kScale / kShortestInterval <=
                std::numeric_limits<uint16_t>::max());
  [[nodiscard]] static uint16_t rate(Window fill, uint32_t sum) noexcept {
    return static_cast<uint16_t>((kScale * uint32_t{fill}) / sum);
  }

  // Window length for the next accepted interval, chosen by the smaller of
  // the new rate and the one before it (kWindowBands).
  [[nodiscard]] static Window window_length(uint16_t result,
                                            uint16_t previous) noexcept {
    const uint16_t slower = result < previous ? result : previous;
    // Band by band through constants, not a loop over the table: g++ lays
    // a loop, or reads of the table's entries, out less well, and every
    // trigger mark pays for it.
    static_assert(kWindowBands.size() == 4);
    constexpr uint16_t r0 = kWindowBands[0].slowest_rate;
    constexpr uint16_t r1 = kWindowBands[1].slowest_rate;
    constexpr uint16_t r2 = kWindowBands[2].slowest_rate;
    constexpr Window l0 = kWindowBands[0].length;
    constexpr Window l1 = kWindowBands[1].length;
    constexpr Window l2 = kWindowBands[2].length;
    constexpr Window l3 = kWindowBands[3].length;
    static_assert(l0 <= kHistoryLength && l1 <= kHistoryLength &&
                      l2 <= kHistoryLength && l3 <= kHistoryLength && l3 > 0,
                  "no band asks for more than the whole history");
    if (slower >= r0) {
      return l0;
    }
    if (slower >= r1) {
      return l1;
    }
    if (slower >= r2) {
      return l2;
    }
    return l3;
  }

private:
  void clear() noexcept {
    last_hr = 0;
    // Entry by entry on purpose: an assignment of the whole array, or
    // std::fill, may be compiled into a call of memset, and the library
    // calls nothing outside itself (-fno-builtin and
    // -fno-tree-loop-distribute-patterns keep these loops as they stand).
    for (uint16_t &entry : rrMed_buf) {
      entry = 0;
    }
    for (uint16_t &entry : rrAvr_buf) {
      entry = 0;
    }
    rrAvr_ptr = 0;
    rrAvr_len = kResetWindowLength;
  }

  // The median gate: the interval must lie within half and twice the median
  // of the three newest in-range intervals (itself included); either bound
  // passes.  The median is taken from copies so that rrMed_buf keeps the
  // order of arrival.
  [[nodiscard]] uint16_t median_of_history() const noexcept {
    uint16_t shortest = rrMed_buf[0];
    uint16_t median = rrMed_buf[1];
    uint16_t longest = rrMed_buf[2];
    compare_exchange(shortest, median);
    compare_exchange(shortest, longest);
    compare_exchange(median, longest);
    return median;
  }

  [[nodiscard]] static uint16_t lower_gate(uint16_t median) noexcept {
    return static_cast<uint16_t>(median >> 1U);
  }

  // median <= kLongestInterval, so twice it fits 16 bits.
  static_assert(2U * kLongestInterval <= std::numeric_limits<uint16_t>::max());
  [[nodiscard]] static uint16_t upper_gate(uint16_t median) noexcept {
    return static_cast<uint16_t>(median * 2U);
  }

  // The oldest entry drops out at index 0, the new one enters at index 15,
  // and the window covers one more entry, up to the current length.
  void push_history(uint16_t interval) noexcept {
    for (unsigned i = 0; i + 1 < kHistoryLength; ++i) {
      rrAvr_buf[i] = rrAvr_buf[i + 1];
    }
    rrAvr_buf[kHistoryLength - 1] = interval;
    const unsigned grown = unsigned{rrAvr_ptr} + 1U;
    rrAvr_ptr = grown >= rrAvr_len ? rrAvr_len : static_cast<Window>(grown);
  }

  // Sum of the rrAvr_ptr newest entries: at most 16 * kLongestInterval
  // (19200 on HR), far inside 32 bits.
  static_assert(uint64_t{kHistoryLength} * kLongestInterval <=
                std::numeric_limits<uint32_t>::max());
  [[nodiscard]] uint32_t window_sum() const noexcept {
    uint32_t sum = 0;
    for (unsigned i = kHistoryLength - rrAvr_ptr; i < kHistoryLength; ++i) {
      sum += rrAvr_buf[i];
    }
    return sum;
  }
};

// HR: 500 samples/s, 0.196 s to 2.4 s; PR: 200 samples/s, 0.195 s to 2.4 s.
// Window is 8 bits on HR and 16 on PR because those are the widths of
// rrAvr_ptr and rrAvr_len in the two channels' records, kept field for
// field; only 0 to 16 occur, so no rate depends on the width.
using HeartRateAverager = BeatIntervalAverager<98, 1200, 30000, uint8_t>;
using PulseRateAverager = BeatIntervalAverager<39, 480, 12000, uint16_t>;

} // namespace physiorate

#endif
