// SPDX-License-Identifier: MIT
// Real recordings: the beats of a WFDB annotation file as trigger marks on
// a channel, and the displayed rate compared once a second with the rate
// of the reference beats themselves: 60 times the number of intervals
// that ended in the last ten seconds, divided by their span; agreeing
// where within ±5 per minute or 10%, whichever is greater.
//
// What it does not do: it opens and decodes no file itself; the
// recordings module does, and its errors pass through unchanged.
#ifndef PHYSIORATE_DISCLOSE_REAL_RECORDS_H
#define PHYSIORATE_DISCLOSE_REAL_RECORDS_H

#include <cstdint>
#include <string>
#include <vector>

#include "disclose/monitor.h"

namespace disclose {

constexpr int kReferenceSeconds = 10;
constexpr int kReferenceMarks = 3; // fewer in the last ten seconds: none

struct Recording {
  std::string path; // as given on the command line
  Channel channel;
};

struct RecordingRow {
  Recording recording;
  int seconds = 0;  // length of the record, whole seconds
  int compared = 0; // seconds with both a reference and a displayed rate
  int agreeing = 0; // within the tolerance of the reference (response.h)
  double mean_difference = 0;    // mean absolute difference, per minute
  std::vector<double> reference; // per second; 0 where there is none
  std::vector<int32_t> display;  // per second
};

RecordingRow compare_recording(const Recording &recording);

} // namespace disclose

#endif
