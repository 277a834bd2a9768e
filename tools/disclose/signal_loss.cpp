// SPDX-License-Identifier: MIT
// Loss and return of signal (signal_loss.h): the cases, their rhythms and
// what the returned rate does after the gap.
#include "disclose/signal_loss.h"

#include <algorithm>

#include "boundary/channel_types.h"
#include "disclose/response.h"

namespace disclose {
namespace {

// The gap of the longer case: a wrapped count would hand it over as
// exactly one interval at the new rate.
Micros beyond_longest(Channel channel, int after) {
  const unsigned fs = common::info(channel).samples_per_second;
  return wrap_samples() * kMicrosPerSecond / fs + interval_of(after);
}

LossCase with_gap(Channel channel, int before, int after, int gap_seconds) {
  return {channel, before, after, gap_seconds * kMicrosPerSecond, false};
}

LossCase beyond(Channel channel, int before, int after) {
  return {channel, before, after, beyond_longest(channel, after), true};
}

// The sample from which every returned rate meets `ok`, up to the end of
// the run: `held` is the rate returned just before `from`, and the changes
// from `from` on follow it.
template <typename Ok>
std::optional<int64_t> settled_from(const Trace &trace, int64_t from,
                                    int32_t held, Ok ok) {
  std::optional<int64_t> since;
  if (ok(held)) {
    since = from;
  }
  for (const Change &change : trace.changes) {
    if (change.sample < from) {
      continue;
    }
    if (!ok(change.rate)) {
      since.reset();
    } else if (!since) {
      since = change.sample;
    }
  }
  return since;
}

} // namespace

int64_t wrap_samples() {
  return int64_t{physiorate::HrFrontEnd::kLongestInterval} + 1;
}

const std::vector<LossCase> &loss_cases() {
  // Per channel a gap of seconds, and one longer than the longest interval
  // a count hands over by one interval at the new rate.
  static const std::vector<LossCase> cases = {
      with_gap(Channel::HR, 60, 75, 10), beyond(Channel::HR, 60, 75),
      with_gap(Channel::PR, 60, 75, 10), beyond(Channel::PR, 60, 75),
      with_gap(Channel::RR, 10, 20, 30), beyond(Channel::RR, 10, 20)};
  return cases;
}

LossRow signal_loss(const LossCase &loss) {
  const Micros last = kBeforeLossSeconds * kMicrosPerSecond;
  const Micros back = last + loss.gap;
  const Micros end = back + kAfterLossSeconds * kMicrosPerSecond;
  Beats beats =
      step(interval_of(loss.before), interval_of(loss.after), last, last);
  const Beats after = steady(interval_of(loss.after), back, end);
  beats.insert(beats.end(), after.begin(), after.end());

  Trace trace = drive_beats(loss.channel, beats,
                            static_cast<int>(end / kMicrosPerSecond));
  const unsigned fs = trace.fs;
  const int64_t first_back = mark_sample(back, fs);
  LossRow row;
  row.loss = loss;
  row.gap_samples = first_back - mark_sample(last, fs);
  row.back = back;
  const auto from = trace.display.begin() + kBeforeLossSeconds + 1;
  const auto to =
      trace.display.begin() + static_cast<int>(back / kMicrosPerSecond);
  row.held_lowest = *std::min_element(from, to);
  row.held_highest = *std::max_element(from, to);
  const auto time_from_back = [&](int64_t sample) {
    return (sample - first_back) * kMicrosPerSecond / fs;
  };
  for (const Change &change : trace.changes) {
    if (change.sample >= first_back) {
      row.time_to_first_change = time_from_back(change.sample);
      row.marks_to_first_change = static_cast<int>(
          std::count_if(after.begin(), after.end(), [&](Micros t) {
            return mark_sample(t, fs) <= change.sample;
          }));
      row.first_change = change.rate;
      break;
    }
  }
  const auto tolerance =
      settled_from(trace, first_back, row.held_highest, [&](int32_t rate) {
        return within_tolerance(rate, loss.after);
      });
  const auto exact =
      settled_from(trace, first_back, row.held_highest,
                   [&](int32_t rate) { return rate == loss.after; });
  if (tolerance) {
    row.time_to_tolerance = time_from_back(*tolerance);
  }
  if (exact) {
    row.time_to_exact = time_from_back(*exact);
  }
  row.trace = std::move(trace);
  return row;
}

} // namespace disclose
