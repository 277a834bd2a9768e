// Replays a session through the library as a monitoring host does: one
// front-end call per sample of each channel, in time order, the channels
// interleaved every 10 ms, with a reset before each stream that does not
// begin with one.  Records what the host would display once per second,
// whether each channel's rate is stale, and the events for the chart.
#ifndef PHYSIORATE_REPLAY_REPLAY_H
#define PHYSIORATE_REPLAY_REPLAY_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session.h"

namespace replay {

struct Row {
  uint64_t second = 0; // the row shows the state at the end of this second
  std::array<std::optional<int32_t>, 3> rate; // empty: channel not replayed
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
};

struct Replay {
  std::vector<Row> rows;
  std::array<std::optional<ChannelReplay>, 3> channels;
  double stale_after = 0;
  uint64_t calls = 0;

  const std::optional<ChannelReplay> &operator[](Channel c) const {
    return channels[static_cast<size_t>(c)];
  }
};

// A channel's rate is stale at a row when its last trigger mark (or reset,
// or the start of its stream) lies more than `stale_after` seconds back.
// A stream without samples throws InputError.
Replay run(const Session &session, double stale_after);

} // namespace replay

#endif
