// SPDX-License-Identifier: MIT
// Reading of physiorate-disclose's command line, and its --help.
#include "disclose/command_line.h"

#include <array>

#include "cli/options.h"
#include "common/errors.h"
#include "recordings/readers.h"
#include "text/printable.h"
#include "text/shell_words.h"

namespace disclose {

using common::UsageError;

namespace {

// The column at which --help's descriptions begin.
constexpr std::size_t kHelpColumn = 21;

// A commit is named by a hash or a tag: letters, digits and ._/+-, so
// that it goes into the report's markdown and the figures as it stands.
std::string parse_commit(const std::string &text) {
  constexpr size_t kLongest = 100;
  // The empty text needs its own test, since find_first_not_of() gives npos for it just as it does
  // for a text of allowed characters.
  const bool plain =
      !text.empty() && text.size() <= kLongest &&
      text.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._/+-") ==
          std::string::npos;
  if (!plain) {
    throw UsageError("--commit takes a hash or a tag of up to 100 letters, "
                     "digits and ._/+-, not " +
                     text::quoted(text));
  }
  return text;
}

// The command line as it is read, and as the report shows it.
struct Parse {
  Command command;
  std::vector<std::string> shown = {kProgram};
};

// The setting holds the parsed number, while shown takes the value as it was typed, so the report
// repeats the user's own spelling.
void set_seed(Parse &p, std::string_view option, const std::string &value) {
  p.command.settings.seed = cli::parse_seed(option, value);
  p.shown.insert(p.shown.end(), {std::string(option), value});
}

void set_commit(Parse &p, std::string_view option, const std::string &value) {
  p.command.settings.commit = parse_commit(value);
  p.shown.insert(p.shown.end(), {std::string(option), value});
}

// The channel is a template argument, not a parameter, so that both instances keep the same
// signature as the other setters and fit into kRules.
template <Channel channel>
void add_recording(Parse &p, std::string_view option,
                   const std::string &value) {
  const std::string name(option);
  if (value.empty()) {
    throw UsageError(name + ": needs a file name");
  }
  if (value == recordings::kStandardInput) {
    throw UsageError(name + " -: a recording is read from a file with its "
                            ".hea beside it, not from standard input");
  }
  // The settings keep the path as given, and only the copy for the report goes through
  // shown_path(). Recordings are appended, so repeated options add up in the order in which they
  // are applied.
  p.command.settings.recordings.push_back({value, channel});
  p.shown.insert(p.shown.end(), {name, text::shown_path(value)});
}

// Each rule ties an option to the setter that stores its value. A new option needs a row here and
// a line in usage(), whose text is written by hand.
constexpr std::array kRules = {
    cli::OptionRule<Parse>{{"--seed", true}, set_seed},
    cli::OptionRule<Parse>{{"--commit", true}, set_commit},
    cli::OptionRule<Parse>{{"--wfdb", true}, add_recording<Channel::HR>},
    cli::OptionRule<Parse>{{"--wfdb-pulse", true}, add_recording<Channel::PR>},
};

// Derived from the rules, so that the options the reader is given and those that have a setter
// cannot drift apart.
constexpr std::array kOptions = cli::options_of(kRules);

// An empty name stands for "not given yet", so an empty operand does not count as a directory and
// parse_command_line() still throws at its end.
void set_output_directory(Parse &p, const std::string &operand) {
  if (!p.command.output_directory.empty()) {
    throw UsageError("one OUTDIR only, not also " + text::quoted(operand));
  }
  p.command.output_directory = operand;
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
         cli::help_and_version_lines(kHelpColumn) + "\n" +
         cli::exit_status_help("the report was written", false);
}

Command parse_command_line(const std::vector<std::string> &args) {
  Parse p;
  const cli::Arguments read = cli::read_arguments(args, kOptions);
  // Help and version return before any setter has run, so neither needs an OUTDIR, and the
  // settings keep their defaults.
  if (read.request == cli::Arguments::Request::help) {
    p.command.kind = Command::Kind::help;
    return p.command;
  }
  if (read.request == cli::Arguments::Request::version) {
    p.command.kind = Command::Kind::version;
    return p.command;
  }
  for (const cli::Argument &argument : read.items) {
    // An argument that no rule takes is treated as the operand, which makes a second one a usage
    // error.
    if (!cli::apply_rule(kRules, p, argument)) {
      set_output_directory(p, argument.value);
    }
  }
  // This can be checked only after the loop, because any of the items may turn out to be the
  // operand.
  if (p.command.output_directory.empty()) {
    throw UsageError("no OUTDIR given");
  }
  // The output directory is left out, so that the report does not depend
  // on where it was written.
  p.shown.emplace_back("OUTDIR");
  // Built last, once every setter has added its words: the arguments "--seed 7 out" are shown as
  // physiorate-disclose --seed 7 OUTDIR.
  p.command.settings.command_line = text::shell_command(p.shown);
  return p.command;
}

} // namespace disclose
