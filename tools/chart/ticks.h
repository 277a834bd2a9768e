// SPDX-License-Identifier: MIT
//
// Where an axis gets its ticks and what their labels say.  A time axis
// steps by 1, 2 or 5 s, 10, 15 or 30 s, 1, 2, 5, 10, 15 or 30 min, 1, 2, 3,
// 6 or 12 h, or whole days, the smallest of them that keeps the labels to
// kMaxLabels; labels read "5 s" while the step is under 10 s, "m:ss min"
// ("1:30 min") up to a step of 5 min, and "h:mm h" ("0:10 h") above.  A
// numeric axis steps by 1, 2 or 5 times a power of ten, with as many
// decimals as the step needs.
#ifndef PHYSIORATE_CHART_TICKS_H
#define PHYSIORATE_CHART_TICKS_H

#include <cstddef>
#include <string>
#include <vector>

namespace chart {

inline constexpr std::size_t kMaxLabels = 10;

struct Tick {
  double value = 0;
  std::string label;
};

struct Ticks {
  double step = 0;
  std::string format; // "s", "m:ss", "h:mm", or "" for a numeric axis
  std::vector<Tick> ticks;
};

// The ticks within [from, to]; none for a range that is empty, reversed or
// not finite.  Fewer than three labels are never asked for: three always
// fit.
Ticks time_ticks(double from, double to, std::size_t max_labels = kMaxLabels);
Ticks numeric_ticks(double from, double to,
                    std::size_t max_labels = kMaxLabels);

struct Range {
  double from = 0;
  double to = 0;
};

// [from, to] widened outward to whole steps of its own numeric ticks; an
// empty or reversed range first becomes one around its value, and one
// that is not finite becomes [0, 1].
Range nice_range(double from, double to, std::size_t max_labels);

} // namespace chart

#endif
