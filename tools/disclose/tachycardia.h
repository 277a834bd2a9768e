// SPDX-License-Identifier: MIT
// Time to alarm for tachycardia: a normal rhythm, then a ventricular
// tachycardia (the test waveforms B1 at 206 and B2 at 195 per minute after
// 80), and the time from the tachycardia's first beat until the rate the
// library returns first exceeds each stated alarm limit, and until it
// first shows the tachycardia rate within the accuracy tolerance.  The
// moment of onset against the display is drawn per seeded run.
//
// What it does not do: it raises no alarm; the limits are the host's, and
// the report states them only to time the library's part.
#ifndef PHYSIORATE_DISCLOSE_TACHYCARDIA_H
#define PHYSIORATE_DISCLOSE_TACHYCARDIA_H

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "disclose/monitor.h"

namespace disclose {

struct Tachycardia {
  const char *name; // the test waveform
  int rate;         // per minute
};
constexpr int kNormalRate = 80;
constexpr std::array<Tachycardia, 2> kTachycardias = {
    {{"B1", 206}, {"B2", 195}}};
constexpr std::array<int, 2> kAlarmLimits = {120, 150};
// The last normal beat falls at kOnsetSeconds plus a draw within half a
// normal interval either way; the tachycardia runs kTachycardiaSeconds.
constexpr int kOnsetSeconds = 20;
constexpr int kTachycardiaSeconds = 20;

struct AlarmRun {
  // From the tachycardia's first beat, in samples of the channel; none
  // where it never came within the run.
  std::array<std::optional<int64_t>, kAlarmLimits.size()> over_limit;
  std::optional<int64_t> within_tolerance;
  Micros first_beat = 0; // of the tachycardia
  Trace trace;
};

struct AlarmRow {
  Channel channel;
  Tachycardia tachycardia;
  std::vector<AlarmRun> runs; // one per seed
};

AlarmRow time_to_alarm(Channel channel, const Tachycardia &tachycardia,
                       const std::vector<uint64_t> &seeds);

} // namespace disclose

#endif
