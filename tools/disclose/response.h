// SPDX-License-Identifier: MIT
// Response time to a step in rate.  The change is the beat that ends the
// last interval at the old rate; the following intervals are at the new
// rate.  The time is from that beat to the first once-a-second display
// that meets a criterion, over changes at every twentieth of a second
// relative to the display's updates, given as least, mean and most.
//
// What it does not do: it words nothing; the report does.
#ifndef PHYSIORATE_DISCLOSE_RESPONSE_H
#define PHYSIORATE_DISCLOSE_RESPONSE_H

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "disclose/monitor.h"

namespace disclose {

enum class Criterion { past37, past63, within10percent, within5, exact };
constexpr std::array<Criterion, 5> kCriteria = {
    Criterion::past37, Criterion::past63, Criterion::within10percent,
    Criterion::within5, Criterion::exact};
std::string criterion_text(Criterion criterion);

// The tolerance of a shown rate: within this many per minute or this
// share of the true rate, whichever is greater.
constexpr int kTolerancePerMinute = 5;
constexpr int kTolerancePercent = 10;
bool within_tolerance(double shown, double truth);
// "within ±5 per minute or 10%, whichever is greater"
std::string tolerance_text();

// Does the display `shown` meet the criterion for a step from -> to?
bool meets(Criterion criterion, int from, int to, int shown);

struct Spread {
  Micros least;
  Micros mean;
  Micros most;
};

struct StepResponse {
  Channel channel{};
  int from = 0;
  int to = 0;
  std::array<std::optional<Spread>, kCriteria.size()> times; // empty: never
  Trace example; // the change at a display update (phase 0)
  Micros example_change = 0;
};

// The old rate runs this long before the change and the new one after it:
// a minute on the beat channels, two on the breath channel.
Micros settle(Channel channel);

StepResponse step_response(Channel channel, int from, int to);

} // namespace disclose

#endif
