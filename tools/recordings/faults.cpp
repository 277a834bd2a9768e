// SPDX-License-Identifier: MIT
// The words for each fault in a stream's values (faults.h).
#include "recordings/faults.h"

#include <array>

#include "common/channels.h"
#include "recordings/stream.h"

namespace recordings {

namespace {

// Pairs a fault's fixed name with the words for messages. The text is a std::string, not a
// literal, because some entries are joined from constants at run time.
struct Words {
  const char *name;
  std::string text;
};

// Entries are found by position, so they must stand in the order of the Fault enumerators:
// NotAStatusWord is 1 and picks the second entry. The table is static, so the references and
// pointers handed out from it outlast the call.
const std::array<Words, kFaults> &words() {
  const std::string longest = kLongestText;
  static const std::array<Words, kFaults> table = {{
      {"NoStatusWords", "no status words"},
      {"NotAStatusWord", "not a 16-bit status word"},
      {"TooManyStatusWords",
       "more status words than " + longest + " of samples"},
      {"NoTriggerMarks", "no trigger marks"},
      {"NotATimeInSeconds", "not a time in seconds"},
      {"NotASampleIndex", "not a sample index"},
      {"TimeEqualToTheOneAbove", "trigger time equal to the one above it"},
      {"TimeBeforeTheOneAbove", "trigger time before the one above it"},
      {"TimeBeyondLongest", "trigger time beyond " + longest},
      {"NoIntervals", "no intervals"},
      {"NotAnInterval", "not an interval of 1 to " +
                            std::to_string(common::kLongestInterval) +
                            " samples"},
      {"IntervalsBeyondLongest", "intervals reach beyond " + longest},
      {"NotASampleRate", "sample rate must be a positive number, not"},
  }};
  return table;
}

} // namespace

const std::string &fault_text(Fault fault) {
  // at() throws for a value outside the table. An enumerator added without its entry here would
  // shift or empty the words.
  return words().at(static_cast<std::size_t>(fault)).text;
}

const char *fault_name(Fault fault) {
  return words().at(static_cast<std::size_t>(fault)).name;
}

} // namespace recordings
