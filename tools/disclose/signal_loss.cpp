// SPDX-License-Identifier: MIT
#include "disclose/signal_loss.h"

#include <algorithm>

namespace disclose {
namespace {

constexpr int kBeforeSeconds = 60;
constexpr int kAfterSeconds = 60;

} // namespace

const std::vector<LossCase> &loss_cases() {
  // Per channel a gap of seconds, and one longer than the longest interval
  // a count hands over (65535 samples), by just the interval of the rate
  // that follows: a count that wrapped instead of stopping would hand the
  // gap over as one plausible interval at the new rate.
  static const std::vector<LossCase> cases = {
      {Channel::HR, 60, 75, 10 * kMicrosPerSecond},
      {Channel::HR, 60, 75, 131872000}, // 65536 + 400 samples
      {Channel::PR, 60, 75, 10 * kMicrosPerSecond},
      {Channel::PR, 60, 75, 328480000}, // 65536 + 160 samples
      {Channel::RR, 15, 20, 30 * kMicrosPerSecond},
      {Channel::RR, 15, 20, 658360000}}; // 65536 + 300 samples
  return cases;
}

LossRow signal_loss(const LossCase &loss) {
  const Micros last = kBeforeSeconds * kMicrosPerSecond;
  const Micros back = last + loss.gap;
  const Micros end = back + kAfterSeconds * kMicrosPerSecond;
  Beats beats =
      step(interval_of(loss.before), interval_of(loss.after), last, last);
  const Beats after = steady(interval_of(loss.after), back, end);
  beats.insert(beats.end(), after.begin(), after.end());

  const Trace trace =
      run(loss.channel, beats, static_cast<int>(end / kMicrosPerSecond));
  const unsigned fs = trace.fs;
  LossRow row{loss,
              0,
              0,
              mark_sample(back, fs) - mark_sample(last, fs),
              std::nullopt,
              std::nullopt,
              0};
  const auto from = trace.display.begin() + kBeforeSeconds + 1;
  const auto to =
      trace.display.begin() + static_cast<int>(back / kMicrosPerSecond);
  row.held_lowest = *std::min_element(from, to);
  row.held_highest = *std::max_element(from, to);
  const int64_t first_back = mark_sample(back, fs);
  for (const Change &change : trace.changes) {
    if (change.sample >= first_back) {
      row.time_to_new_rate =
          (change.sample - first_back) * kMicrosPerSecond / fs;
      row.marks_to_new_rate = static_cast<int>(
          std::count_if(after.begin(), after.end(), [&](Micros t) {
            return mark_sample(t, fs) <= change.sample;
          }));
      row.new_rate = change.rate;
      break;
    }
  }
  return row;
}

} // namespace disclose
