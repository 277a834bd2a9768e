// SPDX-License-Identifier: MIT
// The words for each fault the readers find in a stream's values, in one
// place: the readers say them with the file and line, and the Python
// package, through its native helper, with the argument and index.
//
// What it does not do: it names no file and no tool; the caller says
// where the fault lies.
#ifndef PHYSIORATE_RECORDINGS_FAULTS_H
#define PHYSIORATE_RECORDINGS_FAULTS_H

#include <cstddef>
#include <string>

namespace recordings {

enum class Fault {
  NoStatusWords,
  NotAStatusWord,
  TooManyStatusWords,
  NoTriggerMarks,
  NotATimeInSeconds,
  NotASampleIndex,
  TimeEqualToTheOneAbove,
  TimeBeforeTheOneAbove,
  TimeBeyondLongest,
  NoIntervals,
  NotAnInterval,
  IntervalsBeyondLongest,
  NotASampleRate,
};
constexpr std::size_t kFaults = 13;

// The fault's words ("not a 16-bit status word").
const std::string &fault_text(Fault fault);
// Its name, for a table keyed by name ("NotAStatusWord").
const char *fault_name(Fault fault);

} // namespace recordings

#endif
