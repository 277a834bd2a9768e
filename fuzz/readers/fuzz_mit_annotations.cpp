// SPDX-License-Identifier: MIT
// libFuzzer target: the MIT annotation decoder on any bytes.  The beat
// times it gives never fall and lie within [0, latest].
#include <cstdint>
#include <span>

#include "reader_fuzzing.h"
#include "recordings/mit_annotations.h"
#include "recordings/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  constexpr int64_t kLatest = 7LL * 86400 * 1000; // a week at 1000/s
  const std::span<const uint8_t> bytes(data, size);
  try {
    const std::vector<int64_t> times =
        recordings::decode_mit_beats(bytes, kLatest);
    for (std::size_t i = 0; i < times.size(); ++i) {
      recordings::fuzz::check(times[i] >= 0 && times[i] <= kLatest,
                              "a beat time within the record");
      recordings::fuzz::check(i == 0 || times[i - 1] <= times[i],
                              "beat times never fall");
    }
  } catch (const recordings::AnnotationFault &) {
  }
  // The same bytes through the reader, at a rate the first byte picks.
  if (!bytes.empty()) {
    const common::Channel channel = recordings::fuzz::channel_of(bytes.front());
    const double fs = 1 + bytes.front();
    try {
      auto stream =
          recordings::wfdb_annotations_from(bytes, "fuzz.atr", channel, fs);
      recordings::fuzz::drain(*stream, channel);
    } catch (const common::InputError &) {
    }
  }
  return 0;
}
