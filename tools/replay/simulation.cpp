// SPDX-License-Identifier: MIT
// The simulated session.  Beat-to-beat intervals follow the heart rate with
// respiratory sinus arrhythmia (the rate rises and falls with breathing)
// and a little random variation; a premature beat comes early and is
// followed by a compensatory pause, so that the two intervals together last
// two normal ones.  Every stream starts with a reset by RESET_BIT, and all
// three are reset again at Timeline::kReset.
#include "replay/simulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/seeded.h"

namespace replay {

using common::info;
using common::kResetBit;
using common::kTriggerBit;

namespace {

constexpr double kPulseTransit = 0.22; // seconds from beat to pulse
constexpr double kSinusArrhythmia = 3; // beats per minute, peak
constexpr double kBeatVariation = 0.01;
constexpr double kBreathVariation = 0.03;

class Random {
public:
  explicit Random(uint64_t seed) : bits_(seed) {}
  // Uniform in [-1, 1).
  double symmetric() {
    return static_cast<double>(bits_.next() >> 11) / 4503599627370496.0 - 1.0;
  }

private:
  common::Seeded bits_;
};

double heart_rate(double t) {
  return t >= Timeline::kHeartStepUp && t < Timeline::kHeartStepDown ? 110 : 72;
}
double breath_rate(double t) { return t < Timeline::kBreathStep ? 15 : 24; }

double breath_phase(double t) {
  // Integral of the breathing frequency, in cycles.
  const double first = std::min(t, Timeline::kBreathStep) * 15 / 60;
  const double second = std::max(0.0, t - Timeline::kBreathStep) * 24 / 60;
  return first + second;
}

std::vector<double> beat_times(Random &random) {
  std::vector<double> beats;
  bool premature_done = false;
  for (double t = 0.5; t < Timeline::kLength;) {
    beats.push_back(t);
    const double rate =
        heart_rate(t) +
        kSinusArrhythmia * std::sin(2 * std::numbers::pi * breath_phase(t));
    double interval = 60 / rate * (1 + kBeatVariation * random.symmetric());
    if (!premature_done && t >= Timeline::kPrematureBeat) {
      premature_done = true;
      beats.push_back(t + 0.6 * interval);
      interval *= 2; // the pause makes up for the early beat
    }
    t += interval;
  }
  return beats;
}

std::vector<double> breath_times(Random &random) {
  std::vector<double> breaths;
  for (double t = 1.0; t < Timeline::kLength;) {
    breaths.push_back(t);
    t += 60 / breath_rate(t) * (1 + kBreathVariation * random.symmetric());
  }
  return breaths;
}

Stream stream_of(Channel channel, const std::vector<double> &marks) {
  const double fs = info(channel).samples_per_second;
  Stream stream;
  stream.source = "simulated";
  stream.status.assign(static_cast<size_t>(Timeline::kLength * fs), 0);
  for (const double t : marks) {
    const auto sample = static_cast<size_t>(std::lround(t * fs));
    if (sample < stream.status.size()) {
      stream.status[sample] = kTriggerBit;
    }
  }
  stream.status[0] = kResetBit;
  stream.status[static_cast<size_t>(Timeline::kReset * fs)] = kResetBit;
  return stream;
}

} // namespace

Session simulate(uint64_t seed) {
  Random random(seed);
  const std::vector<double> beats = beat_times(random);
  std::vector<double> pulses;
  for (const double t : beats) {
    const double pulse = t + kPulseTransit;
    if (pulse < Timeline::kPulseLost || pulse >= Timeline::kPulseBack) {
      pulses.push_back(pulse);
    }
  }
  Session session;
  session[Channel::HR] = stream_of(Channel::HR, beats);
  session[Channel::PR] = stream_of(Channel::PR, pulses);
  session[Channel::RR] = stream_of(Channel::RR, breath_times(random));
  for (const Channel c : {Channel::HR, Channel::PR}) {
    session.steps.push_back({c, Timeline::kHeartStepUp, 110, "step 72 to 110"});
    session.steps.push_back(
        {c, Timeline::kHeartStepDown, 72, "step back to 72"});
  }
  session.steps.push_back(
      {Channel::RR, Timeline::kBreathStep, 24, "step 15 to 24"});
  return session;
}

} // namespace replay
