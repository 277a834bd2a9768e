// SPDX-License-Identifier: MIT
// Beat times of the test rhythms, in whole microseconds from the start of a
// run: steady rates, steps, repeating interval patterns, and the seeded
// disturbances laid on them (jitter, spurious and missed marks).
//
// Times are integers so that every run is exact and the same on every
// platform; the pseudo-random numbers come from a fully specified
// generator for the same reason (the standard distributions may differ
// between library implementations).
//
// What it does not do: it knows nothing of samples or channels; placing
// the marks on a channel's samples is the host's (host.h).
#ifndef PHYSIORATE_DISCLOSE_RHYTHM_H
#define PHYSIORATE_DISCLOSE_RHYTHM_H

#include <cstdint>
#include <vector>

#include "common/seeded.h"

namespace disclose {

using Micros = int64_t;
using Beats = std::vector<Micros>; // ascending beat times

constexpr Micros kMicrosPerSecond = 1000000;
constexpr Micros kMicrosPerMinute = 60 * kMicrosPerSecond;

// The first beat of every rhythm: half a second after the reset, so that
// the first mark never falls on the reset sample.
constexpr Micros kFirstBeat = kMicrosPerSecond / 2;

// The seeded generator of every tool (common/seeded.h).
class Rng {
public:
  explicit Rng(uint64_t seed) : bits_(seed) {}
  uint64_t next() { return bits_.next(); }
  // A whole number from -bound to +bound, both included.
  int64_t within(int64_t bound);
  // True with a chance of `percent` in 100.
  bool chance(unsigned percent);

private:
  common::Seeded bits_;
};

// The interval of a rate per minute, in microseconds, to the nearest.
Micros interval_of(int rate);

// Beats every `interval` from `from` up to and including `until`.
Beats steady(Micros interval, Micros from, Micros until);

// Beats following `pattern` over and over from `from` up to `until`.
Beats repeating(const std::vector<Micros> &pattern, Micros from, Micros until);

// A step at the beat `change`: beats every `before` up to `change` (going
// back to kFirstBeat), then every `after` from `change` up to `until`.
Beats step(Micros before, Micros after, Micros change, Micros until);

// Each beat moved by a whole number of microseconds from -bound to +bound.
Beats jittered(const Beats &beats, Micros bound, Rng &rng);

} // namespace disclose

#endif
