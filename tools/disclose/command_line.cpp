// SPDX-License-Identifier: MIT
#include "disclose/command_line.h"

#include <charconv>
#include <memory>

#include "chart/chart.h"

namespace disclose {

const char *const kUsage =
    "usage: physiorate-disclose [--seed N] [--wfdb FILE]... "
    "[--wfdb-pulse FILE]... OUTDIR\n"
    "\n"
    "Runs the standard tests of a rate meter through the library and writes\n"
    "OUTDIR/disclosure.md with its data as CSV and its figures as SVG.\n"
    "OUTDIR must not exist or must be an empty directory; nothing else is\n"
    "ever overwritten.\n"
    "\n"
    "  --seed N           seed of the jitter and the artefacts (default 1)\n"
    "  --wfdb FILE        a WFDB annotation file whose beats drive HR\n"
    "  --wfdb-pulse FILE  a WFDB annotation file whose pulses drive PR\n"
    "                     (the record's .hea file must lie beside it)\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 written, 1 bad command line or input, 2 output not "
    "written.\n";

namespace {

uint64_t parse_seed(const std::string &text) {
  uint64_t seed = 0;
  const char *end = std::to_address(text.end());
  const auto [ptr, ec] = std::from_chars(text.data(), end, seed);
  if (text.empty() || ec != std::errc() || ptr != end) {
    throw UsageError("--seed takes a whole number from 0 to 2^64-1, not '" +
                     text + "'");
  }
  return seed;
}

} // namespace

Command parse_command_line(const std::vector<std::string> &args) {
  Command command;
  std::vector<std::string> shown = {"physiorate-disclose"};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    auto value = [&]() -> const std::string & {
      if (i + 1 >= args.size()) {
        throw UsageError(arg + " needs a value");
      }
      return args[++i];
    };
    if (arg == "--help") {
      command.kind = Command::Kind::help;
      return command;
    }
    if (arg == "--version") {
      command.kind = Command::Kind::version;
      return command;
    }
    if (arg == "--seed") {
      command.settings.seed = parse_seed(value());
      shown.insert(shown.end(), {"--seed", args[i]});
    } else if (arg == "--wfdb" || arg == "--wfdb-pulse") {
      const Channel channel = arg == "--wfdb" ? Channel::HR : Channel::PR;
      command.settings.recordings.push_back({value(), channel});
      shown.insert(shown.end(), {arg, args[i]});
    } else if (!arg.empty() && arg[0] == '-') {
      throw UsageError("unknown option '" + arg + "'");
    } else if (!command.output_directory.empty()) {
      throw UsageError("one OUTDIR only, not also '" + arg + "'");
    } else {
      command.output_directory = arg;
    }
  }
  if (command.output_directory.empty()) {
    throw UsageError("no OUTDIR given");
  }
  // The output directory is left out, so that the report does not depend
  // on where it was written.
  shown.emplace_back("OUTDIR");
  command.settings.command_line = chart::shell_command(shown);
  return command;
}

} // namespace disclose
