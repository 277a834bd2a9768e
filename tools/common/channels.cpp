// SPDX-License-Identifier: MIT
// The channel table as a host sees it.
#include "common/channels.h"

#include "physiorate.h"

namespace common {

// Keeps one static row per channel, indexed by the enumerator's number, so the rows must follow
// the order of Channel, and turns lowercase names into channels.
const ChannelInfo &info(Channel channel) {
  static const std::array<ChannelInfo, 3> channels = {{
      {"HR", 500, MRI_HR_Cal,
       [](uint16_t i, uint8_t r) -> int32_t { return CalcHR(i, r); }, true},
      {"PR", 200, MRI_PR_Cal,
       [](uint16_t i, uint8_t r) -> int32_t { return CalcPR(i, r); }, true},
      {"RR", 100, MRI_RR_Cal, CalcRR, false},
  }};
  return channels.at(static_cast<size_t>(channel));
}

// Matches the whole name in lower case only: "HR", as the table spells it, gives an empty result.
std::optional<Channel> channel_named(std::string_view name) {
  if (name == "hr") {
    return Channel::HR;
  }
  if (name == "pr") {
    return Channel::PR;
  }
  if (name == "rr") {
    return Channel::RR;
  }
  return std::nullopt;
}

} // namespace common
