// SPDX-License-Identifier: MIT
// The names of the estimators' verdicts, one for each, as the replay's
// event log writes them and the library's tests print them: its only
// users, so that no other host module reaches the library's internals.
//
// What it does not do: it decides nothing; the verdicts come from the
// library's screening step (estimators/verdict.h).
#ifndef PHYSIORATE_VERDICTS_NAMES_H
#define PHYSIORATE_VERDICTS_NAMES_H

#include <string_view>

#include "estimators/verdict.h"

namespace verdicts {

// The verdict as the event log and the tests name it.
constexpr std::string_view verdict_name(physiorate::Verdict verdict) {
  switch (verdict) {
  case physiorate::Verdict::reset:
    return "reset";
  case physiorate::Verdict::out_of_range:
    return "out_of_range";
  case physiorate::Verdict::warm_up:
    return "warm_up";
  case physiorate::Verdict::median_gate_below:
    return "median_gate_below";
  case physiorate::Verdict::median_gate_above:
    return "median_gate_above";
  case physiorate::Verdict::accepted:
    return "accepted";
  case physiorate::Verdict::no_window:
    return "no_window";
  case physiorate::Verdict::zero_in_window:
    return "zero_in_window";
  case physiorate::Verdict::inconsistent_slow:
    return "inconsistent_slow";
  case physiorate::Verdict::inconsistent_fast:
    return "inconsistent_fast";
  case physiorate::Verdict::implausible_average:
    break;
  }
  return "implausible_average";
}

} // namespace verdicts

#endif
