// SPDX-License-Identifier: MIT
//
// Series made by kind.
#include <utility>

#include "chart/chart.h"

namespace chart {
namespace {

// Builds each Series in two steps: this helper sets the kind and moves in label and color, then a
// factory moves its data into the one member that kind is drawn from. Points serve line, step and
// dots, at serves ticks and dashes, spans serves shaded; the members left alone keep their
// defaults. Nothing is sorted or checked here, since the drawing code orders the data and deals
// with values that are not finite.
Series made(Kind kind, std::string label, std::string color) {
  Series s;
  s.kind = kind;
  s.label = std::move(label);
  s.color = std::move(color);
  return s;
}

} // namespace

Series Series::line(std::string label, std::vector<Point> points,
                    std::string color) {
  Series s = made(Kind::line, std::move(label), std::move(color));
  s.points = std::move(points);
  return s;
}

Series Series::step(std::string label, std::vector<Point> points,
                    std::string color) {
  Series s = made(Kind::step, std::move(label), std::move(color));
  s.points = std::move(points);
  return s;
}

// The kind is Kind::points, which draw() sends to draw_dots().
Series Series::dots(std::string label, std::vector<Point> points,
                    std::string color) {
  Series s = made(Kind::points, std::move(label), std::move(color));
  s.points = std::move(points);
  return s;
}

Series Series::ticks(std::string label, std::vector<double> at,
                     std::string color) {
  Series s = made(Kind::ticks, std::move(label), std::move(color));
  s.at = std::move(at);
  return s;
}

Series Series::dashes(std::string label, std::vector<double> at,
                      std::string color) {
  Series s = made(Kind::dashes, std::move(label), std::move(color));
  s.at = std::move(at);
  return s;
}

Series Series::shaded(std::string label, std::vector<Span> spans,
                      std::string color) {
  Series s = made(Kind::spans, std::move(label), std::move(color));
  s.spans = std::move(spans);
  return s;
}

} // namespace chart
