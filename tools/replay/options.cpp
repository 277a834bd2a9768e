// Parsing of the command line and loading of the session it names.
#include "options.h"

#include <charconv>
#include <cmath>

#include "readers.h"
#include "simulation.h"

namespace replay {

const char *const kUsage =
    "usage: physiorate-replay [--seed N] [--stale-after SECONDS]\n"
    "                         [--csv FILE] [--svg FILE]\n"
    "                         [--channel hr|pr|rr INPUT [--fs HZ]]...\n"
    "INPUT: --status FILE  per-sample status words, decimal or 0x-hex\n"
    "       --times FILE   trigger times: sample indices at --fs, else "
    "seconds\n"
    "       --wfdb FILE    WFDB annotations; --fs, or the .hea beside it\n"
    "Without --channel, a simulated five-minute session is replayed.\n";

namespace {

uint64_t parse_seed(const std::string &text) {
  uint64_t value = 0;
  const char *end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) {
    throw InputError("--seed: not a whole number from 0 to 2^64 - 1: '" + text +
                     "'");
  }
  return value;
}

double parse_seconds(const std::string &text) {
  double value = 0;
  const char *end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, value);
  if (text.empty() || r.ec != std::errc() || r.ptr != end ||
      !std::isfinite(value) || value < 0) {
    throw InputError("--stale-after: not a number of seconds: '" + text + "'");
  }
  return value;
}

} // namespace

Options parse_options(const std::vector<std::string> &args) {
  Options options;
  bool seeded = false;
  std::optional<Channel> channel;    // the open --channel group
  std::optional<ChannelInput> group; // its input, once named
  std::optional<double> group_fs;
  std::string group_name; // as given
  std::array<bool, 3> named = {};

  auto close_group = [&] {
    if (!channel) {
      return;
    }
    if (!group) {
      throw InputError("--channel " + group_name +
                       ": no input: give --status, --times or --wfdb");
    }
    if (group_fs && group->kind == InputKind::StatusWords) {
      throw InputError("--fs: status words are at the channel's own rate; "
                       "--fs applies to --times and --wfdb");
    }
    group->fs = group_fs;
    options.inputs.push_back(*group);
    channel.reset();
    group.reset();
    group_fs.reset();
  };

  for (size_t k = 0; k < args.size(); ++k) {
    const std::string &arg = args[k];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    auto value = [&]() -> const std::string & {
      if (k + 1 >= args.size()) {
        throw InputError(arg + ": needs a value");
      }
      return args[++k];
    };
    if (arg == "--seed") {
      options.seed = parse_seed(value());
      seeded = true;
    } else if (arg == "--stale-after") {
      options.stale_after = parse_seconds(value());
    } else if (arg == "--csv") {
      options.csv_path = value();
    } else if (arg == "--svg") {
      options.svg_path = value();
    } else if (arg == "--channel") {
      close_group();
      const std::string &name = value();
      group_name = name;
      channel = channel_named(name);
      if (!channel) {
        throw InputError("--channel: unknown channel '" + name +
                         "': give hr, pr or rr");
      }
      bool &seen = named[static_cast<size_t>(*channel)];
      if (seen) {
        throw InputError("--channel " + name + ": given twice");
      }
      seen = true;
    } else if (arg == "--status" || arg == "--times" || arg == "--wfdb") {
      if (!channel) {
        throw InputError(arg + ": give --channel hr|pr|rr before it");
      }
      if (group) {
        throw InputError(arg + ": --channel " + group_name +
                         " has an input already");
      }
      const InputKind kind = arg == "--status"  ? InputKind::StatusWords
                             : arg == "--times" ? InputKind::TriggerTimes
                                                : InputKind::Wfdb;
      group = ChannelInput{*channel, kind, value(), std::nullopt};
    } else if (arg == "--fs") {
      if (!channel) {
        throw InputError("--fs: give --channel hr|pr|rr before it");
      }
      group_fs = parse_frequency(value(), "--fs");
    } else {
      throw InputError("unknown argument '" + arg + "'");
    }
  }
  close_group();
  if (seeded && !options.inputs.empty()) {
    throw InputError("--seed: applies to the simulated session only");
  }
  if (!options.csv_path.empty() && options.csv_path == options.svg_path) {
    throw InputError("--csv and --svg name the same file");
  }
  return options;
}

Session load_session(const Options &options) {
  if (options.inputs.empty()) {
    return simulate(options.seed);
  }
  Session session;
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
          read_wfdb_annotations(input.path, input.channel, input.fs);
      break;
    }
  }
  return session;
}

} // namespace replay
