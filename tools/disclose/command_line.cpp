// SPDX-License-Identifier: MIT
// Reading of physiorate-disclose's command line, and its --help.
#include "disclose/command_line.h"

#include <array>

#include "common/errors.h"
#include "common/options.h"
#include "common/printable.h"
#include "common/shell_words.h"
#include "recordings/readers.h"

namespace disclose {

using common::UsageError;

namespace {

// The column at which --help's descriptions begin.
constexpr std::size_t kHelpColumn = 21;

constexpr std::array kOptions = {
    common::Option{"--seed", true},
    common::Option{"--commit", true},
    common::Option{"--wfdb", true},
    common::Option{"--wfdb-pulse", true},
};

// A commit is named by a hash or a tag: letters, digits and ._/+-, so
// that it goes into the report's markdown and the figures as it stands.
std::string parse_commit(const std::string &text) {
  constexpr size_t kLongest = 100;
  const bool plain =
      !text.empty() && text.size() <= kLongest &&
      text.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/+-") ==
          std::string::npos;
  if (!plain) {
    throw UsageError("--commit takes a hash or a tag of up to 100 letters, "
                     "digits and ._/+-, not " +
                     common::quoted(text));
  }
  return text;
}

} // namespace

std::string usage() {
  return std::string("Usage: ") + kProgram +
         " [--seed N] [--commit REV] [--wfdb FILE]... [--wfdb-pulse FILE]... "
         "OUTDIR\n"
         "\n"
         "Runs the standard tests of a rate meter through the library and "
         "writes\n"
         "OUTDIR/disclosure.md with its data as CSV and its figures as SVG.\n"
         "OUTDIR must not exist or must be an empty directory; nothing else "
         "is\n"
         "ever overwritten.\n"
         "\n"
         "  --seed N           first seed of the seeded runs (default 1)\n"
         "  --commit REV       the commit of the sources, named in the report\n"
         "  --wfdb FILE        a WFDB annotation file whose beats drive HR\n"
         "  --wfdb-pulse FILE  a WFDB annotation file whose pulses drive PR\n"
         "                     (the record's .hea file must lie beside it)\n" +
         common::help_and_version_lines(kHelpColumn) + "\n" +
         common::exit_status_help("the report was written", false);
}

Command parse_command_line(const std::vector<std::string> &args) {
  Command command;
  const common::Arguments read = common::read_arguments(args, kOptions);
  if (read.request == common::Arguments::Request::help) {
    command.kind = Command::Kind::help;
    return command;
  }
  if (read.request == common::Arguments::Request::version) {
    command.kind = Command::Kind::version;
    return command;
  }
  std::vector<std::string> shown = {kProgram};
  for (const common::Argument &argument : read.items) {
    const std::string option(argument.option);
    if (option == "--seed") {
      command.settings.seed = common::parse_seed(option, argument.value);
      shown.insert(shown.end(), {option, argument.value});
    } else if (option == "--commit") {
      command.settings.commit = parse_commit(argument.value);
      shown.insert(shown.end(), {option, argument.value});
    } else if (option == "--wfdb" || option == "--wfdb-pulse") {
      if (argument.value.empty()) {
        throw UsageError(option + ": needs a file name");
      }
      if (argument.value == recordings::kStandardInput) {
        throw UsageError(option + " -: a recording is read from a file with "
                                  "its .hea beside it, not from standard "
                                  "input");
      }
      const Channel channel = option == "--wfdb" ? Channel::HR : Channel::PR;
      command.settings.recordings.push_back({argument.value, channel});
      shown.insert(shown.end(), {option, common::shown_path(argument.value)});
    } else if (!command.output_directory.empty()) {
      throw UsageError("one OUTDIR only, not also " +
                       common::quoted(argument.value));
    } else {
      command.output_directory = argument.value;
    }
  }
  if (command.output_directory.empty()) {
    throw UsageError("no OUTDIR given");
  }
  // The output directory is left out, so that the report does not depend
  // on where it was written.
  shown.emplace_back("OUTDIR");
  command.settings.command_line = common::shell_command(shown);
  return command;
}

} // namespace disclose
