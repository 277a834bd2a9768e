// SPDX-License-Identifier: MIT
// The host as a monitor drives the library: beat times become trigger
// marks on the channel's own samples, the channel is reset once before the
// stream, its front end is called once per sample through the exported
// function, and the display reads the returned rate once per second.
//
// A mark lands on the first sample at or after the true beat time, as a
// detector that decides on the samples it has seen gives it; two beats on
// one sample make one mark.  The channel is driven, and its display read,
// by the host module; the display reads the value that the front end
// returned for the first sample of each whole second (sample k * fs for
// second k, host::Reading::StartOfSecond), so a mark on that very sample
// is shown at once.
//
// What it does not do: it never calls the estimators directly and never
// looks inside the library; everything it knows comes back from the
// exported front ends.
#ifndef PHYSIORATE_DISCLOSE_MONITOR_H
#define PHYSIORATE_DISCLOSE_MONITOR_H

#include <cstdint>
#include <vector>

#include "common/channels.h"
#include "disclose/rhythm.h"

namespace disclose {

using common::Channel;

// The phases of the display against a rhythm: moving the rhythm by
// kPhaseStep, a whole number of samples on every channel, changes only
// the moments at which the display reads it.
constexpr int kPhases = 20;
constexpr Micros kPhaseStep = kMicrosPerSecond / kPhases;

// A change of the returned rate: the sample it came on and the new value.
struct Change {
  int64_t sample;
  int32_t rate;
};

struct Trace {
  unsigned fs = 0;
  std::vector<int32_t> display; // display[k]: the rate shown at second k
  std::vector<Change> changes;  // every change of the returned rate
};

// The sample that a mark for a beat at `t` lands on.
int64_t mark_sample(Micros t, unsigned fs);

// The channel's status words for `seconds` seconds with marks for `beats`.
std::vector<uint16_t> status_words(const Beats &beats, unsigned fs,
                                   int seconds);

// Resets the channel, then drives it with `words`, one call per sample.
Trace drive(Channel channel, const std::vector<uint16_t> &words);

// Beats at their marks on the channel's samples for `seconds` seconds:
// status_words and drive in one.
Trace drive_beats(Channel channel, const Beats &beats, int seconds);

} // namespace disclose

#endif
