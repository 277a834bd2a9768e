// SPDX-License-Identifier: MIT
// The three channels as a host sees them: each one's name, its sample rate
// (the one its estimator's scale assumes) and its exported functions, and
// the status bits a host sets in the words it hands over.
//
// What it does not do: it holds no stream and no state; the library's own
// records stay inside the library.
#ifndef PHYSIORATE_COMMON_CHANNELS_H
#define PHYSIORATE_COMMON_CHANNELS_H

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "physiorate.h"

namespace common {

enum class Channel { HR = 0, PR = 1, RR = 2 };
constexpr std::array<Channel, 3> kChannels = {Channel::HR, Channel::PR,
                                              Channel::RR};

constexpr uint16_t kTriggerBit = PHYSIORATE_TRIGGER_BIT;
constexpr uint16_t kResetBit = PHYSIORATE_RESET_BIT;

// The longest interval a host hands an estimator, the widest its argument
// holds: a front end hands a longer gap over as this, which every
// estimator throws out.
constexpr uint16_t kLongestInterval = UINT16_MAX;

// The channel's name, its sample rate (the one its estimator's scale
// assumes), its exported functions, and which of its estimator's answers
// a host on the interval route keeps as the held rate: every one (the
// beat averagers answer a rejected interval with their previous rate) or
// only a positive one (the breath estimator answers it with 0).
struct ChannelInfo {
  const char *name;
  unsigned samples_per_second;
  int32_t (*front_end)(uint16_t, uint16_t);
  int32_t (*estimator)(uint16_t, uint8_t); // the channel's Calc function
  bool keeps_every_answer;
};
const ChannelInfo &info(Channel channel);
std::optional<Channel> channel_named(std::string_view name);

} // namespace common

#endif
