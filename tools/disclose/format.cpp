// SPDX-License-Identifier: MIT
// Number formats of the report (format.h), from integers only.
#include "disclose/format.h"

namespace disclose {

// Scales to an integer, rounds, then splits off the fraction, so no floating point is involved.
// The product numerator * scale * 2 has to fit in 64 bits, and the denominator must not be 0.
std::string decimal(int64_t numerator, int64_t denominator, int decimals) {
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) {
    scale *= 10;
  }
  // Adding half the denominator before dividing rounds halves up: 1 / 8 with two decimals gives
  // (200 + 8) / 16 = 13, hence 0.13.
  const int64_t scaled =
      (numerator * scale * 2 + denominator) / (2 * denominator);
  std::string text = std::to_string(scaled / scale);
  if (decimals > 0) {
    std::string fraction = std::to_string(scaled % scale);
    // Restores the leading zeros that to_string drops: 1 / 20 gives scaled 5, padded to "05" for
    // 0.05.
    fraction.insert(0, static_cast<size_t>(decimals) - fraction.size(), '0');
    text += "." + fraction;
  }
  return text;
}

std::string seconds(Micros t) { return decimal(t, kMicrosPerSecond, 2); }

std::string range(int64_t lowest, int64_t highest) {
  return lowest == highest
             ? std::to_string(lowest)
             : std::to_string(lowest) + " to " + std::to_string(highest);
}

std::string hex(uint64_t value) {
  constexpr int kDigits = 16;
  constexpr unsigned kBitsPerDigit = 4;
  std::string text = "0x";
  // Goes from the top digit down, so leading zeros are kept.
  for (int i = kDigits - 1; i >= 0; --i) {
    const unsigned digit =
        static_cast<unsigned>(value >>
                              (static_cast<unsigned>(i) * kBitsPerDigit)) &
        0xFU;
    text += "0123456789ABCDEF"[digit];
  }
  return text;
}

} // namespace disclose
