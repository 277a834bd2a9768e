// SPDX-License-Identifier: MIT
// Response time to a step in rate (response.h): the criteria, the step
// rhythms over the phases and the times until each criterion is met.
#include "disclose/response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace disclose {
// Used on both sides of the change: it places the change this far into the run, and the run goes
// on this long after it.
Micros settle(Channel channel) {
  return (channel == Channel::RR ? 120 : 60) * kMicrosPerSecond;
}

std::string criterion_text(Criterion criterion) {
  switch (criterion) {
  case Criterion::past37:
    return "past 37% of the step";
  case Criterion::past63:
    return "past 63% of the step";
  case Criterion::within10percent:
    return "within " + std::to_string(kTolerancePercent) + "% of the new rate";
  case Criterion::within5:
    return "within " + std::to_string(kTolerancePerMinute) +
           " per minute of the new rate";
  case Criterion::exact:
    return "exactly the new rate";
  }
  return "";
}

// Both limits are inclusive and they cross at a true rate of 50: at 40 the 5 per minute decides
// (10% is 4), at 80 the 10% does (8).
bool within_tolerance(double shown, double truth) {
  const double off = std::fabs(shown - truth);
  return off <= kTolerancePerMinute || 100 * off <= kTolerancePercent * truth;
}

std::string tolerance_text() {
  return "within ±" + std::to_string(kTolerancePerMinute) + " per minute or " +
         std::to_string(kTolerancePercent) + "%, whichever is greater";
}

bool meets(Criterion criterion, int from, int to, int shown) {
  const int step = std::abs(to - from);
  // Signed towards the new rate, so a display that moves the wrong way gives a negative value and
  // meets neither share of the step. From 60 to 120, 37% needs 100 * moved >= 2220, first met at
  // 83.
  const int moved = to > from ? shown - from : from - shown;
  const int off = std::abs(shown - to);
  switch (criterion) {
  case Criterion::past37:
    return 100 * moved >= 37 * step;
  case Criterion::past63:
    return 100 * moved >= 63 * step;
  case Criterion::within10percent:
    return 100 * off <= kTolerancePercent * to;
  case Criterion::within5:
    return off <= kTolerancePerMinute;
  case Criterion::exact:
    return off == 0;
  }
  return false;
}

namespace {

// The moment of the change for phase `phase` of kPhases.
Micros change_time(Channel channel, int phase) {
  return settle(channel) + phase * kPhaseStep;
}

// Beats for the step with its change at `change`.
Beats step_rhythm(Channel channel, int from, int to, Micros change) {
  return step(interval_of(from), interval_of(to), change,
              change + settle(channel));
}

// Time from `change` to the first display meeting the criterion.
std::optional<Micros> response_time(const Trace &trace, Micros change,
                                    Criterion criterion, int from, int to) {
  for (size_t k = 0; k < trace.display.size(); ++k) {
    const Micros at = static_cast<Micros>(k) * kMicrosPerSecond;
    // Entry k counts as the display at second k. Without the check on the change, a small step
    // such as 60 to 64 would meet within5 before it happened. The first match counts, even if
    // later displays leave the range again.
    if (at >= change && meets(criterion, from, to, trace.display[k])) {
      return at - change;
    }
  }
  return std::nullopt;
}

} // namespace

// Repeats the step once per phase and gathers the times by criterion; one phase that misses a
// criterion leaves its spread empty.
StepResponse step_response(Channel channel, int from, int to) {
  StepResponse result{channel, from, to, {}, {}, change_time(channel, 0)};
  std::array<std::vector<Micros>, kCriteria.size()> times;
  std::array<bool, kCriteria.size()> never{};
  for (int phase = 0; phase < kPhases; ++phase) {
    const Micros change = change_time(channel, phase);
    // Whole seconds only: a change at 60.05 s plus 60 s gives 120.
    const int seconds =
        static_cast<int>((change + settle(channel)) / kMicrosPerSecond);
    const Trace trace =
        drive_beats(channel, step_rhythm(channel, from, to, change), seconds);
    if (phase == 0) {
      result.example = trace;
    }
    for (size_t c = 0; c < kCriteria.size(); ++c) {
      const auto t = response_time(trace, change, kCriteria[c], from, to);
      if (t) {
        times[c].push_back(*t);
      } else {
        never[c] = true;
      }
    }
  }
  for (size_t c = 0; c < kCriteria.size(); ++c) {
    // Past this check times[c] holds exactly kPhases entries, so the division below is the true
    // count and the minimum and maximum are not taken of an empty vector.
    if (never[c]) {
      continue;
    }
    Micros sum = 0;
    for (const Micros t : times[c]) {
      sum += t;
    }
    result.times[c] = Spread{
        *std::min_element(times[c].begin(), times[c].end()), sum / kPhases,
        *std::max_element(times[c].begin(), times[c].end())};
  }
  return result;
}

} // namespace disclose
