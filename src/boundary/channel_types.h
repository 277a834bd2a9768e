// SPDX-License-Identifier: MIT
// The type choices of the three channels: which estimator each channel
// uses, and the widths of its front end's count and held rate.  The library
// boundary builds its records from these, and a tool that replays a channel
// beside the library builds its own from the same aliases, so the two
// cannot choose differently.
//
// What it does not do: it declares no record; the process-wide records live
// in channels.cpp alone.
#ifndef PHYSIORATE_CHANNEL_TYPES_H
#define PHYSIORATE_CHANNEL_TYPES_H

#include <cstdint>

#include "../estimators/beat_interval_averager.h"
#include "../estimators/breath_interval_estimator.h"
#include "../frontend/trigger_counter.h"

namespace physiorate {

using HrEstimator = HeartRateAverager;
using PrEstimator = PulseRateAverager;
using RrEstimator = BreathIntervalEstimator;

// The beat channels count in 32 bits and hand a gap longer than 65535
// samples over as 65535; the breath channel counts in 16 bits and saturates
// there.  E is the channel's estimator or a wrapper of it.
template <typename E>
using HrFrontEndOver = TriggerCounter<uint32_t, uint16_t, E>;
template <typename E>
using PrFrontEndOver = TriggerCounter<uint32_t, uint16_t, E>;
template <typename E>
using RrFrontEndOver = TriggerCounter<uint16_t, int32_t, E>;

using HrFrontEnd = HrFrontEndOver<HrEstimator>;
using PrFrontEnd = PrFrontEndOver<PrEstimator>;
using RrFrontEnd = RrFrontEndOver<RrEstimator>;

} // namespace physiorate

#endif
