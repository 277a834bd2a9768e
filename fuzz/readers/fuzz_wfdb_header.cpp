// SPDX-License-Identifier: MIT
// libFuzzer target: the WFDB header reader on any text.  A rate it gives
// is a positive finite number.
#include <cmath>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include "reader_fuzzing.h"
#include "recordings/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  std::istringstream in(std::string(input.begin(), input.end()));
  try {
    const double fs = recordings::wfdb_frequency_from(in, "fuzz.hea");
    recordings::fuzz::check(fs > 0 && std::isfinite(fs),
                            "a positive finite rate");
  } catch (const common::InputError &) {
  }
  return 0;
}
