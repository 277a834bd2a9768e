// SPDX-License-Identifier: MIT
// Time to alarm for tachycardia (tachycardia.h): the rhythm of each run,
// and the times read off the rate the library returns.
#include "disclose/tachycardia.h"

#include "disclose/response.h"
#include "disclose/rhythm.h"

namespace disclose {
namespace {

// The first change at or after `from` whose rate meets `test`, in samples
// from `from`.
template <typename Test>
std::optional<int64_t> first(const Trace &trace, int64_t from, Test test) {
  for (const Change &c : trace.changes) {
    if (c.sample >= from && test(c.rate)) {
      return c.sample - from;
    }
  }
  return std::nullopt;
}

AlarmRun one_run(Channel channel, const Tachycardia &tachycardia,
                 uint64_t seed) {
  Rng rng(seed);
  const Micros normal = interval_of(kNormalRate);
  const Micros fast = interval_of(tachycardia.rate);
  const Micros change =
      kOnsetSeconds * kMicrosPerSecond + rng.within(normal / 2);
  const int seconds = kOnsetSeconds + 1 + kTachycardiaSeconds;
  AlarmRun run;
  run.first_beat = change + fast;
  run.trace = disclose::drive_beats(
      channel, step(normal, fast, change, Micros{seconds} * kMicrosPerSecond),
      seconds);
  const int64_t from = mark_sample(run.first_beat, run.trace.fs);
  for (size_t i = 0; i < kAlarmLimits.size(); ++i) {
    const int limit = kAlarmLimits[i];
    run.over_limit[i] =
        first(run.trace, from, [limit](int32_t rate) { return rate > limit; });
  }
  run.within_tolerance = first(run.trace, from, [&](int32_t rate) {
    return disclose::within_tolerance(rate, tachycardia.rate);
  });
  return run;
}

} // namespace

AlarmRow time_to_alarm(Channel channel, const Tachycardia &tachycardia,
                       const std::vector<uint64_t> &seeds) {
  AlarmRow row{channel, tachycardia, {}};
  for (const uint64_t seed : seeds) {
    row.runs.push_back(one_run(channel, tachycardia, seed));
  }
  return row;
}

} // namespace disclose
