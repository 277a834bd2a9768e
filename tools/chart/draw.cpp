// SPDX-License-Identifier: MIT
//
// Series to SVG elements, reduced to the pixels.
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "text.h"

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

std::vector<Point> sorted_finite(const std::vector<Point> &points) {
  std::vector<Point> out;
  for (const Point &p : points) {
    if (!std::isfinite(p.x)) {
      continue;
    }
    Point q = p;
    if (q.y && !std::isfinite(*q.y)) {
      q.y.reset();
    }
    out.push_back(q);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Point &a, const Point &b) { return a.x < b.x; });
  return out;
}

// Unbroken stretches of the line through the points.
std::vector<Run> line_runs(const std::vector<Point> &points,
                           const Frame &frame) {
  std::vector<Run> runs(1);
  for (const Point &p : points) {
    if (!p.y) {
      runs.emplace_back();
      continue;
    }
    runs.back().push_back({frame.px(p.x), frame.py(*p.y)});
  }
  return runs;
}

// Unbroken stretches of the held values: each value runs to the next
// point's x, and rises or falls there to the next value if there is one.
std::vector<Run> step_runs(const std::vector<Point> &points,
                           const Frame &frame) {
  std::vector<Run> runs(1);
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    if (!points[k].y) {
      runs.emplace_back();
      continue;
    }
    const double y = frame.py(*points[k].y);
    if (runs.back().empty()) {
      runs.back().push_back({frame.px(points[k].x), y});
    }
    runs.back().push_back({frame.px(points[k + 1].x), y});
    if (points[k + 1].y && *points[k + 1].y != *points[k].y) {
      runs.back().push_back(
          {frame.px(points[k + 1].x), frame.py(*points[k + 1].y)});
    }
  }
  return runs;
}

// The run with, per pixel column, only its first, lowest, highest and
// last vertex, in the order they come.
Run reduced(const Run &run) {
  Run out;
  std::size_t k = 0;
  while (k < run.size()) {
    const double column = std::floor(run[k].x);
    std::size_t end = k;
    std::size_t low = k;
    std::size_t high = k;
    while (end < run.size() && std::floor(run[end].x) == column) {
      low = run[end].y < run[low].y ? end : low;
      high = run[end].y > run[high].y ? end : high;
      ++end;
    }
    std::vector<std::size_t> keep = {k, std::min(low, high),
                                     std::max(low, high), end - 1};
    keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
    for (const std::size_t i : keep) {
      out.push_back(run[i]);
    }
    k = end;
  }
  return out;
}

std::string path_data(const std::vector<Run> &runs) {
  std::string d;
  for (const Run &run : runs) {
    if (run.size() < 2) {
      continue;
    }
    char command = 'M';
    for (const Pixel &p : reduced(run)) {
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
  const std::vector<Point> points = sorted_finite(series.points);
  const std::vector<Run> runs = series.kind == Kind::step
                                    ? step_runs(points, frame)
                                    : line_runs(points, frame);
  return path(series, path_data(runs),
              "fill=\"none\" stroke=\"" + xml_text(series.color) +
                  "\" stroke-width=\"1.5\" stroke-linejoin=\"round\"");
}

Drawn draw_dots(const Series &series, const Frame &frame) {
  Drawn out;
  std::set<std::pair<std::string, std::string>> seen;
  for (const Point &p : sorted_finite(series.points)) {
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
