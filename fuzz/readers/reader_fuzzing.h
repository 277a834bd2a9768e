// SPDX-License-Identifier: MIT
// What the reader fuzz targets share: draining a stream as the replay
// does, and the checks that hold for every stream a reader gives.  An
// InputError is the expected answer to bad bytes; anything else (a crash,
// a sanitizer report, another exception, a broken check) is a finding.
#ifndef PHYSIORATE_FUZZ_READER_FUZZING_H
#define PHYSIORATE_FUZZ_READER_FUZZING_H

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <span>
#include <sstream>
#include <string>

#include "common/channels.h"
#include "common/errors.h"
#include "recordings/stream.h"

namespace recordings::fuzz {

inline void check(bool holds, const char *what) {
  if (!holds) {
    std::cerr << "reader check failed: " << what << "\n";
    std::abort();
  }
}

// The channel a fuzz input picks with its first byte.
inline common::Channel channel_of(uint8_t byte) {
  return common::kChannels[byte % 3U];
}

// Reads the stream as the replay does, up to `enough` samples: a stream of
// a week is mostly runs of plain samples, and reading all of it would slow
// the fuzzer down a thousandfold for no new path.  Within that, it never
// gives more samples than 7 days at the channel's rate and the second
// after the last mark, and once ended it stays ended.
inline void drain(SampleSource &source, common::Channel channel) {
  constexpr uint64_t kEnough = uint64_t{1} << 22U;
  const uint64_t fs = common::info(channel).samples_per_second;
  const uint64_t most = (kLongestSeconds + 1) * fs + 1;
  std::array<uint16_t, 4096> block{};
  uint64_t samples = 0;
  while (samples < kEnough) {
    const std::size_t n = source.fill(block);
    check(n <= block.size(), "fill within its block");
    if (n == 0) {
      check(source.fill(block) == 0, "an ended stream stays ended");
      return;
    }
    samples += n;
    check(samples <= most, "at most 7 days of samples");
  }
}

// Runs a text reader on the input after its first byte, which picks the
// channel: `open(text, channel)` gives the stream, which is drained.
template <typename Open>
int fuzz_text_reader(std::span<const uint8_t> input, Open open) {
  if (input.empty()) {
    return 0;
  }
  const common::Channel channel = channel_of(input.front());
  const std::span<const uint8_t> text = input.subspan(1);
  try {
    auto stream = open(std::make_unique<std::istringstream>(
                           std::string(text.begin(), text.end())),
                       channel);
    drain(*stream, channel);
  } catch (const common::InputError &) {
  }
  return 0;
}

} // namespace recordings::fuzz

#endif
