// A shadow of one channel, built from the library's own front-end and
// estimator types and fed the same status words as the library, so that the
// replay host can count the intervals that the channel rejects (which its
// displayed rate cannot tell apart from an unchanged rate).  Every result of
// the shadow must equal the library's; the replay checks that on every call.
#ifndef PHYSIORATE_REPLAY_SHADOW_H
#define PHYSIORATE_REPLAY_SHADOW_H

#include <cstdint>

#include "estimators/beat_interval_averager.h"
#include "estimators/breath_interval_estimator.h"
#include "frontend/trigger_counter.h"
#include "session.h"

namespace replay {

struct Screening {
  uint64_t intervals = 0; // handed to the estimator
  uint64_t rejected = 0;  // out of range, outliers, inconsistent triples
};

// A beat averager that also tells whether each interval passed its screens.
// Warm-up intervals are in range but not yet screened: not rejected.
template <typename Averager> struct BeatProbe {
  static constexpr bool kAnswersWithHeldRate = Averager::kAnswersWithHeldRate;
  Averager averager;
  Screening screening;

  uint16_t calc(uint16_t interval, uint8_t reset) {
    if (reset == 0) {
      ++screening.intervals;
      screening.rejected += rejects(interval) ? 1U : 0U;
    }
    return averager.calc(interval, reset);
  }

  // An accepted interval enters the newest slot of the averaging history;
  // a copy whose newest slot is cleared shows whether it does.
  bool rejects(uint16_t interval) const {
    if (interval < Averager::kShortestInterval ||
        interval > Averager::kLongestInterval) {
      return true;
    }
    if (averager.rrMed_buf[1] == 0) {
      return false;
    }
    Averager copy = averager;
    copy.rrAvr_buf[Averager::kHistoryLength - 1] = 0;
    copy.calc(interval, 0);
    return copy.rrAvr_buf[Averager::kHistoryLength - 1] == 0;
  }
};

// The breath estimator rejects when it answers 0 with a full window.
struct BreathProbe {
  static constexpr bool kAnswersWithHeldRate =
      physiorate::BreathIntervalEstimator::kAnswersWithHeldRate;
  physiorate::BreathIntervalEstimator estimator;
  Screening screening;

  int32_t calc(uint16_t interval, uint8_t reset) {
    const int32_t rate = estimator.calc(interval, reset);
    if (reset == 0) {
      ++screening.intervals;
      const bool full = estimator.old_rr != 0 && estimator.mid_rr != 0 &&
                        estimator.new_rr != 0;
      screening.rejected += rate == 0 && full ? 1U : 0U;
    }
    return rate;
  }
};

template <typename Count, typename Rate, typename Probe> struct ShadowChannel {
  physiorate::TriggerCounter<Count, Rate, Probe> counter;
  Probe probe;

  int32_t call(uint16_t status, uint16_t reset) {
    return counter.call(status, reset, probe);
  }
  int32_t estimator(uint16_t interval, uint8_t reset) {
    return static_cast<int32_t>(probe.calc(interval, reset));
  }
};

using HeartShadow =
    ShadowChannel<uint32_t, uint16_t, BeatProbe<physiorate::HeartRateAverager>>;
using PulseShadow =
    ShadowChannel<uint32_t, uint16_t, BeatProbe<physiorate::PulseRateAverager>>;
using BreathShadow = ShadowChannel<uint16_t, int32_t, BreathProbe>;

struct Shadows {
  HeartShadow hr;
  PulseShadow pr;
  BreathShadow rr;

  template <typename F> auto visit(Channel c, F f) {
    switch (c) {
    case Channel::HR:
      return f(hr);
    case Channel::PR:
      return f(pr);
    case Channel::RR:
      break;
    }
    return f(rr);
  }

  int32_t front_end(Channel c, uint16_t status, uint16_t reset) {
    return visit(c, [&](auto &s) { return s.call(status, reset); });
  }
  int32_t estimator(Channel c, uint16_t interval, uint8_t reset) {
    return visit(c, [&](auto &s) { return s.estimator(interval, reset); });
  }
  Screening screening(Channel c) {
    return visit(c, [](auto &s) { return s.probe.screening; });
  }
  bool keeps_every_answer(Channel c) {
    return visit(c, [](auto &s) {
      return std::remove_reference_t<decltype(s.probe)>::kAnswersWithHeldRate;
    });
  }
};

} // namespace replay

#endif
