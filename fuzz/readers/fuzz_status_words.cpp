// SPDX-License-Identifier: MIT
// libFuzzer target: the status word reader on any text, the channel picked
// by the first byte.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "reader_fuzzing.h"
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) {
    return 0;
  }
  const replay::Channel channel = replay::fuzz::channel_of(data[0]);
  try {
    auto stream = replay::status_words_from(
        std::make_unique<std::istringstream>(
            std::string(reinterpret_cast<const char *>(data) + 1, size - 1)),
        "fuzz.txt", channel);
    replay::fuzz::drain(*stream, channel);
  } catch (const replay::InputError &) {
  }
  return 0;
}
