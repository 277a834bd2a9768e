// SPDX-License-Identifier: MIT
// The disclosure: every section computed through the library, then written
// as one markdown report with its data as CSV files (and its figures as
// SVG), all held in memory until the output directory takes them.
#ifndef PHYSIORATE_DISCLOSE_REPORT_H
#define PHYSIORATE_DISCLOSE_REPORT_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "disclose/recordings.h"

namespace disclose {

struct Settings {
  uint64_t seed = 1;
  std::vector<Recording> recordings;
  std::string command_line; // as it is printed in the report
};

// File name to content; disclosure.md is the report.
using Files = std::map<std::string, std::string>;

Files disclosure(const Settings &settings);

} // namespace disclose

#endif
