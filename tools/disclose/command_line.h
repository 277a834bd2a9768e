// SPDX-License-Identifier: MIT
// The command line of physiorate-disclose: the seed, the recordings and
// the output directory, read over the options every host program shares
// (cli/options.h).
//
// What it does not do: it opens no file; the recordings are read and the
// directory is checked when the report is made and written.
#ifndef PHYSIORATE_DISCLOSE_COMMAND_LINE_H
#define PHYSIORATE_DISCLOSE_COMMAND_LINE_H

#include <string>
#include <vector>

#include "disclose/report.h"

namespace disclose {

constexpr const char *kProgram = "physiorate-disclose";

struct Command {
  enum class Kind { report, help, version } kind = Kind::report;
  std::string output_directory;
  Settings settings;
};

// The --help text, with the exit statuses.
std::string usage();

// Throws common::UsageError on anything it does not understand.
Command parse_command_line(const std::vector<std::string> &args);

} // namespace disclose

#endif
