// The replay host's picture of a session: per channel, the status word of
// every sample at the channel's own rate, and for a simulated session the
// steps in the true rates that the table measures settling after.
#ifndef PHYSIORATE_REPLAY_SESSION_H
#define PHYSIORATE_REPLAY_SESSION_H

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "physiorate.h"

namespace replay {

enum class Channel { HR = 0, PR = 1, RR = 2 };
constexpr std::array<Channel, 3> kChannels = {Channel::HR, Channel::PR,
                                              Channel::RR};

constexpr uint16_t kTriggerBit = PHYSIORATE_TRIGGER_BIT;
constexpr uint16_t kResetBit = PHYSIORATE_RESET_BIT;

// The channel's name, its sample rate (the one its estimator's scale
// assumes) and its exported front end.
struct ChannelInfo {
  const char *name;
  unsigned samples_per_second;
  int32_t (*front_end)(uint16_t, uint16_t);
};
const ChannelInfo &info(Channel channel);
std::optional<Channel> channel_named(std::string_view name);

struct Stream {
  std::vector<uint16_t> status; // one word per sample
  std::string source;           // where it came from, for the table
};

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

// Bad input: the message names the file and, where there is one, the line.
class InputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace replay

#endif
