// SPDX-License-Identifier: MIT
// libFuzzer target: the interval reader on any text, the channel picked by
// the first byte.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "reader_fuzzing.h"
#include "recordings/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return recordings::fuzz::fuzz_text_reader(
      {data, size},
      [](std::unique_ptr<std::istringstream> text, common::Channel channel) {
        return recordings::intervals_from(std::move(text), "fuzz.txt", channel);
      });
}
