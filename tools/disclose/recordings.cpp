// SPDX-License-Identifier: MIT
#include "recordings.h"

#include <algorithm>
#include <cmath>

#include "readers.h"

namespace disclose {

// The binary searches need `marks` in ascending order; compare_recording ensures it by scanning
// samples in order.
double reference_rate(const std::vector<int64_t> &marks, int64_t at,
                      unsigned fs) {
  const int64_t from = at - int64_t{kReferenceSeconds} * fs;
  // Both ends use upper_bound, so a mark exactly at `from` is left out and one at `at` counts.
  const auto first = std::upper_bound(marks.begin(), marks.end(), from);
  const auto last = std::upper_bound(marks.begin(), marks.end(), at);
  if (last - first < kReferenceMarks) {
    return 0;
  }
  const auto intervals = static_cast<double>(last - first - 1);
  const auto span = static_cast<double>(*(last - 1) - *first);
  // At 200 samples per second with marks every 160 and `at` 2000, marks 160 to 1920 give 11
  // intervals over 1760 samples: 75 per minute.
  return 60.0 * fs * intervals / span;
}

RecordingRow compare_recording(const Recording &recording) {
  const replay::Stream stream = replay::read_wfdb_annotations(
      recording.path, recording.channel, std::nullopt);
  std::vector<int64_t> marks;
  for (size_t s = 0; s < stream.status.size(); ++s) {
    if ((stream.status[s] & replay::kTriggerBit) != 0) {
      marks.push_back(static_cast<int64_t>(s));
    }
  }
  const Trace trace = drive(recording.channel, stream.status);
  RecordingRow row{recording, static_cast<int>(trace.display.size()), 0, 0, 0};
  double difference_sum = 0;
  for (size_t k = 0; k < trace.display.size(); ++k) {
    // Taken at sample k * fs, the moment display[k] stands for, using no later marks.
    const double reference =
        reference_rate(marks, static_cast<int64_t>(k * trace.fs), trace.fs);
    const int shown = trace.display[k];
    if (reference <= 0 || shown == 0) {
      continue;
    }
    const double difference = std::fabs(shown - reference);
    ++row.compared;
    // The 10% takes over above 50 per minute: ±5 at 40, ±12 at 120.
    row.agreeing += difference <= std::max(5.0, 0.1 * reference) ? 1 : 0;
    difference_sum += difference;
  }
  // With no second compared, the mean stays 0 and the division by zero is avoided.
  if (row.compared > 0) {
    row.mean_difference = difference_sum / row.compared;
  }
  return row;
}

} // namespace disclose
