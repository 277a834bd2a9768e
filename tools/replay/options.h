// The replay host's command line.
//
//   physiorate-replay [--seed N] [--stale-after SECONDS]
//                     [--csv FILE] [--svg FILE]
//                     [--channel hr|pr|rr INPUT [--fs HZ]]...
//
// INPUT is one of --status FILE (per-sample status words), --times FILE
// (trigger times: sample indices with --fs, else seconds) or --wfdb FILE
// (a WFDB annotation file; --fs, or the record's .hea beside it).  Without
// any --channel the built-in simulated session is replayed.
#ifndef PHYSIORATE_REPLAY_OPTIONS_H
#define PHYSIORATE_REPLAY_OPTIONS_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session.h"

namespace replay {

enum class InputKind { StatusWords, TriggerTimes, Wfdb };

struct ChannelInput {
  Channel channel;
  InputKind kind;
  std::string path;
  std::optional<double> fs;
};

struct Options {
  uint64_t seed = 1;
  double stale_after = 10;
  std::string csv_path;
  std::string svg_path;
  std::vector<ChannelInput> inputs; // empty: the simulated session
  bool help = false;
};

// Throws InputError with a message that names the faulty argument.
Options parse_options(const std::vector<std::string> &args);

// Reads every input, or simulates; throws InputError.
Session load_session(const Options &options);

extern const char *const kUsage;

} // namespace replay

#endif
