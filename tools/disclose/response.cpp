// SPDX-License-Identifier: MIT
#include "disclose/response.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace disclose {
namespace {

// The old rate runs this long before the change and the new one after it:
// a minute on the beat channels, two on the breath channel.
Micros settle(Channel channel) {
  return (channel == Channel::RR ? 120 : 60) * kMicrosPerSecond;
}

} // namespace

const char *criterion_text(Criterion criterion) {
  switch (criterion) {
  case Criterion::past37:
    return "past 37% of the step";
  case Criterion::past63:
    return "past 63% of the step";
  case Criterion::within10percent:
    return "within 10% of the new rate";
  case Criterion::within5:
    return "within 5 per minute of the new rate";
  case Criterion::exact:
    return "exactly the new rate";
  }
  return "";
}

bool meets(Criterion criterion, int from, int to, int shown) {
  const int step = std::abs(to - from);
  const int moved = to > from ? shown - from : from - shown;
  const int off = std::abs(shown - to);
  switch (criterion) {
  case Criterion::past37:
    return 100 * moved >= 37 * step;
  case Criterion::past63:
    return 100 * moved >= 63 * step;
  case Criterion::within10percent:
    return 10 * off <= to;
  case Criterion::within5:
    return off <= 5;
  case Criterion::exact:
    return off == 0;
  }
  return false;
}

Micros change_time(Channel channel, int phase) {
  return settle(channel) + phase * (kMicrosPerSecond / kPhases);
}

Beats step_rhythm(Channel channel, int from, int to, Micros change) {
  return step(interval_of(from), interval_of(to), change,
              change + settle(channel));
}

std::optional<Micros> response_time(const Trace &trace, Micros change,
                                    Criterion criterion, int from, int to) {
  for (size_t k = 0; k < trace.display.size(); ++k) {
    const Micros at = static_cast<Micros>(k) * kMicrosPerSecond;
    if (at >= change && meets(criterion, from, to, trace.display[k])) {
      return at - change;
    }
  }
  return std::nullopt;
}

StepResponse step_response(Channel channel, int from, int to) {
  StepResponse result{channel, from, to, {}, {}, change_time(channel, 0)};
  std::array<std::vector<Micros>, kCriteria.size()> times;
  std::array<bool, kCriteria.size()> never{};
  for (int phase = 0; phase < kPhases; ++phase) {
    const Micros change = change_time(channel, phase);
    const int seconds =
        static_cast<int>((change + settle(channel)) / kMicrosPerSecond);
    const Trace trace =
        run(channel, step_rhythm(channel, from, to, change), seconds);
    if (phase == 0) {
      result.example = trace;
    }
    for (size_t c = 0; c < kCriteria.size(); ++c) {
      const auto t = response_time(trace, change, kCriteria[c], from, to);
      t ? times[c].push_back(*t) : void(never[c] = true);
    }
  }
  for (size_t c = 0; c < kCriteria.size(); ++c) {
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
