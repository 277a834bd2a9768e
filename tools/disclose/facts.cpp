// SPDX-License-Identifier: MIT
#include "disclose/facts.h"

#include "boundary/channel_types.h"
#include "physiorate.h"

namespace disclose {
namespace {

using EstimatorCall = uint16_t (*)(uint16_t, uint8_t);

// The averager's window bands, from the slowest rates up, as the report
// lists them.
std::vector<RateBand> window_bands() {
  std::vector<RateBand> bands;
  int highest = -1; // the fastest band has no upper end
  for (const physiorate::WindowBand &band : physiorate::kWindowBands) {
    bands.insert(bands.begin(), {band.slowest_rate, highest, band.length});
    highest = band.slowest_rate - 1;
  }
  return bands;
}

// Does `probe` pass the median gate after a steady run of `median`?  A pass
// changes the rate by a few per minute when the probe lies near half or
// twice the median, which is where the searches below look; near the
// median itself a pass may leave the truncated rate as it was.
bool passes_gate(EstimatorCall estimator, unsigned median, unsigned probe) {
  estimator(0, 1);
  uint16_t steady_rate = 0;
  for (int i = 0; i < 8; ++i) {
    steady_rate = estimator(static_cast<uint16_t>(median), 0);
  }
  return estimator(static_cast<uint16_t>(probe), 0) != steady_rate;
}

// The mark after a reset (counting the arming one) that gives the first
// rate for marks `interval` samples apart.
unsigned first_rate_mark(Channel channel, unsigned interval) {
  std::vector<uint16_t> words(interval * 8 + 1, 0);
  for (size_t s = interval; s < words.size(); s += interval) {
    words[s] = common::kTriggerBit;
  }
  const Trace trace = drive(channel, words);
  return trace.changes.empty()
             ? 0
             : static_cast<unsigned>(trace.changes.front().sample / interval);
}

template <typename Averager>
BeatFacts beat_facts(Channel channel, EstimatorCall estimator) {
  BeatFacts f{};
  f.channel = channel;
  f.fs = common::info(channel).samples_per_second;
  f.shortest = Averager::kShortestInterval;
  f.longest = Averager::kLongestInterval;
  f.scale = Averager::kScale;
  f.fastest_rate = static_cast<int>(f.scale / f.shortest);
  f.slowest_rate = static_cast<int>(f.scale / f.longest);
  f.median_length = Averager::kMedianLength;
  f.history_length = Averager::kHistoryLength;
  f.reset_window = Averager::kResetWindowLength;
  f.windows = window_bands();
  f.gate_median = f.fs; // one second: 60 per minute
  // From each end of the accepted range towards the median, the first
  // interval that passes.
  f.gate_lowest = f.shortest;
  while (f.gate_lowest < f.gate_median &&
         !passes_gate(estimator, f.gate_median, f.gate_lowest)) {
    ++f.gate_lowest;
  }
  f.gate_highest = f.longest;
  while (f.gate_highest > f.gate_median &&
         !passes_gate(estimator, f.gate_median, f.gate_highest)) {
    --f.gate_highest;
  }
  estimator(0, 1);
  f.first_rate_mark = first_rate_mark(channel, f.fs);
  f.truncation_interval = f.fs - 1;
  f.truncation_rate = Averager::rate(1, f.truncation_interval);
  return f;
}

BreathFacts breath_facts() {
  using Estimator = physiorate::RrEstimator;
  BreathFacts f{};
  f.fs = common::info(Channel::RR).samples_per_second;
  f.scale = Estimator::kScale;
  f.tolerance_divisor = Estimator::kToleranceDivisor;
  f.smallest_tolerance = Estimator::kSmallestTolerance;
  f.lowest_rate = Estimator::kLowestRate;
  f.highest_rate = Estimator::kHighestRate;
  // Steady intervals whose truncated rate lies in the given range.
  for (int32_t n = 1; n <= common::kLongestInterval; ++n) {
    const int32_t rate = f.scale / n;
    if (rate >= f.lowest_rate && rate <= f.highest_rate) {
      if (f.shortest_steady == 0) {
        f.shortest_steady = static_cast<unsigned>(n);
      }
      f.longest_steady = static_cast<unsigned>(n);
    }
  }
  f.first_rate_mark = first_rate_mark(Channel::RR, f.fs * 3);
  return f;
}

} // namespace

Facts library_facts() {
  Facts facts;
  facts.beats.push_back(
      beat_facts<physiorate::HrEstimator>(Channel::HR, CalcHR));
  facts.beats.push_back(
      beat_facts<physiorate::PrEstimator>(Channel::PR, CalcPR));
  facts.breath = breath_facts();
  facts.longest_interval = physiorate::HrFrontEnd::kLongestInterval;
  return facts;
}

} // namespace disclose
