// SPDX-License-Identifier: MIT
// Parsing of the command line, over one table of options, and loading of
// the session it names.
#include "replay/options.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string_view>

#include "cli/options.h"
#include "common/errors.h"
#include "recordings/readers.h"
#include "replay/simulation.h"
#include "text/printable.h"

namespace replay {

using cli::Argument;
using cli::Arguments;
using cli::exit_status_help;
using cli::help_and_version_lines;
using cli::Option;
using cli::parse_seed;
using cli::read_arguments;
using common::channel_named;
using common::InputError;
using common::UsageError;
using io::OutputTarget;
using recordings::check_standard_input;
using recordings::kStandardInput;
using recordings::parse_frequency;
using recordings::read_intervals;
using recordings::read_status_words;
using recordings::read_trigger_times;
using recordings::read_wfdb_annotations;
using recordings::wfdb_header_beside;

namespace {

// The column at which --help's descriptions begin.
constexpr std::size_t kHelpColumn = 25;

// The command line as it is read: the options so far and the open
// --channel group.
struct Parse {
  Options options;
  // Set by --seed whatever its value, so that parse_options can tell an explicit "--seed 1" from
  // the default, which is also 1.
  bool seeded = false;
  std::optional<Channel> channel;    // the open --channel group
  std::optional<ChannelInput> group; // its input, once named
  // Kept apart from `group` until the group closes, because --fs may come before the input option
  // as well as after it.
  std::optional<double> group_fs;
  std::string group_name; // as given
  // Indexed by the Channel's own value, so the size has to exceed the largest one. Entries stay
  // set once a group closes, which is how a second --channel hr is caught.
  std::array<bool, 3> named = {};
  bool reads_standard_input = false; // an input is "-"
};

// Checks the open group as a whole and moves it into options.inputs; does nothing when none is
// open. It runs at the next --channel and once more after the last argument, since only then is it
// certain that no further option belongs to the group.
void close_group(Parse &p) {
  if (!p.channel) {
    return;
  }
  if (!p.group) {
    throw UsageError("--channel " + p.group_name +
                     ": no input: give --status, --times, --wfdb or "
                     "--intervals");
  }
  const InputKind kind = p.group->kind;
  // Checked here and not in set_input, as "--wfdb - --fs 250" is valid and its --fs is not yet
  // known when --wfdb is read.
  if (kind == InputKind::Wfdb && p.group->path == kStandardInput &&
      !p.group_fs) {
    throw UsageError("--wfdb -: standard input has no .hea beside it: give "
                     "--fs");
  }
  // Refused rather than ignored: the readers of these two kinds take no rate, so a --fs would
  // otherwise be dropped without a word.
  if (p.group_fs &&
      (kind == InputKind::StatusWords || kind == InputKind::Intervals)) {
    throw UsageError("--fs: status words and intervals are at the channel's "
                     "own rate; --fs applies to --times and --wfdb");
  }
  p.group->fs = p.group_fs;
  p.options.inputs.push_back(*p.group);
  // All three are cleared so that nothing carries over: a --fs left behind would count as the next
  // channel's, and an input left behind would make its own look like a second one.
  p.channel.reset();
  p.group.reset();
  p.group_fs.reset();
}

void set_seed(Parse &p, std::string_view option, const std::string &text) {
  p.options.seed = parse_seed(option, text);
  p.seeded = true;
}

void set_stale_after(Parse &p, std::string_view /*option*/,
                     const std::string &text) {
  double value = 0;
  const char *end = std::to_address(text.end());
  const auto r = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so "10s" parses as 10 and is caught
  // only by r.ptr != end. It also reads "inf" and "nan", hence isfinite. "1e999" fails through
  // r.ec. Zero is accepted.
  if (text.empty() || r.ec != std::errc() || r.ptr != end ||
      !std::isfinite(value) || value < 0) {
    throw UsageError("--stale-after: not a number of seconds: " +
                     text::quoted(text));
  }
  p.options.stale_after = value;
}

void set_fs(Parse &p, std::string_view /*option*/, const std::string &text) {
  if (!p.channel) {
    throw UsageError("--fs: give --channel hr|pr|rr before it");
  }
  try {
    // A second --fs in the same group replaces the first.
    p.group_fs = parse_frequency(text, "--fs");
  } catch (const InputError &) {
    throw UsageError("--fs: sample rate must be a positive number, not " +
                     text::quoted(text));
  }
}

void open_channel(Parse &p, std::string_view /*option*/,
                  const std::string &name) {
  // Must come before group_name and channel are overwritten: the checks on the previous group name
  // it in their messages and store its input under its own channel.
  close_group(p);
  p.group_name = name;
  p.channel = channel_named(name);
  if (!p.channel) {
    throw UsageError("--channel: unknown channel " + text::quoted(name) +
                     ": give hr, pr or rr");
  }
  bool &seen = p.named[static_cast<size_t>(*p.channel)];
  if (seen) {
    throw UsageError("--channel " + name + ": given twice");
  }
  seen = true;
}

// The kind is a template parameter so that the four input options share one body and each still
// fits the table as a plain function. The path is only recorded here; nothing is opened.
template <InputKind kind>
void set_input(Parse &p, std::string_view name, const std::string &path) {
  const std::string option(name);
  if (!p.channel) {
    throw UsageError(option + ": give --channel hr|pr|rr before it");
  }
  if (p.group) {
    throw UsageError(option + ": --channel " + p.group_name +
                     " has an input already");
  }
  if (path.empty()) {
    throw UsageError(option + ": needs a file name");
  }
  if (path == kStandardInput) {
    // This flag spans the whole command line, not one group: two channels reading "-" would
    // compete for the same bytes.
    if (p.reads_standard_input) {
      throw UsageError(option + " -: standard input is the input of "
                                "another channel already");
    }
    p.reads_standard_input = true;
  }
  // The rate stays empty until close_group copies group_fs in.
  p.group = ChannelInput{*p.channel, kind, path, std::nullopt};
}

// An output file option: a name is needed, "-" for standard output.
template <std::string Options::*path>
void set_output(Parse &p, std::string_view option, const std::string &value) {
  // An empty path in Options means the output was not asked for, so "--csv=" would otherwise be
  // silently ignored.
  if (value.empty()) {
    throw UsageError(std::string(option) +
                     ": needs a file name ('-' for standard output)");
  }
  p.options.*path = value;
}

using OptionRule = cli::OptionRule<Parse>;

// The one table that both recognises and carries out options: kOptions is derived from it and
// apply() dispatches through it. The text in usage() is written separately, so an option added
// here needs its line there too.
constexpr std::array kRules = {
    OptionRule{{"--seed", true}, set_seed},
    OptionRule{{"--stale-after", true}, set_stale_after},
    OptionRule{{"--csv", true}, set_output<&Options::csv_path>},
    OptionRule{{"--svg", true}, set_output<&Options::svg_path>},
    OptionRule{{"--events", true}, set_output<&Options::events_path>},
    OptionRule{{"--channel", true}, open_channel},
    OptionRule{{"--status", true}, set_input<InputKind::StatusWords>},
    OptionRule{{"--times", true}, set_input<InputKind::TriggerTimes>},
    OptionRule{{"--wfdb", true}, set_input<InputKind::Wfdb>},
    OptionRule{{"--intervals", true}, set_input<InputKind::Intervals>},
    OptionRule{{"--fs", true}, set_fs},
};

constexpr std::array kOptions = cli::options_of(kRules);

void apply(Parse &p, const Argument &argument) {
  if (!cli::apply_rule(kRules, p, argument)) {
    throw UsageError("unknown argument " + text::quoted(argument.value));
  }
}

} // namespace

Options parse_options(const std::vector<std::string> &args) {
  Parse p;
  const Arguments read = read_arguments(args, kOptions);
  // Help and version return before any rule is applied, so the values of other options go
  // unchecked.
  if (read.request != Arguments::Request::run) {
    p.options.help = read.request == Arguments::Request::help;
    p.options.version = read.request == Arguments::Request::version;
    return p.options;
  }
  // Order matters: each input option and --fs attaches to the --channel opened before it.
  for (const Argument &argument : read.items) {
    apply(p, argument);
  }
  close_group(p);
  // Follows close_group, which adds the last channel's input; with a single --channel, inputs
  // would still be empty before it.
  if (p.seeded && !p.options.inputs.empty()) {
    throw UsageError("--seed: applies to the simulated session only");
  }
  return p.options;
}

std::vector<OutputTarget> output_targets(const Options &options) {
  std::vector<OutputTarget> targets;
  for (const auto &[option, path] :
       {std::pair{"--csv", &options.csv_path},
        std::pair{"--svg", &options.svg_path},
        std::pair{"--events", &options.events_path}}) {
    if (!path->empty()) {
      targets.push_back({option, *path});
    }
  }
  return targets;
}

std::vector<std::string> input_paths(const Options &options) {
  std::vector<std::string> paths;
  for (const ChannelInput &input : options.inputs) {
    // A WFDB input on standard input adds no header path, as there is no file name to derive one
    // from.
    if (input.path == kStandardInput) {
      // The file standard input reads, if it is one, is an input too.
      check_standard_input();
      paths.emplace_back("/dev/stdin");
      continue;
    }
    paths.push_back(input.path);
    if (input.kind == InputKind::Wfdb) {
      // Derived from the name alone: for "rec/100.atr" it is "rec/100.hea". main() passes these
      // paths to OutputFiles together with the output targets.
      if (const std::optional<std::string> header =
              wfdb_header_beside(input.path)) {
        paths.push_back(*header);
      }
    }
  }
  return paths;
}

Session load_session(const Options &options) {
  if (options.inputs.empty()) {
    return simulate(options.seed);
  }
  Session session;
  // Each channel is assigned at most once, since open_channel refuses a repeated one. A text
  // input's faults may surface only later, during the replay, as its reader works through the file
  // while the session runs.
  for (const ChannelInput &input : options.inputs) {
    switch (input.kind) {
    case InputKind::StatusWords:
      session[input.channel] = read_status_words(input.path, input.channel);
      break;
    case InputKind::TriggerTimes:
      session[input.channel] =
          read_trigger_times(input.path, input.channel, input.fs);
      break;
    case InputKind::Wfdb:
      session[input.channel] =
          read_wfdb_annotations(input.path, input.channel, input.fs, "--fs");
      break;
    case InputKind::Intervals:
      session[input.channel] = read_intervals(input.path, input.channel);
      break;
    }
  }
  return session;
}

std::string usage() {
  // Defaults are streamed from their constants, so the help follows a change to them. The
  // descriptions are aligned by hand to kHelpColumn, which only the help and version lines take as
  // an argument; changing it means realigning the literals.
  std::ostringstream out;
  out << "Usage: " << kProgram
      << " [OPTION]... "
         "[--channel hr|pr|rr INPUT [--fs HZ]]...\n"
         "Replays a recorded or simulated monitoring session through the "
         "rate library\nas a monitoring host drives it, and prints what the "
         "host would display.\n\n"
         "  --seed N               seed of the simulated session (default "
      << kDefaultSeed
      << ")\n"
         "  --stale-after SECONDS  a rate is stale after this long without "
         "a trigger\n"
         "                         mark (default "
      << kDefaultStaleAfter
      << " s)\n"
         "  --csv FILE             the displayed rates once a second, as "
         "CSV\n"
         "  --svg FILE             the trend chart, as SVG\n"
         "  --events FILE          one CSV row per trigger mark, reset or "
         "interval\n"
         "  --channel hr|pr|rr     replay that channel from one INPUT:\n"
         "    --status FILE        per-sample status words, decimal or "
         "0x-hex\n"
         "    --times FILE         trigger times: sample indices at --fs, "
         "else seconds\n"
         "    --wfdb FILE          WFDB annotations, at the rate of the .hea "
         "beside it\n"
         "    --intervals FILE     intervals in samples, one a line\n"
         "  --fs HZ                sample rate of --times, or of --wfdb "
         "without a .hea;\n"
         "                         one that contradicts the .hea is "
         "refused\n"
      << help_and_version_lines(kHelpColumn)
      << "\nWithout --channel, a simulated five-minute session is replayed.\n"
         "An input FILE '-' is standard input (one input at most; --wfdb - "
         "needs --fs).\nAn output FILE '-' is standard output; the table "
         "then goes to standard error.\nFiles are written whole once every "
         "input has been read, or not at all.\n\n"
      << exit_status_help("the session was replayed and every output written",
                          true);
  return out.str();
}

std::string version_line() { return cli::version_line(kProgram); }

} // namespace replay
