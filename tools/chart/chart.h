// SPDX-License-Identifier: MIT
//
// The project's one chart module: an SVG figure of stacked panels that
// share one x axis, for the replay tool's trend chart and the disclosure
// report's figures.
//
// clang-format off
//   chart::Figure figure;
//   figure.title = "Rates as displayed";
//   figure.x_axis = chart::XAxis::time; // seconds: s, m:ss, h:mm labels
//   chart::Panel &hr = figure.panels.emplace_back();
//   hr.title = "HR";
//   hr.series.push_back(chart::Series::step("rate", points, "#111"));
//   std::string svg = chart::render(figure);
// clang-format on
//
// A figure is plain data; render() is a pure function of it: the same
// figure gives the same bytes, whatever the locale.  Every text (titles,
// labels, colours, class names, the command line) is escaped for XML, so a
// file name from outside cannot break the document.  Dense series are
// reduced to what one pixel column can show, so a week of per-second data
// stays a file of some hundred kilobytes.
//
// What it does not do: no fonts are measured (text widths are estimated
// from the character count), no interactivity, no logarithmic axes.
#ifndef PHYSIORATE_CHART_CHART_H
#define PHYSIORATE_CHART_CHART_H

#include <optional>
#include <string>
#include <vector>

namespace chart {

enum class XAxis {
  time,   // x in seconds; ticks of whole seconds, minutes, hours or days
  numeric // x a plain number; ticks of 1, 2 or 5 times a power of ten
};

// A value at x; a point without y is a gap in a line or step series.
struct Point {
  double x = 0;
  std::optional<double> y;
};

// A stretch [from, to) of x, for shaded spans.
struct Span {
  double from = 0;
  double to = 0;
};

enum class Kind {
  line,   // points joined by straight lines, broken at gaps
  step,   // each value held until the next point's x; a gap ends the hold
  points, // a dot at each point
  ticks,  // a short vertical mark at each x, along the bottom of the panel
  dashes, // a dashed vertical line across the panel at each x
  spans   // a shaded rectangle over each span, behind everything else
};

struct Series {
  Kind kind = Kind::line;
  std::string label; // the legend's text; series sharing one label,
                     // kind and colour share one legend entry
  std::string color = "#111";
  std::string css_class;     // the class of the drawn elements (may be empty)
  std::vector<Point> points; // line, step, points
  std::vector<double> at;    // ticks, dashes
  std::vector<Span> spans;   // spans
  // Line and step series only: the stroke's width in pixels, and its dash
  // pattern as SVG's stroke-dasharray takes it ("6 4"; empty: solid), so
  // that two series that coincide can both be seen.
  double stroke_width = 1.5;
  std::string dash_pattern;
  // The legend lists entries by rank, lowest first, and within one rank
  // in the order the series first appear.
  int legend_rank = 0;

  static Series line(std::string label, std::vector<Point> points,
                     std::string color);
  static Series step(std::string label, std::vector<Point> points,
                     std::string color);
  static Series dots(std::string label, std::vector<Point> points,
                     std::string color);
  static Series ticks(std::string label, std::vector<double> at,
                      std::string color);
  static Series dashes(std::string label, std::vector<double> at,
                       std::string color);
  static Series shaded(std::string label, std::vector<Span> spans,
                       std::string color);
};

struct Panel {
  std::string title;    // drawn bold above the panel
  std::string subtitle; // drawn beside the title in grey (e.g. a file name)
  std::string y_label;  // the unit, drawn along the y axis
  std::string id;       // the id attribute of the panel's group (may be empty)
  // The y range; unset ends come from the data, given 5% room (none
  // below a lowest value of 0) and widened to whole ticks.
  std::optional<double> y_min;
  std::optional<double> y_max;
  bool y_includes_zero = true;
  double height = 180; // of the plot area, in pixels
  std::vector<Series> series;
};

// Who drew the figure and how to draw it again: written into the SVG's
// <desc> element.
struct Provenance {
  std::string tool;         // e.g. "physiorate-replay 1.0.0"
  std::string command_line; // as a shell would take it
};

struct Figure {
  std::string title;
  XAxis x_axis = XAxis::time;
  std::string x_label; // numeric axes; a time axis names its own format
  // The x range; unset ends come from the data (a time axis from 0).
  std::optional<double> x_min;
  std::optional<double> x_max;
  double width = 1000; // pixels
  Provenance provenance;
  std::vector<Panel> panels;
};

std::string render(const Figure &figure);

} // namespace chart

#endif
