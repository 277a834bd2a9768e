// SPDX-License-Identifier: MIT
// Reading of a command line over a table of options, and the parts of
// every program's --help and --version.
#include "cli/options.h"

#include <charconv>
#include <memory>
#include <sstream>

#include "common/errors.h"
#include "physiorate.h"
#include "text/printable.h"

namespace cli {

using common::kExitBadInput;
using common::kExitDone;
using common::kExitFault;
using common::kExitMismatch;
using common::kExitOutput;
using common::kExitUsage;
using common::UsageError;
using text::quoted;

namespace {

// Turns a command line into items in the order given, and writes the help and version texts that
// programs share. read_arguments() finds each option through option_named(), and wrong input ends
// in a UsageError. These three objects are recognised by address, not by name, so the lookup has
// to hand back references to them.
constexpr Option kHelp{"--help", false};
constexpr Option kShortHelp{"-h", false};
constexpr Option kVersion{"--version", false};

// The shared options are searched first, so a table entry with the same name is never reached. The
// error quotes the whole argument, including any "=value".
const Option &option_named(std::string_view name, const std::string &arg,
                           std::span<const Option> options) {
  for (const Option *known : {&kHelp, &kShortHelp, &kVersion}) {
    if (known->name == name) {
      return *known;
    }
  }
  for (const Option &known : options) {
    if (known.name == name) {
      return known;
    }
  }
  throw UsageError("unknown argument " + quoted(arg));
}

} // namespace

Arguments read_arguments(const std::vector<std::string> &args,
                         std::span<const Option> options) {
  Arguments read;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string &arg = args[k];
    if (arg.empty()) {
      throw UsageError("an empty operand: give a name");
    }
    // A lone "-" or "--" also starts with '-', so it is looked up as an option.
    if (arg.front() != '-') {
      read.items.push_back({{}, arg});
      continue;
    }
    // Only a long option is split, at its first '='. Without one, npos makes substr() take the
    // whole argument as the name.
    const std::size_t equals =
        arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const Option &known = option_named(name, arg, options);
    // Checked before the help and version request, so "--help=x" is an error.
    if (equals != std::string::npos && !known.takes_value) {
      throw UsageError(std::string(known.name) + ": takes no value");
    }
    if (&known == &kHelp || &known == &kShortHelp || &known == &kVersion) {
      read.request = &known == &kVersion ? Arguments::Request::version
                                         : Arguments::Request::help;
      return read;
    }
    if (!known.takes_value) {
      // The item views the name in the table, not the argument's text, so the table's names must
      // outlive the result.
      read.items.push_back({known.name, {}});
    } else if (equals != std::string::npos) {
      // "--csv=" gives an empty value, and "--csv=a=b" gives "a=b".
      read.items.push_back({known.name, arg.substr(equals + 1)});
    } else if (k + 1 < args.size()) {
      // The next argument is taken as it stands, even if it starts with '-' or is empty; ++k keeps
      // the loop from reading it again.
      read.items.push_back({known.name, args[++k]});
    } else {
      throw UsageError(std::string(known.name) + ": needs a value");
    }
  }
  return read;
}

uint64_t parse_seed(std::string_view option, const std::string &text) {
  uint64_t value = 0;
  const char *end = std::to_address(text.end());
  const auto r = std::from_chars(text.data(), end, value);
  // from_chars() takes no sign or leading space and reports overflow in ec. It stops quietly at
  // "12x" after the 2, so the end is compared too.
  if (text.empty() || r.ec != std::errc() || r.ptr != end) {
    throw UsageError(
        std::string(option) +
        ": not a whole number from 0 to 2^64 - 1: " + quoted(text));
  }
  return value;
}

std::string version_line(std::string_view program) {
  return std::string(program) + " (physiorate) " + PHYSIORATE_VERSION_STRING +
         "\n";
}

std::string help_and_version_lines(std::size_t column) {
  const std::string help = "  -h, --help";
  const std::string version = "  --version";
  // `column` must be at least 12, the length of the help text, because the subtraction is
  // unsigned. At 20, the padding is 8 and 9 spaces.
  return help + std::string(column - help.size(), ' ') +
         "show this help and exit\n" + version +
         std::string(column - version.size(), ' ') +
         "show the version and exit\n";
}

std::string exit_status_help(std::string_view done, bool mismatch) {
  std::ostringstream out;
  out << "Exit status:\n"
      << "  " << kExitDone << "  " << done << "\n"
      << "  " << kExitBadInput
      << "  bad input: a file that cannot be read or used\n"
      << "  " << kExitUsage
      << "  usage error: a wrong command line, or an output that is an "
         "input\n";
  if (mismatch) {
    out << "  " << kExitMismatch
        << "  the library and the tool's shadow of it disagree\n";
  }
  out << "  " << kExitOutput << "  an output could not be written\n"
      << "  " << kExitFault
      << "  any other fault (out of memory, an internal error)\n";
  return out.str();
}

} // namespace cli
