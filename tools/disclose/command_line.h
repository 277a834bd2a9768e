// SPDX-License-Identifier: MIT
// The command line of physiorate-disclose.
#ifndef PHYSIORATE_DISCLOSE_COMMAND_LINE_H
#define PHYSIORATE_DISCLOSE_COMMAND_LINE_H

#include <stdexcept>
#include <string>
#include <vector>

#include "disclose/report.h"

namespace disclose {

class UsageError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct Command {
  enum class Kind { report, help, version } kind = Kind::report;
  std::string output_directory;
  Settings settings;
};

extern const char *const kUsage;

// Throws UsageError on anything it does not understand.
Command parse_command_line(const std::vector<std::string> &args);

} // namespace disclose

#endif
