// SPDX-License-Identifier: MIT
// A shadow of each channel, built from the library's own channel types
// (channel_types.h) around probes of its estimators, and fed the same calls
// as the library.  A probe answers through the estimator's screening step,
// the same code path as the exported rates, and keeps the verdict of its
// last call, so that the replay host can log why each interval was kept or
// thrown out (which the displayed rate cannot tell) and count rejections.
// Every answer of a shadow must equal the library's; the replay checks that
// on every call.
//
// What it does not do: it reads or writes no field of the library's
// records; all it learns comes from screen()'s answers.
#ifndef PHYSIORATE_REPLAY_SHADOW_H
#define PHYSIORATE_REPLAY_SHADOW_H

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "boundary/channel_types.h"
#include "estimators/verdict.h"
#include "frontend/rate_estimator.h"
#include "replay/session.h"
#include "verdicts/names.h"

namespace replay {

using physiorate::Verdict;

struct Screening {
  uint64_t intervals = 0; // handed to the estimator
  uint64_t rejected = 0;  // thrown out: out of range, gated, inconsistent
};

// Whether a verdict throws the interval out (warm-up keeps it, to judge).
constexpr bool rejects(Verdict verdict) {
  switch (verdict) {
  case Verdict::reset:
  case Verdict::warm_up:
  case Verdict::accepted:
  case Verdict::no_window:
    return false;
  case Verdict::out_of_range:
  case Verdict::median_gate_below:
  case Verdict::median_gate_above:
  case Verdict::zero_in_window:
  case Verdict::inconsistent_slow:
  case Verdict::inconsistent_fast:
  case Verdict::implausible_average:
    break;
  }
  return true;
}

// An estimator that also records what it decided.  `calls` tells the host
// whether a front-end call reached the estimator at all.
template <typename Estimator> struct Probe {
  using Rate = decltype(std::declval<Estimator &>().screen(0, 0).rate);
  static constexpr bool kAnswersWithHeldRate = Estimator::kAnswersWithHeldRate;

  Estimator estimator;
  Screening screening;
  uint64_t calls = 0;
  Verdict last = Verdict::reset;

  Rate calc(uint16_t interval, uint8_t reset) noexcept {
    const physiorate::Screened<Rate> answer = estimator.screen(interval, reset);
    ++calls;
    last = answer.verdict;
    if (reset == 0) {
      ++screening.intervals;
      screening.rejected += rejects(answer.verdict) ? 1U : 0U;
    }
    return answer.rate;
  }
};

// One channel: its front end over the probe, and the probe alone for the
// per-interval route.
template <typename Estimator, template <typename> class FrontEndOver>
struct ShadowChannel {
  using EstimatorProbe = Probe<Estimator>;
  static_assert(
      physiorate::RateEstimator<EstimatorProbe, typename EstimatorProbe::Rate>);

  FrontEndOver<EstimatorProbe> front_end;
  EstimatorProbe probe;

  int32_t call(uint16_t status, uint16_t reset) {
    return front_end.call(status, reset, probe);
  }
  int32_t estimator(uint16_t interval, uint8_t reset) {
    return static_cast<int32_t>(probe.calc(interval, reset));
  }
};

using HeartShadow =
    ShadowChannel<physiorate::HrEstimator, physiorate::HrFrontEndOver>;
using PulseShadow =
    ShadowChannel<physiorate::PrEstimator, physiorate::PrFrontEndOver>;
using BreathShadow =
    ShadowChannel<physiorate::RrEstimator, physiorate::RrFrontEndOver>;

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
  uint64_t estimator_calls(Channel c) {
    return visit(c, [](auto &s) { return s.probe.calls; });
  }
  Verdict last_verdict(Channel c) {
    return visit(c, [](auto &s) { return s.probe.last; });
  }
  // Whether the host keeps every answer of the estimator as the held rate
  // (beat averagers) or only a positive one (breaths).
  bool keeps_every_answer(Channel c) {
    return visit(c, [](auto &s) {
      return std::remove_reference_t<decltype(s.probe)>::kAnswersWithHeldRate;
    });
  }
};

} // namespace replay

#endif
