// SPDX-License-Identifier: MIT
// The simulated session: the same seed gives the same session, and the
// session holds every event it promises, both in its streams and in what
// the library makes of them.
#include "replay/simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "replay/replay.h"

namespace replay {

using common::info;
using common::kChannels;
using common::kResetBit;
using common::kTriggerBit;

namespace {

std::vector<double> mark_times(const Session &session, Channel c) {
  const Stream &stream = *session[c];
  std::vector<double> at;
  for (size_t i = 0; i < stream.status.size(); ++i) {
    if ((stream.status[i] & kTriggerBit) != 0) {
      at.push_back(static_cast<double>(i) / info(c).samples_per_second);
    }
  }
  return at;
}

// Mean rate per minute of the marks between two times.
double mean_rate(const std::vector<double> &at, double from, double to) {
  std::vector<double> inside;
  for (const double t : at) {
    if (t >= from && t < to) {
      inside.push_back(t);
    }
  }
  return 60.0 * static_cast<double>(inside.size() - 1) /
         (inside.back() - inside.front());
}

TEST(Simulation, SameSeedSameSessionOtherSeedOther) {
  const Session a = simulate(7);
  const Session b = simulate(7);
  const Session c = simulate(8);
  for (const Channel ch : kChannels) {
    EXPECT_EQ(a[ch]->status, b[ch]->status) << info(ch).name;
    EXPECT_NE(a[ch]->status, c[ch]->status) << info(ch).name;
  }
}

TEST(Simulation, FiveMinutesAtEachChannelsRateWithResets) {
  const Session s = simulate(1);
  for (const Channel c : kChannels) {
    const unsigned fs = info(c).samples_per_second;
    const std::vector<uint16_t> &status = s[c]->status;
    ASSERT_EQ(status.size(), 300U * fs) << info(c).name;
    std::vector<size_t> resets;
    for (size_t i = 0; i < status.size(); ++i) {
      if ((status[i] & kResetBit) != 0) {
        resets.push_back(i);
      }
    }
    EXPECT_EQ(resets, (std::vector<size_t>{0, size_t{240} * fs}))
        << info(c).name;
  }
}

TEST(Simulation, RatesAndTheirSteps) {
  const Session s = simulate(1);
  const std::vector<double> beats = mark_times(s, Channel::HR);
  const std::vector<double> pulses = mark_times(s, Channel::PR);
  const std::vector<double> breaths = mark_times(s, Channel::RR);
  EXPECT_NEAR(mean_rate(beats, 60, 88), 72, 2);
  EXPECT_NEAR(mean_rate(beats, 92, 148), 110, 2);
  EXPECT_NEAR(mean_rate(beats, 152, 299), 72, 2);
  EXPECT_NEAR(mean_rate(pulses, 92, 148), 110, 2);
  EXPECT_NEAR(mean_rate(breaths, 0, 179), 15, 1);
  EXPECT_NEAR(mean_rate(breaths, 182, 299), 24, 1);
}

// Respiratory sinus arrhythmia: the beat intervals swing with breathing
// by more than their random variation alone would give.
TEST(Simulation, SinusArrhythmiaSwingsTheBeatIntervals) {
  const std::vector<double> beats = mark_times(simulate(1), Channel::HR);
  double shortest = 10;
  double longest = 0;
  for (size_t k = 1; k < beats.size(); ++k) {
    if (beats[k - 1] > 60 && beats[k] < 88) {
      shortest = std::min(shortest, beats[k] - beats[k - 1]);
      longest = std::max(longest, beats[k] - beats[k - 1]);
    }
  }
  // 69 to 75 per minute is 0.80 s to 0.87 s.
  EXPECT_LT(shortest, 0.815);
  EXPECT_GT(longest, 0.855);
}

TEST(Simulation, PrematureBeatWithCompensatoryPause) {
  const std::vector<double> beats = mark_times(simulate(1), Channel::HR);
  size_t k = 1;
  while (beats[k] < 45) {
    ++k;
  }
  const double normal = beats[k] - beats[k - 1];
  const double early = beats[k + 1] - beats[k];
  const double pause = beats[k + 2] - beats[k + 1];
  EXPECT_LT(early, 0.7 * normal);
  EXPECT_GT(pause, 1.3 * normal);
  EXPECT_NEAR(early + pause, 2 * normal, 0.05 * normal);
}

TEST(Simulation, PulsesFollowBeatsAndAreLostForTenSeconds) {
  const Session s = simulate(1);
  const std::vector<double> beats = mark_times(s, Channel::HR);
  const std::vector<double> pulses = mark_times(s, Channel::PR);
  size_t lost = 0;
  for (const double t : pulses) {
    lost += t >= 200 && t < 210 ? 1U : 0U;
  }
  EXPECT_EQ(lost, 0U);
  // Before the loss, each pulse comes one transit time after its beat.
  for (size_t k = 0; k < 100; ++k) {
    EXPECT_NEAR(pulses[k] - beats[k], 0.22, 0.006) << k;
  }
}

// What the library makes of it: a rate within a few seconds, the steps
// followed, the lost pulse held and marked stale, the reset restarting
// every channel.
TEST(Simulation, ReplayShowsTheEvents) {
  const Replay r = run(simulate(1), 10);
  ASSERT_EQ(r.rows.size(), 300U);
  auto shown = [&](Channel c, size_t second) {
    return *r.rows[second - 1].rate[static_cast<size_t>(c)];
  };
  auto stale = [&](Channel c, size_t second) {
    return r.rows[second - 1].stale[static_cast<size_t>(c)];
  };
  for (const Channel c : {Channel::HR, Channel::PR}) {
    EXPECT_NEAR(shown(c, 80), 72, 4) << info(c).name;
    EXPECT_NEAR(shown(c, 140), 110, 5) << info(c).name;
    EXPECT_NEAR(shown(c, 230), 72, 4) << info(c).name;
    EXPECT_EQ(shown(c, 241), 0) << info(c).name; // just after the reset
    EXPECT_NEAR(shown(c, 260), 72, 4) << info(c).name;
    ASSERT_TRUE(r[c]->first_rate_at);
    EXPECT_LT(*r[c]->first_rate_at, 5) << info(c).name;
  }
  EXPECT_NEAR(shown(Channel::RR, 170), 15, 2);
  EXPECT_NEAR(shown(Channel::RR, 230), 24, 2);
  EXPECT_EQ(shown(Channel::RR, 241), 0);
  // The pulse gap is rejected, the rate before it held, and stale at its
  // end; HR, with beats all along, is never stale.
  EXPECT_EQ(shown(Channel::PR, 205), shown(Channel::PR, 199));
  EXPECT_FALSE(stale(Channel::PR, 199));
  EXPECT_TRUE(stale(Channel::PR, 210));
  EXPECT_FALSE(stale(Channel::PR, 215));
  EXPECT_GE(r[Channel::PR]->rejected, 1U);
  for (size_t second = 1; second <= 300; ++second) {
    EXPECT_FALSE(stale(Channel::HR, second)) << second;
  }
  EXPECT_EQ(r[Channel::HR]->resets, (std::vector<double>{0, 240}));
}

} // namespace
} // namespace replay
