// SPDX-License-Identifier: MIT
//
// One series drawn into a panel's pixel frame, as SVG elements.  Dense
// series are reduced to what the pixels can show: a line or step keeps,
// per pixel column, its first, lowest, highest and last vertex (so the ink
// is the same); ticks and dashes less than a pixel apart become one; spans
// less than a pixel apart become one, and none is narrower than a pixel.
#ifndef PHYSIORATE_CHART_DRAW_H
#define PHYSIORATE_CHART_DRAW_H

#include <string>

#include "chart/chart.h"

namespace chart {

// Data coordinates to pixels within one panel's plot area.
struct Frame {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double x_from = 0;
  double x_to = 1;
  double y_from = 0;
  double y_to = 1;

  double px(double x) const;
  double py(double y) const;
  double bottom() const { return top + height; }
  double right() const { return left + width; }
};

struct Drawn {
  std::string svg;
  bool thinned = false; // some marks or spans were merged into one
  bool empty = true;    // nothing was drawn
};

Drawn draw(const Series &series, const Frame &frame);

} // namespace chart

#endif
