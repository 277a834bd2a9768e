// SPDX-License-Identifier: MIT
// What an estimator decided about one call, returned beside its answer by
// the estimators' screening step, so that a log of decisions comes from the
// same code path as the exported rates.
//
// What it does not do: it carries no rate and changes no behaviour; the
// exported functions drop the verdict and return the rate alone.
#ifndef PHYSIORATE_VERDICT_H
#define PHYSIORATE_VERDICT_H

#include <cstdint>

namespace physiorate {

// Beat averagers give reset, out_of_range, warm_up, median_gate_below,
// median_gate_above, accepted and no_window.  The breath estimator gives
// reset, warm_up, zero_in_window, inconsistent_slow, inconsistent_fast,
// implausible_average and accepted.
//
// The breath estimator cannot tell an empty slot from a stored interval of
// 0, so the split between its two zero verdicts is read from the window
// after the shift alone: warm_up when the newest interval is nonzero and
// every 0 is older than every nonzero interval (the window is filling, as
// after load or a reset); zero_in_window for any other 0 (the interval of
// this call is 0, or a 0 sits between nonzero intervals).  A stored 0 that
// has reached the oldest slot therefore reads as warm_up, exactly as the
// window looks then.
enum class Verdict : uint8_t {
  reset,               // a nonzero reset flag: the record is in its start state
  out_of_range,        // beat interval outside the accepted range; nothing kept
  warm_up,             // fewer than three intervals to judge yet
  median_gate_below,   // beat interval below half the median
  median_gate_above,   // beat interval above twice the median
  accepted,            // a new rate
  no_window,           // the empty-window guard: only a never-reset instance
  zero_in_window,      // a breath window holding an interval of 0
  inconsistent_slow,   // slowest breath rate too far below the median rate
  inconsistent_fast,   // fastest breath rate too far above the median rate
  implausible_average, // mean breath rate outside 4 to 65
};

// The screening step is inlined into each caller in optimised builds: out
// of line, the call and the returned pair cost every trigger mark several
// instructions more.  Unoptimised builds (coverage among them) keep one
// copy per estimator type, so that each branch is counted once.
#if defined(__OPTIMIZE__)
#define PHYSIORATE_SCREEN_INLINE [[gnu::always_inline]]
#else
#define PHYSIORATE_SCREEN_INLINE
#endif

// An estimator's answer together with the decision that produced it.
template <typename Rate> struct Screened {
  Rate rate;
  Verdict verdict;
};

} // namespace physiorate

#endif
