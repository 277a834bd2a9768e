// SPDX-License-Identifier: MIT
//
// Tick steps and labels.
#include "chart/ticks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "chart/text.h"

namespace chart {
namespace {

constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// The time steps below a day, in seconds.
constexpr std::array<double, 21> kTimeSteps = {1,
                                               2,
                                               5,
                                               10,
                                               15,
                                               30,
                                               kMinute,
                                               2 * kMinute,
                                               5 * kMinute,
                                               10 * kMinute,
                                               15 * kMinute,
                                               30 * kMinute,
                                               kHour,
                                               2 * kHour,
                                               3 * kHour,
                                               6 * kHour,
                                               12 * kHour,
                                               kDay,
                                               2 * kDay,
                                               5 * kDay,
                                               10 * kDay};

// Steps of 1, 2 and 5 times a power of ten.
constexpr std::array<double, 3> kMantissas = {1, 2, 5};

// Once the step is wider than the range and than its distance from zero,
// [-step, 0, step] holds it: three labels always do, and the search ends
// within the 600-odd decades of a double.
constexpr std::size_t kFewestLabels = 3;
constexpr int kMostTries = 3 * 650;

// Whole steps from the first at or after `from` to the last at or before
// `to`; a hair of tolerance keeps an end that is a whole step by value.
struct StepIndex {
  double first;
  double last;
};
StepIndex indices(double from, double to, double step) {
  constexpr double kTolerance = 1e-9;
  return {std::ceil(from / step - kTolerance),
          std::floor(to / step + kTolerance)};
}

// At most `most` of them: counted, not stepped through, since far from
// zero adding 1 to a double may not change it.
std::vector<double> tick_values(StepIndex k, double step, std::size_t most) {
  std::vector<double> out;
  for (std::size_t j = 0;
       j < most && k.first + static_cast<double>(j) <= k.last; ++j) {
    out.push_back((k.first + static_cast<double>(j)) * step);
  }
  return out;
}

double label_count(double from, double to, double step) {
  const StepIndex k = indices(from, to, step);
  return k.last - k.first + 1;
}

std::string two_digits(int64_t n) {
  std::string out = n < 10 ? "0" : "";
  out += std::to_string(n);
  return out;
}

// `seconds` (whole) as the format says; a leading '-' before the time.
// Every label names the unit of its first field ("1:30 min", "0:10 h"),
// so that ten minutes never reads as ten seconds.
std::string time_label(double seconds, const std::string &format) {
  constexpr double kLongest = 1e15; // seconds, some 30 million years
  const auto whole = static_cast<int64_t>(
      std::llround(std::min(std::fabs(seconds), kLongest)));
  const std::string sign = seconds < 0 && whole != 0 ? "-" : "";
  if (format == "s") {
    return sign + std::to_string(whole) + " s";
  }
  if (format == "m:ss") {
    return sign + std::to_string(whole / 60) + ":" + two_digits(whole % 60) +
           " min";
  }
  return sign + std::to_string(whole / 3600) + ":" +
         two_digits(whole / 60 % 60) + " h";
}

std::string time_format(double step) {
  constexpr double kLastInSeconds = 5;
  constexpr double kLastInMinutes = 5 * kMinute;
  if (step <= kLastInSeconds) {
    return "s";
  }
  return step <= kLastInMinutes ? "m:ss" : "h:mm";
}

// The smallest time step that keeps the labels to `max_labels`; beyond the
// table, days by 1, 2 and 5 times a power of ten.
double time_step(double from, double to, std::size_t max_labels) {
  const auto most = static_cast<double>(max_labels);
  for (const double step : kTimeSteps) {
    if (label_count(from, to, step) <= most) {
      return step;
    }
  }
  double decade = 10 * kDay;
  for (int tries = 0; tries < kMostTries; ++tries) {
    for (const double m : kMantissas) {
      if (label_count(from, to, m * decade) <= most) {
        return m * decade;
      }
    }
    decade *= 10;
  }
  return decade;
}

// 1, 2 or 5 times 10^exponent.
struct NumericStep {
  int exponent;
  std::size_t mantissa; // index into kMantissas

  double value() const {
    return kMantissas[mantissa] * std::pow(10.0, exponent);
  }
  int decimals() const { return exponent < 0 ? -exponent : 0; }
  NumericStep next() const {
    return mantissa + 1 < kMantissas.size()
               ? NumericStep{exponent, mantissa + 1}
               : NumericStep{exponent + 1, 0};
  }
};

// A step somewhat finer than any that could do for [from, to].
NumericStep finest(double from, double to, std::size_t max_labels) {
  constexpr double kWidest = 300; // decades, either way: no overflow below
  const double rough = (to - from) / static_cast<double>(max_labels + 1);
  const double decade =
      std::isfinite(rough) && rough > 0 ? std::floor(std::log10(rough)) : 0;
  return {static_cast<int>(std::clamp(decade, -kWidest, kWidest)) - 1, 0};
}

NumericStep numeric_step(double from, double to, std::size_t max_labels) {
  NumericStep s = finest(from, to, max_labels);
  for (int tries = 0; tries < kMostTries && label_count(from, to, s.value()) >
                                                static_cast<double>(max_labels);
       ++tries) {
    s = s.next();
  }
  return s;
}

// A range a double can step over: finite ends, in order, a finite width.
bool usable(double from, double to) {
  return std::isfinite(from) && std::isfinite(to) && from < to &&
         std::isfinite(to - from);
}

} // namespace

Ticks time_ticks(double from, double to, std::size_t max_labels) {
  Ticks out;
  max_labels = std::max(max_labels, kFewestLabels);
  if (!usable(from, to)) {
    return out;
  }
  out.step = time_step(from, to, max_labels);
  out.format = time_format(out.step);
  const StepIndex k = indices(from, to, out.step);
  for (const double v : tick_values(k, out.step, max_labels)) {
    out.ticks.push_back({v, time_label(v, out.format)});
  }
  return out;
}

Ticks numeric_ticks(double from, double to, std::size_t max_labels) {
  Ticks out;
  max_labels = std::max(max_labels, kFewestLabels);
  if (!usable(from, to)) {
    return out;
  }
  const NumericStep s = numeric_step(from, to, max_labels);
  out.step = s.value();
  const StepIndex k = indices(from, to, out.step);
  for (const double v : tick_values(k, out.step, max_labels)) {
    out.ticks.push_back({v, fixed(v, s.decimals())});
  }
  return out;
}

Range nice_range(double from, double to, std::size_t max_labels) {
  max_labels = std::max(max_labels, kFewestLabels);
  if (!(from < to) && std::isfinite(from)) {
    const double half = from == 0 ? 1 : std::fabs(from) / 10;
    to = from + half;
    from -= half;
  }
  if (!usable(from, to)) {
    return {0, 1};
  }
  // The finest step whose whole steps around [from, to] keep to the labels.
  NumericStep s = finest(from, to, max_labels);
  for (int tries = 0; tries < kMostTries; ++tries, s = s.next()) {
    const double step = s.value();
    constexpr double kTolerance = 1e-9;
    const Range wide{std::floor(from / step + kTolerance) * step,
                     std::ceil(to / step - kTolerance) * step};
    if (usable(wide.from, wide.to) && label_count(wide.from, wide.to, step) <=
                                          static_cast<double>(max_labels)) {
      return wide;
    }
  }
  return {from, to};
}

} // namespace chart
