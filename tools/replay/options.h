// SPDX-License-Identifier: MIT
// The replay host's command line.
//
//   physiorate-replay [--seed N] [--stale-after SECONDS]
//                     [--csv FILE] [--svg FILE] [--events FILE]
//                     [--channel hr|pr|rr INPUT [--fs HZ]]...
//
// INPUT is one of --status FILE (per-sample status words), --times FILE
// (trigger times: sample indices with --fs, else seconds), --wfdb FILE
// (a WFDB annotation file at the rate of the record's .hea beside it, which
// a --fs must agree with, or at --fs without one) or
// --intervals FILE (intervals in samples, one a line); "-" is standard
// input, for one input at most.  Without any --channel the built-in
// simulated session is replayed.  A long option takes its value as the
// next argument or after '=' (--csv=out.csv).
#ifndef PHYSIORATE_REPLAY_OPTIONS_H
#define PHYSIORATE_REPLAY_OPTIONS_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "io/safe_output.h"
#include "replay/session.h"

namespace replay {

constexpr const char *kProgram = "physiorate-replay";

enum class InputKind { StatusWords, TriggerTimes, Wfdb, Intervals };

struct ChannelInput {
  Channel channel;
  InputKind kind;
  std::string path;
  std::optional<double> fs;
};

constexpr uint64_t kDefaultSeed = 1;
constexpr double kDefaultStaleAfter = 10; // seconds

struct Options {
  uint64_t seed = kDefaultSeed;
  double stale_after = kDefaultStaleAfter;
  // Output files; empty: not asked for.  "-" is standard output.
  std::string csv_path;
  std::string svg_path;
  std::string events_path;
  std::vector<ChannelInput> inputs; // empty: the simulated session
  bool help = false;
  bool version = false;
};

// Throws UsageError with a message that names the faulty argument.
Options parse_options(const std::vector<std::string> &args);

// The outputs asked for, in the order --csv, --svg, --events.
std::vector<io::OutputTarget> output_targets(const Options &options);

// Every file the run reads: each input, and for a WFDB input the record's
// .hea beside it; for "-", /dev/stdin.  Called before any output is
// opened: throws InputError when "-" is an input and standard input is
// closed (the first file opened would take its place) or a directory.
std::vector<std::string> input_paths(const Options &options);

// Reads every input, or simulates; throws InputError.
Session load_session(const Options &options);

// The --help text, with the defaults and the exit statuses.
std::string usage();

// The --version line: the library's version, as the build states it.
std::string version_line();

} // namespace replay

#endif
