// SPDX-License-Identifier: MIT
// The reference model: each function follows its algorithm one numbered
// step at a time.
#include "reference_model.h"

#include <array>
#include <cstddef>

namespace model {
namespace {

// Steps of the averager that compute one thing each; `averager` calls them
// at their numbered place.

// 1. Reset: both histories empty, the window back to its starting length.
void clear_averager(AveragerState &s) {
  for (std::size_t i = 0; i < 3; i++) {
    s.rrMed_buf[i] = 0;
  }
  for (std::size_t i = 0; i < 16; i++) {
    s.rrAvr_buf[i] = 0;
  }
  s.rrAvr_ptr = 0;
  s.rrAvr_len = 12;
  s.last_hr = 0;
}

// 5. Median of copies of the median history, by three compare-exchanges.
uint32_t median_of_history(const AveragerState &s) {
  std::array<uint32_t, 3> c = {s.rrMed_buf[0], s.rrMed_buf[1], s.rrMed_buf[2]};
  constexpr std::array<std::array<std::size_t, 2>, 3> pairs = {
      {{0, 1}, {0, 2}, {1, 2}}};
  for (const auto &pair : pairs) {
    if (c[pair[0]] > c[pair[1]]) {
      const uint32_t t = c[pair[0]];
      c[pair[0]] = c[pair[1]];
      c[pair[1]] = t;
    }
  }
  return c[1];
}

// 7, 8. The interval into the averaging history; the window fills by one.
void push_to_window(AveragerState &s, uint32_t interval) {
  for (std::size_t i = 0; i <= 14; i++) {
    s.rrAvr_buf[i] = s.rrAvr_buf[i + 1];
  }
  s.rrAvr_buf[15] = static_cast<uint16_t>(interval);
  s.rrAvr_ptr = s.rrAvr_ptr + 1;
  if (s.rrAvr_ptr >= s.rrAvr_len) {
    s.rrAvr_ptr = s.rrAvr_len;
  }
}

// 9. Sum of the newest intervals in the window.
uint32_t window_sum(const AveragerState &s) {
  uint32_t sum = 0;
  for (uint32_t k = 0; k < s.rrAvr_ptr; k++) {
    sum += s.rrAvr_buf[15 - k];
  }
  return sum;
}

// 12. Window length for the next accepted interval.
uint32_t next_window_length(uint32_t result, uint32_t last) {
  if (result > 149 && last > 149) {
    return 16;
  }
  if (result > 75 && last > 75) {
    return 12;
  }
  if (result > 50 && last > 50) {
    return 8;
  }
  return 4;
}

// Each step function also names the path it took in `path`.  Its numbered
// steps stand in the order they are described.
uint32_t averager(AveragerState &s, uint32_t interval_argument,
                  uint32_t reset_argument, uint32_t shortest, uint32_t longest,
                  uint32_t scale, Decision &path) {
  const uint32_t interval = interval_argument % 65536;
  const uint32_t reset = reset_argument % 256;

  // 1. Reset.
  if (reset != 0) {
    clear_averager(s);
    path = kDirectReset;
    return 0;
  }
  // 2. Range check.
  if (interval > longest || interval < shortest) {
    path = kOutOfRange;
    return s.last_hr;
  }
  // 3. Median history.
  s.rrMed_buf[2] = s.rrMed_buf[1];
  s.rrMed_buf[1] = s.rrMed_buf[0];
  s.rrMed_buf[0] = static_cast<uint16_t>(interval);
  // 4. Warm-up.
  if (s.rrMed_buf[2] == 0) {
    path = kWarmUp;
    return 0;
  }
  // 5. Median of copies.
  const uint32_t m = median_of_history(s);
  // 6. Median gate.
  const uint32_t lower = m / 2;
  const uint32_t upper = (2 * m) % 65536;
  if (interval < lower || interval > upper) {
    path = interval < lower ? kGateBelow : kGateAbove;
    return s.last_hr;
  }
  // 7, 8. Averaging history and window fill.
  push_to_window(s, interval);
  // 9. Window sum.
  const uint32_t sum = window_sum(s);
  // 10. Empty window.
  if (sum == 0) {
    path = kEmptyWindow;
    return 0;
  }
  // 11. Rate.
  const uint32_t result = ((scale * s.rrAvr_ptr) / sum) % 65536;
  // 12. Window length for the next accepted interval.
  s.rrAvr_len = next_window_length(result, s.last_hr);
  // 13. Output.
  s.last_hr = static_cast<uint16_t>(result);
  path = kAccepted;
  return result;
}

// The breath estimator's step 4, sort: a <= b <= c afterwards.
void sort_three(int32_t &a, int32_t &b, int32_t &c) {
  if (a > b) {
    const int32_t t = a;
    a = b;
    b = t;
  }
  if (a > c) {
    const int32_t t = a;
    a = c;
    c = t;
  }
  if (b > c) {
    const int32_t t = b;
    b = c;
    c = t;
  }
}

int32_t breath(BreathState &s, uint32_t interval_argument,
               uint32_t reset_argument, Decision &path) {
  // 1. Reset.
  if (reset_argument % 256 != 0) {
    s.new_rr = 0;
    s.mid_rr = 0;
    s.old_rr = 0;
    path = kDirectReset;
    return 0;
  }
  // 2. Shift.
  s.old_rr = s.mid_rr;
  s.mid_rr = s.new_rr;
  s.new_rr = static_cast<uint16_t>(interval_argument % 65536);
  // 3. Warm-up and zero screen.
  if (s.old_rr == 0 || s.mid_rr == 0 || s.new_rr == 0) {
    path = kWarmUp;
    return 0;
  }
  // 4. Sort.
  int32_t a = s.old_rr;
  int32_t b = s.mid_rr;
  int32_t c = s.new_rr;
  sort_three(a, b, c);
  // 5. Rates.
  const int32_t fast = 6000 / a;
  const int32_t median = 6000 / b;
  const int32_t slow = 6000 / c;
  // 6. Tolerance.
  int32_t tolerance = median / 5;
  if (tolerance <= 2) {
    tolerance = 3;
  }
  // 7, 8. Consistency.
  if (slow + tolerance < median || median + tolerance < fast) {
    path = kInconsistent;
    return 0;
  }
  // 9. Average.
  const int32_t average = (fast + median + slow) / 3;
  // 10. Plausibility.
  if (average <= 3 || average > 65) {
    path = kImplausible;
    return 0;
  }
  path = kAccepted;
  return average;
}

// One front-end call.  `estimate` is the channel's estimator, which names
// its path in its second argument; `limit` the largest count;
// `keep_every_answer` false on RR, which keeps only positive answers.
template <typename Estimate>
int32_t front_end(FrontEndState &s, uint32_t status_argument,
                  uint32_t reset_argument, Estimate estimate, uint64_t limit,
                  bool keep_every_answer, Decision &path) {
  const uint32_t status = status_argument % 65536;
  Decision ignored = kNoDecision;
  // 1. Reset test.
  if (reset_argument % 65536 != 0 || (status / 0x2000) % 2 == 1) {
    s.first_beat_flag = 0;
    s.cnt = 0;
    s.samples = 0;
    estimate(0, 1, ignored);
    s.held = 0;
    path = reset_argument % 65536 != 0 ? kResetByArgument : kResetByBit;
    return 0;
  }
  // 2. Count, stopping at the counter's largest value.
  if (s.cnt < limit) {
    s.cnt = s.cnt + 1;
  }
  s.samples = s.samples + 1;
  path = kNoDecision;
  // 3, 4, 5. Trigger.
  if ((status / 0x8000) % 2 == 1) {
    if (s.first_beat_flag != 0) {
      const uint64_t interval = s.cnt < 65535 ? s.cnt : 65535;
      const int64_t r = estimate(static_cast<uint32_t>(interval), 0, path);
      if (s.samples > 65535) {
        path = kLongGap;
      }
      if (keep_every_answer) {
        s.held = r % 65536;
      } else if (r > 0) {
        s.held = r;
      }
    } else {
      s.first_beat_flag = 1;
      path = kArmed;
    }
    s.cnt = 0;
    s.samples = 0;
  }
  // 6. Held rate.
  return static_cast<int32_t>(s.held);
}

// The estimators' own paths; the public functions below are the direct
// route and tally each call, the front ends tally through theirs.
uint32_t hr_estimate(AveragerState &s, uint32_t interval, uint32_t reset,
                     Decision &path) {
  return averager(s, interval, reset, 98, 1200, 30000, path);
}

uint32_t pr_estimate(AveragerState &s, uint32_t interval, uint32_t reset,
                     Decision &path) {
  return averager(s, interval, reset, 39, 480, 12000, path);
}

} // namespace

uint32_t Model::CalcHR(uint32_t interval, uint32_t reset) {
  Decision path = kNoDecision;
  const uint32_t rate = hr_estimate(hr_, interval, reset, path);
  count(0, path);
  return rate;
}

uint32_t Model::CalcPR(uint32_t interval, uint32_t reset) {
  Decision path = kNoDecision;
  const uint32_t rate = pr_estimate(pr_, interval, reset, path);
  count(1, path);
  return rate;
}

int32_t Model::CalcRR(uint32_t interval, uint32_t reset) {
  Decision path = kNoDecision;
  const int32_t rate = breath(rr_, interval, reset, path);
  count(2, path);
  return rate;
}

int32_t Model::MRI_HR_Cal(uint32_t status, uint32_t reset) {
  auto estimate = [this](uint32_t i, uint32_t r, Decision &path) -> int64_t {
    return hr_estimate(hr_, i, r, path);
  };
  Decision path = kNoDecision;
  const int32_t rate =
      front_end(hr_front_, status, reset, estimate, 0xFFFFFFFFULL, true, path);
  count(0, path);
  return rate;
}

int32_t Model::MRI_PR_Cal(uint32_t status, uint32_t reset) {
  auto estimate = [this](uint32_t i, uint32_t r, Decision &path) -> int64_t {
    return pr_estimate(pr_, i, r, path);
  };
  Decision path = kNoDecision;
  const int32_t rate =
      front_end(pr_front_, status, reset, estimate, 0xFFFFFFFFULL, true, path);
  count(1, path);
  return rate;
}

int32_t Model::MRI_RR_Cal(uint32_t status, uint32_t reset) {
  auto estimate = [this](uint32_t i, uint32_t r, Decision &path) -> int64_t {
    return breath(rr_, i, r, path);
  };
  Decision path = kNoDecision;
  const int32_t rate =
      front_end(rr_front_, status, reset, estimate, 0xFFFFULL, false, path);
  count(2, path);
  return rate;
}

} // namespace model
