// SPDX-License-Identifier: MIT
#include "signal_loss.h"

#include <algorithm>

namespace disclose {
namespace {

constexpr int kBeforeSeconds = 60;
constexpr int kAfterSeconds = 60;

} // namespace

const std::vector<LossCase> &loss_cases() {
  // One gap of each channel shorter than the longest interval its count
  // hands over (65535 samples: 131 s, 327 s, 655 s), one longer.
  static const std::vector<LossCase> cases = {
      {Channel::HR, 60, 75, 10}, {Channel::HR, 60, 75, 200},
      {Channel::PR, 60, 75, 10}, {Channel::PR, 60, 75, 400},
      {Channel::RR, 15, 20, 30}, {Channel::RR, 15, 20, 700}};
  return cases;
}

LossRow signal_loss(const LossCase &loss) {
  const Micros last = kBeforeSeconds * kMicrosPerSecond;
  const Micros back = last + loss.gap_seconds * kMicrosPerSecond;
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
  const auto to = trace.display.begin() + kBeforeSeconds + loss.gap_seconds;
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
