// SPDX-License-Identifier: MIT
// What a trigger-counting front end needs of its channel's estimator: a
// `calc(interval, reset)` that answers with the front end's held-rate type,
// and a constant that says whether every answer is the rate to hold (beat
// averagers answer a rejection with their previous rate) or only a positive
// one (the breath estimator answers every rejection with 0).
//
// What it does not do: it asks nothing of how the estimator screens, so a
// tool's probe that wraps an estimator and records its verdicts fits too.
#ifndef PHYSIORATE_RATE_ESTIMATOR_H
#define PHYSIORATE_RATE_ESTIMATOR_H

#include <concepts>
#include <cstdint>

namespace physiorate {

template <typename Estimator, typename HeldRate>
concept RateEstimator = requires(Estimator &estimator, uint16_t interval,
                                 uint8_t reset) {
  { estimator.calc(interval, reset) } -> std::same_as<HeldRate>;
  {std::bool_constant<Estimator::kAnswersWithHeldRate>{}};
};

} // namespace physiorate

#endif
