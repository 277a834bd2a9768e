// SPDX-License-Identifier: MIT
// The replay host's picture of a session: per channel, the status word of
// every sample at the channel's own rate (held whole for a simulated
// session, read as the replay goes for a recorded one) and the route by
// which the host hands it to the library, and for a simulated session the
// steps in the true rates that the table measures settling after.
#ifndef PHYSIORATE_REPLAY_SESSION_H
#define PHYSIORATE_REPLAY_SESSION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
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
  int32_t (*estimator)(uint16_t, uint8_t); // the channel's Calc function
};
const ChannelInfo &info(Channel channel);
std::optional<Channel> channel_named(std::string_view name);

// The longest stream any input form gives, the same for all of them.
constexpr uint64_t kLongestSeconds = uint64_t{7} * 24 * 3600;
constexpr const char *kLongestText = "7 days";

// The samples of a stream as they are read: a reader fills the front of
// `out` and says how many it filled, 0 once the stream has ended.  Faults
// in the input throw InputError when the replay reaches them.
class SampleSource {
public:
  SampleSource() = default;
  SampleSource(const SampleSource &) = delete;
  SampleSource(SampleSource &&) = delete;
  SampleSource &operator=(const SampleSource &) = delete;
  SampleSource &operator=(SampleSource &&) = delete;
  virtual ~SampleSource() = default;
  virtual std::size_t fill(std::span<uint16_t> out) = 0;
  // Trigger marks that fell on one sample with the one before them when
  // the input was resampled to the channel's rate, so far.
  virtual uint64_t merged() const { return 0; }
};

// How the host hands a stream to its channel: every status word to the
// front end, or the interval closed by each trigger mark to the estimator.
enum class Route { FrontEnd, Intervals };

struct Stream {
  std::vector<uint16_t> status; // one word per sample, when held whole
  std::string source;           // where it came from, for the table
  // When set, the samples come from here instead, read as the replay runs;
  // such a stream can be replayed once.
  std::shared_ptr<SampleSource> reader = nullptr;
  Route route = Route::FrontEnd;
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

} // namespace replay

#endif
