// SPDX-License-Identifier: MIT
// Replays a session through the library as a monitoring host does: one
// front-end call per sample of each channel, in time order, the channels
// interleaved every 10 ms, with a reset before each stream that does not
// begin with one; or, for a stream of intervals, one estimator call per
// interval at the time its closing mark falls.  The samples stream through
// as they are read: what is kept is one row per second and the marks and
// resets for the chart, and the per-interval event log goes out as it
// happens.
#ifndef PHYSIORATE_REPLAY_REPLAY_H
#define PHYSIORATE_REPLAY_REPLAY_H

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "replay/session.h"

namespace replay {

struct Row {
  uint64_t second = 0; // the row shows the state at the end of this second
  // Empty for a channel not replayed and for every row after its stream
  // ended.
  std::array<std::optional<int32_t>, 3> rate;
  std::array<bool, 3> stale{};
};

struct ChannelReplay {
  std::string source;
  std::vector<double> marks;  // seconds
  std::vector<double> resets; // seconds
  uint64_t intervals = 0;
  uint64_t rejected = 0;
  std::optional<double> first_rate_at;
  int32_t first_rate = 0;
  uint64_t samples = 0;
  uint64_t merged = 0; // marks merged with the one before on resampling
  recordings::Route route = recordings::Route::FrontEnd;
};

// The host's calls into the library, by route: status words handed to the
// front ends and intervals to the estimators, and on each route the host's
// resets by argument; a status word carrying RESET_BIT is a status word,
// and a reset too, counted as such.
struct Calls {
  uint64_t status_words = 0;
  uint64_t reset_words = 0; // of the status words, those with RESET_BIT
  uint64_t front_end_resets = 0;
  uint64_t intervals = 0;
  uint64_t estimator_resets = 0;
};

struct Replay {
  std::vector<Row> rows;
  std::array<std::optional<ChannelReplay>, 3> channels;
  double stale_after = 0;
  Calls calls;
  std::vector<std::string> warnings; // for the user, one line each

  const std::optional<ChannelReplay> &operator[](Channel c) const {
    return channels[static_cast<size_t>(c)];
  }
};

// A channel's rate is stale at a row when its last trigger mark (or reset,
// or the start of its stream) lies more than `stale_after` seconds back.
// A stream without samples throws InputError, and so does any fault a
// reader finds on the way.  With `events`, one CSV line per trigger mark,
// reset and handed interval goes there as the replay runs.  A library
// answer that differs from its shadow's throws LibraryMismatch.
Replay run(const Session &session, double stale_after,
           std::ostream *events = nullptr);

} // namespace replay

#endif
