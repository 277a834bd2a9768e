// SPDX-License-Identifier: MIT
// The disclosure: every section computed through the library, then written
// as one markdown report with its data as CSV files (and its figures as
// SVG), all held in memory until the output directory takes them.
//
// What it does not do: it writes no file; the output directory does.
#ifndef PHYSIORATE_DISCLOSE_REPORT_H
#define PHYSIORATE_DISCLOSE_REPORT_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "disclose/real_records.h"
#include "disclose/runs.h"

namespace disclose {

struct Settings {
  uint64_t seed = 1; // the first of the runs' seeds
  int runs = kRuns;  // how many seeded runs
  std::vector<Recording> recordings;
  std::string command_line; // as it is printed in the report
  std::string commit;       // of the sources; empty: not stated
};

// File name to content; disclosure.md is the report.
using Files = std::map<std::string, std::string>;

Files disclosure(const Settings &settings);

} // namespace disclose

#endif
