// SPDX-License-Identifier: MIT
// Recordings for the package: the project's MIT annotation decoder and
// WFDB header reader over bytes the package has read, and the placing of
// trigger times on a channel's samples as the replay host places them.
// Faults come back as a negative status and the message the replay host
// gives for them; no exception crosses into the interpreter.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "physiorate_python.h"
#include "recordings/mit_annotations.h"
#include "recordings/readers.h"

namespace {

void say(const std::string &text, char *message, std::size_t size) {
  if (message == nullptr || size == 0) {
    return;
  }
  const std::span<char> out(message, size);
  const std::size_t length = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), length, out.begin());
  out[length] = '\0';
}

} // namespace

extern "C" {

int physiorate_py_to_samples(int channel, const double *values, size_t n,
                             double divisor, uint64_t *samples) {
  const unsigned fs = physiorate_py_samples_per_second(channel);
  if (fs == 0) {
    return PHYSIORATE_PY_BAD_CHANNEL;
  }
  const std::span<const double> in(values, n);
  const std::span<uint64_t> out(samples, n);
  for (std::size_t i = 0; i < n; ++i) {
    const double seconds = in[i] / divisor;
    out[i] = static_cast<uint64_t>(std::llround(seconds * fs));
  }
  return 0;
}

int64_t physiorate_py_decode_mit(const uint8_t *bytes, size_t n, double fs,
                                 int64_t *times, uint64_t *offset,
                                 char *message, size_t message_size) {
  try {
    const std::vector<int64_t> beats = recordings::decode_mit_beats(
        std::span<const uint8_t>(bytes, n), recordings::latest_sample(fs));
    // Every annotation takes at least one word.
    if (beats.size() > n / 2) {
      return PHYSIORATE_PY_FAULT;
    }
    std::copy(beats.begin(), beats.end(), std::span(times, n / 2).begin());
    return static_cast<int64_t>(beats.size());
  } catch (const recordings::AnnotationFault &fault) {
    *offset = fault.offset();
    say(fault.what(), message, message_size);
    return PHYSIORATE_PY_BAD_INPUT;
  } catch (const std::exception &fault) {
    say(fault.what(), message, message_size);
    return PHYSIORATE_PY_FAULT;
  }
}

int physiorate_py_wfdb_frequency(const char *text, size_t n, const char *name,
                                 double *fs, char *message,
                                 size_t message_size) {
  try {
    std::istringstream in{std::string(text, n)};
    *fs = recordings::wfdb_frequency_from(in, name);
    return 0;
  } catch (const common::InputError &fault) {
    say(fault.what(), message, message_size);
    return PHYSIORATE_PY_BAD_INPUT;
  } catch (const std::exception &fault) {
    say(fault.what(), message, message_size);
    return PHYSIORATE_PY_FAULT;
  }
}

} // extern "C"
