// SPDX-License-Identifier: MIT
// The seeded generator of every host program and test: splitmix64, small,
// fast and fully specified, so that one seed gives the same numbers on
// every platform and with every standard library (whose distributions may
// differ).
//
// What it does not do: it shapes no distribution; each user turns the
// 64-bit words into what it needs.
#ifndef PHYSIORATE_COMMON_SEEDED_H
#define PHYSIORATE_COMMON_SEEDED_H

#include <cstdint>

namespace common {

class Seeded {
public:
  // The step of the state and the two multipliers of the mix, named so
  // that a report can state the generator it used.
  static constexpr uint64_t kStep = 0x9E3779B97F4A7C15ULL;
  static constexpr uint64_t kFirstMultiplier = 0xBF58476D1CE4E5B9ULL;
  static constexpr uint64_t kSecondMultiplier = 0x94D049BB133111EBULL;

  explicit constexpr Seeded(uint64_t seed) : state_(seed) {}

  constexpr uint64_t next() {
    state_ += kStep;
    uint64_t z = state_;
    z = (z ^ (z >> 30U)) * kFirstMultiplier;
    z = (z ^ (z >> 27U)) * kSecondMultiplier;
    return z ^ (z >> 31U);
  }

private:
  uint64_t state_;
};

} // namespace common

#endif
