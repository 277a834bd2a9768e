// SPDX-License-Identifier: MIT
// Table helpers for the estimators' screening step: one checked call (its
// interval, answer and verdict), a run of them after an unchecked lead, and
// readable verdicts in failure messages.
#ifndef PHYSIORATE_TESTS_SCREENED_H
#define PHYSIORATE_TESTS_SCREENED_H

#include <cstdint>
#include <ostream>
#include <vector>

#include "estimators/verdict.h"
#include "verdicts/names.h"

namespace physiorate {

inline void PrintTo(Verdict verdict, std::ostream *out) {
  *out << verdicts::verdict_name(verdict);
}

namespace test {

// One call of a run that is checked: its interval, answer and verdict.
struct Step {
  uint16_t interval;
  int32_t rate;
  Verdict verdict;
};

inline bool operator==(const Step &a, const Step &b) {
  return a.interval == b.interval && a.rate == b.rate && a.verdict == b.verdict;
}

inline void PrintTo(const Step &step, std::ostream *out) {
  *out << "{" << step.interval << ", " << step.rate << ", ";
  PrintTo(step.verdict, out);
  *out << "}";
}

// `lead` brings the estimator to the state of interest unchecked; `steps`
// are then checked call by call.
struct Calls {
  const char *name;
  std::vector<uint32_t> lead;
  std::vector<Step> steps;
};

template <typename Estimator>
std::vector<Step> screened(Estimator &estimator, const Calls &calls) {
  for (const uint32_t interval : calls.lead) {
    static_cast<void>(estimator.calc(static_cast<uint16_t>(interval), 0));
  }
  std::vector<Step> seen;
  for (const Step &step : calls.steps) {
    const auto answer = estimator.screen(step.interval, 0);
    seen.push_back(
        Step{step.interval, static_cast<int32_t>(answer.rate), answer.verdict});
  }
  return seen;
}

} // namespace test
} // namespace physiorate

#endif
