// SPDX-License-Identifier: MIT
//
// Series to SVG elements, reduced to the pixels.
#include "chart/draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "chart/text.h"

namespace chart {
namespace {

// Far outside any plot, still a short number: a wild value is clipped by
// the panel, not written as 1e300.
constexpr double kFarOut = 1e5;
constexpr double kTickLength = 6;
constexpr double kDotRadius = 2.5;

double clamped(double pixel) { return std::clamp(pixel, -kFarOut, kFarOut); }

std::string num(double pixel) { return fixed(pixel, 1); }

struct Pixel {
  double x;
  double y;
};
using Run = std::vector<Pixel>;

bool finite_point(const Point &p) {
  return std::isfinite(p.x) && (!p.y || std::isfinite(*p.y));
}

// The points in x order, a y that is not finite made a gap; the series'
// own vector when it is so already (a week of rates need not be copied).
const std::vector<Point> &in_order(const std::vector<Point> &points,
                                   std::vector<Point> &copy) {
  const auto by_x = [](const Point &a, const Point &b) { return a.x < b.x; };
  if (std::ranges::all_of(points, finite_point) &&
      std::ranges::is_sorted(points, by_x)) {
    return points;
  }
  for (const Point &p : points) {
    if (std::isfinite(p.x)) {
      copy.push_back(p);
      if (copy.back().y && !std::isfinite(*copy.back().y)) {
        copy.back().y.reset();
      }
    }
  }
  std::ranges::stable_sort(copy, by_x);
  return copy;
}

// Runs of vertices built one vertex at a time, keeping per pixel column
// only its first, lowest, highest and last vertex in the order they came:
// the same ink as every vertex, in memory that grows with the width of
// the plot rather than with the data.
class Reducer {
public:
  void add(Pixel p) {
    const double column = std::floor(p.x);
    const Seen seen{p, next_++};
    if (raw_ == 0 || column != column_) {
      flush();
      column_ = column;
      first_ = low_ = high_ = last_ = seen;
    } else {
      low_ = p.y < low_.p.y ? seen : low_;
      high_ = p.y > high_.p.y ? seen : high_;
      last_ = seen;
    }
    ++raw_;
  }

  // Ends the current run; a run of one vertex draws nothing.
  void gap() {
    flush();
    if (raw_ >= 2) {
      runs_.push_back(std::move(run_));
    }
    run_.clear();
    raw_ = 0;
  }

  std::vector<Run> take() {
    gap();
    return std::move(runs_);
  }

private:
  struct Seen {
    Pixel p{};
    uint64_t order = 0;
  };

  void flush() {
    if (raw_ == 0 || flushed_ == first_.order + 1) {
      return;
    }
    std::array<Seen, 4> kept = {first_, low_, high_, last_};
    std::ranges::sort(kept, {}, &Seen::order);
    uint64_t previous = 0;
    for (std::size_t k = 0; k < kept.size(); ++k) {
      if (k == 0 || kept[k].order != previous) {
        run_.push_back(kept[k].p);
      }
      previous = kept[k].order;
    }
    flushed_ = first_.order + 1;
  }

  std::vector<Run> runs_;
  Run run_;
  std::size_t raw_ = 0; // vertices added to the current run
  double column_ = 0;
  Seen first_, low_, high_, last_;
  uint64_t next_ = 0;
  uint64_t flushed_ = 0; // 1 + the first order of the column last flushed
};

// Unbroken stretches of the line through the points.
std::vector<Run> line_runs(const std::vector<Point> &points,
                           const Frame &frame) {
  Reducer runs;
  for (const Point &p : points) {
    if (p.y) {
      runs.add({frame.px(p.x), frame.py(*p.y)});
    } else {
      runs.gap();
    }
  }
  return runs.take();
}

// Unbroken stretches of the held values: each value runs to the next
// point's x, and rises or falls there to the next value if there is one.
std::vector<Run> step_runs(const std::vector<Point> &points,
                           const Frame &frame) {
  Reducer runs;
  bool started = false;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    if (!points[k].y) {
      runs.gap();
      started = false;
      continue;
    }
    const double y = frame.py(*points[k].y);
    if (!started) {
      runs.add({frame.px(points[k].x), y});
      started = true;
    }
    runs.add({frame.px(points[k + 1].x), y});
    if (points[k + 1].y && *points[k + 1].y != *points[k].y) {
      runs.add({frame.px(points[k + 1].x), frame.py(*points[k + 1].y)});
    }
  }
  return runs.take();
}

std::string path_data(const std::vector<Run> &runs) {
  std::string d;
  for (const Run &run : runs) {
    char command = 'M';
    for (const Pixel &p : run) {
      d += command + num(clamped(p.x)) + ' ' + num(clamped(p.y));
      command = 'L';
    }
  }
  return d;
}

std::string class_attribute(const Series &series) {
  return series.css_class.empty()
             ? std::string()
             : " class=\"" + xml_text(series.css_class) + "\"";
}

std::string dash_attribute(const Series &series) {
  return series.dash_pattern.empty()
             ? std::string()
             : " stroke-dasharray=\"" + xml_text(series.dash_pattern) + "\"";
}

Drawn path(const Series &series, const std::string &d,
           const std::string &style) {
  Drawn out;
  out.empty = d.empty();
  if (!out.empty) {
    out.svg = "<path" + class_attribute(series) + " d=\"" + d + "\" " + style +
              "/>\n";
  }
  return out;
}

Drawn draw_lines(const Series &series, const Frame &frame) {
  std::vector<Point> copy;
  const std::vector<Point> &points = in_order(series.points, copy);
  const std::vector<Run> runs = series.kind == Kind::step
                                    ? step_runs(points, frame)
                                    : line_runs(points, frame);
  return path(series, path_data(runs),
              "fill=\"none\" stroke=\"" + xml_text(series.color) +
                  "\" stroke-width=\"" + num(series.stroke_width) +
                  "\" stroke-linejoin=\"round\"" + dash_attribute(series));
}

Drawn draw_dots(const Series &series, const Frame &frame) {
  Drawn out;
  std::set<std::pair<std::string, std::string>> seen;
  std::vector<Point> copy;
  for (const Point &p : in_order(series.points, copy)) {
    if (!p.y) {
      continue;
    }
    const std::pair<std::string, std::string> at = {
        num(clamped(frame.px(p.x))), num(clamped(frame.py(*p.y)))};
    if (!seen.insert(at).second) {
      continue;
    }
    out.svg += "<circle" + class_attribute(series) + " cx=\"" + at.first +
               "\" cy=\"" + at.second + "\" r=\"" + num(kDotRadius) +
               "\" fill=\"" + xml_text(series.color) + "\"/>\n";
  }
  out.empty = seen.empty();
  return out;
}

// The pixel columns of the marks, one where several are less than a pixel
// apart.
struct Columns {
  std::vector<double> x;
  bool thinned = false;
};
Columns columns(std::vector<double> at, const Frame &frame) {
  at.erase(std::remove_if(at.begin(), at.end(),
                          [](double v) { return !std::isfinite(v); }),
           at.end());
  std::sort(at.begin(), at.end());
  Columns out;
  for (const double v : at) {
    const double x = clamped(frame.px(v));
    if (!out.x.empty() && x - out.x.back() < 1) {
      out.thinned = true;
      continue;
    }
    out.x.push_back(x);
  }
  return out;
}

Drawn draw_ticks(const Series &series, const Frame &frame) {
  const Columns c = columns(series.at, frame);
  std::string d;
  for (const double x : c.x) {
    d += 'M' + num(x) + ' ' + num(frame.bottom()) + "v-" + num(kTickLength);
  }
  Drawn out =
      path(series, d,
           "stroke=\"" + xml_text(series.color) + "\" stroke-width=\"0.8\"");
  out.thinned = c.thinned;
  return out;
}

Drawn draw_dashes(const Series &series, const Frame &frame) {
  const Columns c = columns(series.at, frame);
  std::string d;
  for (const double x : c.x) {
    d += 'M' + num(x) + ' ' + num(frame.top) + 'V' + num(frame.bottom());
  }
  Drawn out = path(series, d,
                   "stroke=\"" + xml_text(series.color) +
                       "\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\"");
  out.thinned = c.thinned;
  return out;
}

Drawn draw_spans(const Series &series, const Frame &frame) {
  std::vector<Span> spans;
  for (const Span &s : series.spans) {
    if (std::isfinite(s.from) && std::isfinite(s.to) && s.from < s.to) {
      spans.push_back(s);
    }
  }
  std::sort(spans.begin(), spans.end(),
            [](const Span &a, const Span &b) { return a.from < b.from; });
  Drawn out;
  std::vector<Span> merged; // in pixels
  for (const Span &s : spans) {
    const double from = clamped(frame.px(s.from));
    const double to = std::max(clamped(frame.px(s.to)), from + 1);
    if (!merged.empty() && from <= merged.back().to + 1) {
      out.thinned = out.thinned || from > merged.back().to;
      merged.back().to = std::max(merged.back().to, to);
      continue;
    }
    merged.push_back({from, to});
  }
  for (const Span &s : merged) {
    out.svg += "<rect" + class_attribute(series) + " x=\"" + num(s.from) +
               "\" y=\"" + num(frame.top) + "\" width=\"" + num(s.to - s.from) +
               "\" height=\"" + num(frame.height) + "\" fill=\"" +
               xml_text(series.color) + "\"/>\n";
  }
  out.empty = merged.empty();
  return out;
}

} // namespace

double Frame::px(double x) const {
  return left + (x - x_from) / (x_to - x_from) * width;
}

double Frame::py(double y) const {
  return bottom() - (y - y_from) / (y_to - y_from) * height;
}

Drawn draw(const Series &series, const Frame &frame) {
  switch (series.kind) {
  case Kind::line:
  case Kind::step:
    return draw_lines(series, frame);
  case Kind::points:
    return draw_dots(series, frame);
  case Kind::ticks:
    return draw_ticks(series, frame);
  case Kind::dashes:
    return draw_dashes(series, frame);
  case Kind::spans:
    break;
  }
  return draw_spans(series, frame);
}

} // namespace chart
