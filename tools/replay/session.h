// SPDX-License-Identifier: MIT
// The replay host's picture of a session: per channel, the stream it
// replays (held whole for a simulated session, read as the replay goes for
// a recorded one), and for a simulated session the steps in the true rates
// that the table measures settling after.
#ifndef PHYSIORATE_REPLAY_SESSION_H
#define PHYSIORATE_REPLAY_SESSION_H

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/channels.h"
#include "recordings/stream.h"

namespace replay {

using common::Channel;
using recordings::Stream;

// A change of a channel's true rate at a known time (simulated sessions).
struct Step {
  Channel channel;
  double seconds;
  int rate; // per minute, after the step
  std::string what;
};

struct Session {
  std::array<std::optional<Stream>, 3> streams;
  std::vector<Step> steps;

  std::optional<Stream> &operator[](Channel c) {
    return streams[static_cast<size_t>(c)];
  }
  const std::optional<Stream> &operator[](Channel c) const {
    return streams[static_cast<size_t>(c)];
  }
};

} // namespace replay

#endif
