// SPDX-License-Identifier: MIT
// Beat times of the test rhythms and the seeded generator (rhythm.h).
#include "disclose/rhythm.h"

#include <algorithm>

namespace disclose {

// Builds beat lists in integer microseconds and draws the seeded offsets that jittered lays on
// them. The remainder is shifted down by the bound: for 2, the span is 5 and 0 to 4 become -2 to
// 2. Each draw advances the generator, so the order of calls decides the results.
int64_t Rng::within(int64_t bound) {
  const auto span = static_cast<uint64_t>(2 * bound + 1);
  return static_cast<int64_t>(next() % span) - bound;
}

bool Rng::chance(unsigned percent) { return next() % 100U < percent; }

// Adding half the divisor rounds to nearest: 70 gives 857143, not 857142. The rate must not be
// zero.
Micros interval_of(int rate) { return (kMicrosPerMinute + rate / 2) / rate; }

Beats steady(Micros interval, Micros from, Micros until) {
  Beats beats;
  for (Micros t = from; t <= until; t += interval) {
    beats.push_back(t);
  }
  return beats;
}

Beats repeating(const std::vector<Micros> &pattern, Micros from, Micros until) {
  Beats beats;
  Micros t = from;
  for (size_t i = 0; t <= until; ++i) {
    beats.push_back(t);
    t += pattern[i % pattern.size()];
  }
  return beats;
}

Beats step(Micros before, Micros after, Micros change, Micros until) {
  Beats beats;
  // Walking back from the change makes it a beat itself; any remainder delays the first beat.
  for (Micros t = change; t >= kFirstBeat; t -= before) {
    beats.push_back(t);
  }
  std::reverse(beats.begin(), beats.end());
  for (Micros t = change + after; t <= until; t += after) {
    beats.push_back(t);
  }
  return beats;
}

Beats jittered(const Beats &beats, Micros bound, Rng &rng) {
  Beats moved;
  moved.reserve(beats.size());
  for (const Micros t : beats) {
    moved.push_back(std::max<Micros>(0, t + rng.within(bound)));
  }
  // A bound wide enough can swap neighbours.
  std::sort(moved.begin(), moved.end());
  return moved;
}

} // namespace disclose
