// SPDX-License-Identifier: MIT
// libFuzzer target: the trigger time reader on any text.  The first byte
// picks the channel and whether the times are seconds or sample indices
// (at one of a few rates); marks after resampling are merged, never out of
// order (the stream would throw std::logic_error, a finding here).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>

#include "reader_fuzzing.h"
#include "recordings/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  if (input.empty()) {
    return 0;
  }
  constexpr std::array<double, 4> kRates = {250, 360, 1000, 62.5};
  const unsigned pick = input.front() / 3U % 5U;
  const std::optional<double> fs =
      pick == 4 ? std::nullopt : std::optional<double>(kRates[pick]);
  return recordings::fuzz::fuzz_text_reader(
      input,
      [fs](std::unique_ptr<std::istringstream> text, common::Channel channel) {
        return recordings::trigger_times_from(std::move(text), "fuzz.txt",
                                              channel, fs);
      });
}
