// SPDX-License-Identifier: MIT
// One channel driven as a monitoring host drives it: its reset before a
// stream, then by one of two routes (recordings::Route):
// - the front end, called once a sample with the sample's status word,
//   whose answer is the rate the host shows;
// - the estimator, handed the interval between two trigger marks as the
//   host measures it (the first mark after a reset only arms the channel),
//   where the host keeps the held rate itself: a beat channel's every
//   answer, a breath channel's only when positive (the front ends keep
//   their estimators' answers so).
//
// `Calls` makes the library's calls for the channel: front_end(status,
// reset) and estimator(interval, reset), each returning the answer.
// Exported makes them through the exported functions; a host that checks
// or counts the calls brings its own.
//
// What it does not do: it reads no input and shows nothing; the host
// hands it samples or marks and reads the held rate back (display.h
// shows it once a second).
#ifndef PHYSIORATE_HOST_CHANNEL_HOST_H
#define PHYSIORATE_HOST_CHANNEL_HOST_H

#include <algorithm>
#include <cstdint>

#include "common/channels.h"
#include "recordings/stream.h"

namespace host {

// The interval a host hands over for a gap of `samples`: the gap itself,
// or the longest interval for a longer one, as the front ends do.
constexpr uint16_t handed_interval(uint64_t samples) {
  return static_cast<uint16_t>(
      std::min<uint64_t>(samples, common::kLongestInterval));
}

// Whether a stream needs the host's own reset before it: every stream
// whose first word does not reset the channel itself.
constexpr bool needs_reset(uint16_t first_word) {
  return (first_word & common::kResetBit) == 0;
}

// The library's calls for a channel, through its exported functions.
class Exported {
public:
  explicit Exported(common::Channel channel) : info_(&common::info(channel)) {}
  int32_t front_end(uint16_t status, uint16_t reset) const {
    return info_->front_end(status, reset);
  }
  int32_t estimator(uint16_t interval, uint8_t reset) const {
    return info_->estimator(interval, reset);
  }

private:
  const common::ChannelInfo *info_;
};

template <typename Calls> class ChannelHost {
public:
  ChannelHost(common::Channel channel, recordings::Route route, Calls calls)
      : calls_(calls), route_(route),
        keeps_every_answer_(common::info(channel).keeps_every_answer) {}

  // The host's reset by argument: the channel starts again with no rate
  // held.  Returns the library's answer to the reset.
  int32_t reset() {
    int32_t answer = 0;
    if (route_ == recordings::Route::FrontEnd) {
      answer = calls_.front_end(0, 1);
    } else {
      answer = calls_.estimator(0, 1);
      armed_ = false;
    }
    held_ = 0;
    return answer;
  }

  // The next sample of the stream, by the stream's route.
  void sample(uint16_t status) {
    const uint64_t index = next_++;
    if (route_ == recordings::Route::FrontEnd) {
      held_ = calls_.front_end(status, 0);
    } else if ((status & common::kTriggerBit) != 0) {
      mark(index);
    }
  }

  // `count` plain samples (no bit set) on the front-end route.
  void plain(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
      held_ = calls_.front_end(0, 0);
    }
    next_ += count;
  }

  // The estimator route: a trigger mark at sample `at`, which hands the
  // interval since the mark before, if one came since the reset.
  void mark(uint64_t at) {
    if (armed_) {
      const int32_t rate =
          calls_.estimator(handed_interval(at - last_mark_), 0);
      if (keeps_every_answer_ || rate > 0) {
        held_ = rate;
      }
    }
    armed_ = true;
    last_mark_ = at;
    next_ = at + 1;
  }

  int32_t held() const { return held_; }
  // The samples of the stream done so far.
  uint64_t samples() const { return next_; }

private:
  Calls calls_;
  recordings::Route route_;
  bool keeps_every_answer_;
  int32_t held_ = 0;
  uint64_t next_ = 0;
  bool armed_ = false;     // the estimator route: a mark came since the reset
  uint64_t last_mark_ = 0; // where that mark was
};

} // namespace host

#endif
