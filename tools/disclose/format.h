// SPDX-License-Identifier: MIT
// Number formats of the report, from integers so that every platform
// prints the same text.
//
// What it does not do: no locale, no floating point, no negative numbers.
#ifndef PHYSIORATE_DISCLOSE_FORMAT_H
#define PHYSIORATE_DISCLOSE_FORMAT_H

#include <cstdint>
#include <string>

#include "disclose/rhythm.h"

namespace disclose {

// numerator / denominator with `decimals` decimals, rounded half up;
// both non-negative.
std::string decimal(int64_t numerator, int64_t denominator, int decimals);

// Microseconds as seconds with two decimals.
std::string seconds(Micros t);

// A range "a" or "a to b".
std::string range(int64_t lowest, int64_t highest);

// A 64-bit constant as 0x and sixteen upper-case hexadecimal digits.
std::string hex(uint64_t value);

} // namespace disclose

#endif
