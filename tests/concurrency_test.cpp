// SPDX-License-Identifier: MIT
// Three threads, one channel each, through its front end and its estimator
// at full speed: each thread's results equal those of the same stream run
// alone.  Built with ThreadSanitizer, this also shows that calls on
// different channels share no state.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <thread>

#include "physiorate.h"

namespace {

struct Channel {
  int32_t (*front_end)(uint16_t, uint16_t);
  int32_t (*estimator)(uint16_t, uint8_t);
  uint32_t gap; // the stream's typical gap between marks
};

int32_t hr_estimator(uint16_t interval, uint8_t reset) {
  return CalcHR(interval, reset);
}
int32_t pr_estimator(uint16_t interval, uint8_t reset) {
  return CalcPR(interval, reset);
}

const std::array<Channel, 3> kChannels = {{{MRI_HR_Cal, hr_estimator, 500},
                                           {MRI_PR_Cal, pr_estimator, 200},
                                           {MRI_RR_Cal, CalcRR, 300}}};

struct Result {
  uint64_t digest = 1469598103934665603ULL;
  uint64_t rated = 0; // calls that returned a rate

  void mix(int32_t value) {
    digest = (digest ^ static_cast<uint32_t>(value)) * 1099511628211ULL;
    rated += value != 0 ? 1 : 0;
  }
  bool operator==(const Result &) const = default;
};

// A digest of every result of a deterministic stream on one channel: marks
// around the typical gap with jitter, now and then a direct estimator call,
// a reset by status bit, or a reset of the estimator alone.
Result drive(const Channel &channel, uint64_t samples, uint64_t seed) {
  Result result;
  uint64_t random = seed;
  auto next = [&random]() {
    random ^= random << 13;
    random ^= random >> 7;
    random ^= random << 17;
    return random;
  };
  result.mix(channel.front_end(0, 1));
  uint64_t until_mark = channel.gap;
  for (uint64_t i = 0; i < samples; ++i) {
    uint16_t status = static_cast<uint16_t>(next() & 0x5FFF);
    if (--until_mark == 0) {
      status |= 0x8000;
      until_mark = channel.gap - channel.gap / 8 + next() % (channel.gap / 4);
      const uint64_t event = next() % 64;
      if (event == 0) {
        result.mix(channel.estimator(static_cast<uint16_t>(channel.gap), 0));
      } else if (event == 1) {
        result.mix(channel.estimator(0, 1));
      } else if (event == 2) {
        status |= 0x2000;
      }
    }
    result.mix(channel.front_end(status, 0));
  }
  return result;
}

TEST(Concurrency, ChannelsOnThreeThreadsGiveTheirSoloResults) {
  RecordProperty("requirements", "LIB-THREADS LIB-CHANNELS-INDEPENDENT");
  constexpr uint64_t kSamples = 3'000'000;
  constexpr uint64_t kSeed = 88172645463325252ULL;
  std::array<Result, 3> solo;
  for (size_t c = 0; c < 3; ++c) {
    solo[c] = drive(kChannels[c], kSamples, kSeed + c);
    EXPECT_GT(solo[c].rated, kSamples / 2) << "channel " << c << " has rates";
  }
  std::array<Result, 3> threaded;
  std::array<std::thread, 3> threads;
  for (size_t c = 0; c < 3; ++c) {
    threads[c] = std::thread([c, &threaded] {
      threaded[c] = drive(kChannels[c], kSamples, kSeed + c);
    });
  }
  for (std::thread &thread : threads) {
    thread.join();
  }
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_TRUE(threaded[c] == solo[c]) << "channel " << c;
  }
}

} // namespace
