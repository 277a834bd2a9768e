// SPDX-License-Identifier: MIT
// Real recordings (real_records.h): the reference rate and the comparison.
#include "disclose/real_records.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/channels.h"
#include "disclose/response.h"
#include "recordings/readers.h"

namespace disclose {

namespace {

// The reference rate at sample `at` from the marks before it, or 0.
double reference_rate(const std::vector<int64_t> &marks, int64_t at,
                      unsigned fs) {
  const int64_t from = at - int64_t{kReferenceSeconds} * fs;
  const auto first = std::upper_bound(marks.begin(), marks.end(), from);
  const auto last = std::upper_bound(marks.begin(), marks.end(), at);
  if (last - first < kReferenceMarks) {
    return 0;
  }
  const auto intervals = static_cast<double>(last - first - 1);
  const auto span = static_cast<double>(*(last - 1) - *first);
  return 60.0 * fs * intervals / span;
}

// The whole stream in memory: a recording of a day at 500 samples per
// second is 86 MB of status words, and the comparison needs every mark.
std::vector<uint16_t> all_samples(const recordings::Stream &stream) {
  if (!stream.reader) {
    return stream.status;
  }
  std::vector<uint16_t> words;
  std::vector<uint16_t> block(1U << 16U);
  while (const size_t n = stream.reader->fill(block)) {
    words.insert(words.end(), block.begin(),
                 block.begin() + static_cast<std::ptrdiff_t>(n));
  }
  return words;
}

} // namespace

RecordingRow compare_recording(const Recording &recording) {
  // The report has no rate of its own to give a record: it takes the
  // header's, and names no option where there is none.
  const std::vector<uint16_t> words =
      all_samples(recordings::read_wfdb_annotations(
          recording.path, recording.channel, std::nullopt, ""));
  std::vector<int64_t> marks;
  for (size_t s = 0; s < words.size(); ++s) {
    if ((words[s] & common::kTriggerBit) != 0) {
      marks.push_back(static_cast<int64_t>(s));
    }
  }
  const Trace trace = drive(recording.channel, words);
  RecordingRow row{.recording = recording,
                   .seconds = static_cast<int>(trace.display.size()),
                   .compared = 0,
                   .agreeing = 0,
                   .mean_difference = 0,
                   .reference = {},
                   .display = trace.display};
  double difference_sum = 0;
  for (size_t k = 0; k < trace.display.size(); ++k) {
    const double reference =
        reference_rate(marks, static_cast<int64_t>(k * trace.fs), trace.fs);
    const int shown = trace.display[k];
    row.reference.push_back(reference);
    if (reference <= 0 || shown == 0) {
      continue;
    }
    const double difference = std::fabs(shown - reference);
    ++row.compared;
    row.agreeing += within_tolerance(shown, reference) ? 1 : 0;
    difference_sum += difference;
  }
  if (row.compared > 0) {
    row.mean_difference = difference_sum / row.compared;
  }
  return row;
}

} // namespace disclose
