// SPDX-License-Identifier: MIT
//
// A figure laid out: title, legend, then the panels one under another,
// each with its title, y ticks, the shared x ticks and its series.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "chart/chart.h"
#include "chart/draw.h"
#include "chart/text.h"
#include "chart/ticks.h"

namespace chart {
namespace {

// Turns a Figure into the text of one SVG document. render() settles the x range and its ticks
// first, since the panels share them, then lays the frames out twice. The first layout serves only
// to run the series through draw() and learn which of them leave ink and which are thinned; from
// that come the legend and its height. The second layout starts below the real legend, and its
// frames are the ones written out. No state is kept between calls, and coordinates are pixels with
// y growing downwards.
constexpr double kLeft = 70;  // room for the y labels and the unit
constexpr double kRight = 32; // room for half of the last x label
constexpr double kTitleY = 24;
constexpr double kLegendTop = 38;
constexpr double kLegendRow = 18;
constexpr double kPanelTitle = 26; // above each plot
constexpr double kBelowPlot = 36;  // the x labels under each plot
// The x labels' baseline below the plot: clear of the lowest y label, which
// sits at the corner.
constexpr double kXLabelBelow = 20;
constexpr double kAxisTitle = 30;  // under the last panel
constexpr double kCharWidth = 6.6; // of 12 px sans-serif, estimated
// Plot height in pixels allowed for each y label; y_label_count() divides by it.
constexpr double kYLabelSpacing = 30;
// Characters kept of each provenance text, 65536, where xml_text() would otherwise cut at its
// default of 200.
constexpr std::size_t kDescLimit = 1U << 16U;

// Pixel values carry one decimal. A value that is not finite comes out as "0", so an attribute
// still holds a number.
std::string num(double v) { return fixed(v, 1); }

// ---- ranges ---------------------------------------------------------------

struct Extent {
  // The ends start the wrong way round, so the first value added sets both, and low > high means
  // nothing was added.
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();

  void add(double v) {
    // One infinite value would stretch the range past use, so only finite values count.
    if (std::isfinite(v)) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  bool empty() const { return low > high; }
};

// A given end, unless it is not a number or infinite.
double finite_or(std::optional<double> given, double otherwise) {
  return given && std::isfinite(*given) ? *given : otherwise;
}

// Reads all three holders whatever the kind, since the unused ones are simply empty. A point
// without a y still counts here, though y_range() passes over it.
void add_x(Extent &e, const Series &s) {
  for (const Point &p : s.points) {
    e.add(p.x);
  }
  for (const double v : s.at) {
    e.add(v);
  }
  for (const Span &span : s.spans) {
    e.add(span.from);
    e.add(span.to);
  }
}

Range x_range(const Figure &figure) {
  Extent e;
  for (const Panel &panel : figure.panels) {
    for (const Series &s : panel.series) {
      add_x(e, s);
    }
  }
  // A time axis takes in zero unless a given end cuts it off. With no data this makes the range 0
  // to 0, which the last check turns into 0 to 1.
  if (figure.x_axis == XAxis::time) {
    e.add(0);
  }
  Range r{finite_or(figure.x_min, e.empty() ? 0 : e.low),
          finite_or(figure.x_max, e.empty() ? 1 : e.high)};
  // Only an end that was not given is rounded outwards: with x_min 3 and data up to 97, the axis
  // still starts at exactly 3. A single data value is also widened here, by nice_range().
  if (figure.x_axis == XAxis::numeric && !(figure.x_min && figure.x_max)) {
    const Range wide = nice_range(r.from, r.to, kMaxLabels);
    r = {finite_or(figure.x_min, wide.from), finite_or(figure.x_max, wide.to)};
  }
  // Written as a negation so that NaN fails it too. The width is tested apart because two finite
  // ends can lie further apart than a double can hold.
  if (!(r.from < r.to) || !std::isfinite(r.to - r.from)) {
    r = {0, 1};
  }
  return r;
}

// At least three labels, however low the panel: 150 pixels give 5, 200 give 6, and 40 still give
// 3.
std::size_t y_label_count(const Panel &panel) {
  return std::max<std::size_t>(
      3, static_cast<std::size_t>(panel.height / kYLabelSpacing));
}

// Only points have a y, so marks and spans do not affect this range. For data from 10 to 110 in a
// panel 150 high, the room is 5, and nice_range() takes 5 to 115 with at most 5 labels out to 0 to
// 150.
Range y_range(const Panel &panel) {
  Extent e;
  for (const Series &s : panel.series) {
    for (const Point &p : s.points) {
      if (p.y) {
        e.add(*p.y);
      }
    }
  }
  if (panel.y_includes_zero) {
    e.add(0);
  }
  if (e.empty()) {
    e.add(0);
    e.add(1);
  }
  // A little room beyond the data, so that a line along its highest (or
  // lowest nonzero) value does not vanish into the frame.
  constexpr double kRoom = 0.05;
  const double room = kRoom * (e.high - e.low);
  // A lowest value of exactly zero gets no room, or the axis would be rounded down to a negative
  // step below it.
  const double low = e.low == 0 ? 0 : e.low - room;
  const Range wide = nice_range(low, e.high + room, y_label_count(panel));
  Range r{finite_or(panel.y_min, wide.from), finite_or(panel.y_max, wide.to)};
  // Ends that meet or cross are replaced by a range around the lower one: y_min 10 with y_max 10,
  // or with 5, gives 9 to 11 at 5 labels.
  if (!(r.from < r.to) && std::isfinite(r.from)) {
    r = nice_range(r.from, r.from, y_label_count(panel));
  }
  if (!(r.from < r.to) || !std::isfinite(r.to - r.from)) {
    r = {0, 1}; // data spanning more than a double can hold
  }
  return r;
}

Ticks x_ticks(const Figure &figure, Range r) {
  return figure.x_axis == XAxis::time ? time_ticks(r.from, r.to)
                                      : numeric_ticks(r.from, r.to);
}

// The wording has to follow the formats time_ticks() sets: a step of 5 minutes is still "m:ss",
// one of 10 minutes is "h:mm".
std::string x_title(const Figure &figure, const Ticks &ticks) {
  if (figure.x_axis != XAxis::time) {
    return figure.x_label;
  }
  if (ticks.format == "s") {
    return "time (seconds)";
  }
  return ticks.format == "m:ss" ? "time (minutes:seconds)"
                                : "time (hours:minutes)";
}

// ---- legend ---------------------------------------------------------------

struct Entry {
  Kind kind;
  std::string label;
  std::string color;
  bool thinned = false;
  double stroke_width = 1.5;
  std::string dash_pattern;
  // Sort key of the finished legend, copied from the series' legend_rank; lower ranks come first.
  int rank = 0;

  // Series alike in these three share one entry, also across panels. Width, dash pattern and rank
  // are not compared, so those of the first series stand for all.
  bool same(const Series &s) const {
    return kind == s.kind && label == s.label && color == s.color;
  }
};

// Draws within 20 pixels right of x, centred on y. The color is escaped because it lands in an
// attribute.
std::string glyph(const Entry &e, double x, double y) {
  const std::string color = xml_text(e.color);
  const std::string stroke = "stroke=\"" + color + "\"";
  const std::string line_style =
      " stroke-width=\"" + num(e.stroke_width) + "\"" +
      (e.dash_pattern.empty()
           ? std::string()
           : " stroke-dasharray=\"" + xml_text(e.dash_pattern) + "\"");
  switch (e.kind) {
  case Kind::line:
    return "<path d=\"M" + num(x) + ' ' + num(y) + "h20\" " + stroke +
           line_style + "/>";
  case Kind::step:
    return "<path d=\"M" + num(x) + ' ' + num(y + 3) + "h10v-6h10\" " + stroke +
           line_style + " fill=\"none\"/>";
  case Kind::points:
    return "<circle cx=\"" + num(x + 10) + "\" cy=\"" + num(y) +
           "\" r=\"2.5\" fill=\"" + color + "\"/>";
  case Kind::ticks: // two marks, larger than in the plot, to be seen
    return "<path d=\"M" + num(x + 7) + ' ' + num(y + 6) + "v-12M" +
           num(x + 13) + ' ' + num(y + 6) + "v-12\" " + stroke +
           " stroke-width=\"1.5\"/>";
  case Kind::dashes:
    return "<path d=\"M" + num(x + 10) + ' ' + num(y + 7) + "v-14\" " + stroke +
           " stroke-width=\"1.2\" stroke-dasharray=\"4 3\"/>";
  case Kind::spans:
    break;
  }
  return "<rect x=\"" + num(x + 2) + "\" y=\"" + num(y - 6) +
         "\" width=\"16\" height=\"12\" fill=\"" + color + "\"/>";
}

std::string entry_text(const Entry &e, const std::string &pixel) {
  return e.thinned
             ? e.label + " (any less than " + pixel + " apart drawn as one)"
             : e.label;
}

struct Legend {
  std::string svg;
  // Without entries the bottom stays at the top, so an empty legend takes no height.
  double bottom = kLegendTop;
};

// Entries left to right, wrapped at the figure's width.
Legend legend(const std::vector<Entry> &entries, double width,
              const std::string &pixel) {
  // The 20 pixels of the glyph and a gap of 6 before the text.
  constexpr double kGlyph = 26;
  constexpr double kSpacing = 18;
  constexpr std::size_t kLabelLimit = 100;
  Legend out;
  if (entries.empty()) {
    return out;
  }
  out.svg = "<g class=\"legend\">\n";
  double x = kLeft;
  double y = kLegendTop + kLegendRow / 2;
  for (const Entry &e : entries) {
    const std::string text = xml_text(entry_text(e, pixel), kLabelLimit);
    // shown_length() counts an entity as one character, so "&amp;" is not measured as five. Ten
    // characters make 26 + 66 = 92 pixels, and the next entry starts 18 further on.
    const double w =
        kGlyph + static_cast<double>(shown_length(text)) * kCharWidth;
    // The first test keeps an entry wider than the whole row on the row it starts, instead of
    // leaving an empty row above it.
    if (x > kLeft && x + w > width - kRight) {
      x = kLeft;
      y += kLegendRow;
    }
    out.svg += glyph(e, x, y) + "<text x=\"" + num(x + kGlyph) + "\" y=\"" +
               num(y + 4) + "\">" + text + "</text>\n";
    x += w + kSpacing;
  }
  out.svg += "</g>\n";
  // y is the middle of the last row, so half a row is added: a single row ends at 38 + 9 + 9 = 56.
  out.bottom = y + kLegendRow / 2;
  return out;
}

void add_entry(std::vector<Entry> &entries, const Series &s, bool thinned) {
  for (Entry &e : entries) {
    if (e.same(s)) {
      // One thinned series is enough to put the note on a shared entry.
      e.thinned = e.thinned || thinned;
      return;
    }
  }
  entries.push_back({s.kind, s.label, s.color, thinned, s.stroke_width,
                     s.dash_pattern, s.legend_rank});
}

// What one pixel of the x axis spans, for the legend's note on thinning.
std::string pixel_text(const Figure &figure, Range x, double plot_width) {
  const double per_pixel = (x.to - x.from) / plot_width;
  if (figure.x_axis == XAxis::numeric) {
    return num(per_pixel) + " on the x axis";
  }
  // On a plot 898 pixels wide, an hour gives "4.0 s", a day "96 s" and a week "11 min".
  if (per_pixel < 120) {
    return fixed(per_pixel, per_pixel < 10 ? 1 : 0) + " s";
  }
  return fixed(per_pixel / 60, 0) + " min";
}

// ---- panels ---------------------------------------------------------------

std::string y_axis(const Panel &panel, const Frame &f) {
  std::string out;
  // Uses the label count y_range() rounded with. Tick labels consist of digits, signs, points and
  // units, so they go in unescaped.
  for (const Tick &t :
       numeric_ticks(f.y_from, f.y_to, y_label_count(panel)).ticks) {
    const double y = f.py(t.value);
    out += "<path class=\"grid\" d=\"M" + num(f.left) + ' ' + num(y) + 'H' +
           num(f.right()) + "\" stroke=\"#e4e4e4\"/>\n<text x=\"" +
           num(f.left - 6) + "\" y=\"" + num(y + 4) +
           "\" text-anchor=\"end\">" + t.label + "</text>\n";
  }
  if (!panel.y_label.empty()) {
    const std::string middle = num(f.top + f.height / 2);
    // Rotated about its own anchor, so the label stays centred on the plot's height while reading
    // upwards.
    out += "<text x=\"16\" y=\"" + middle + "\" transform=\"rotate(-90 16 " +
           middle + ")\" text-anchor=\"middle\" fill=\"#444\">" +
           xml_text(panel.y_label, 40) + "</text>\n";
  }
  return out;
}

std::string x_axis(const Ticks &ticks, const Frame &f) {
  std::string out;
  for (const Tick &t : ticks.ticks) {
    const double x = f.px(t.value);
    out += "<path class=\"grid\" d=\"M" + num(x) + ' ' + num(f.top) + 'V' +
           num(f.bottom()) +
           "\" stroke=\"#e4e4e4\"/>\n<text class=\"x-label\" x=\"" + num(x) +
           "\" y=\"" + num(f.bottom() + kXLabelBelow) +
           "\" text-anchor=\"middle\">" + t.label + "</text>\n";
  }
  return out;
}

std::string heading(const Panel &panel, const Frame &f) {
  // Estimated width of a bold character at 13 px, used to place the subtitle after the title.
  constexpr double kBoldWidth = 8;
  constexpr std::size_t kTitleLimit = 60;
  const std::string title = xml_text(panel.title, kTitleLimit);
  const double title_width =
      static_cast<double>(shown_length(title)) * kBoldWidth;
  std::string out = "<text x=\"" + num(f.left) + "\" y=\"" + num(f.top - 8) +
                    "\" font-weight=\"bold\" font-size=\"13\">" + title +
                    "</text>\n";
  if (!panel.subtitle.empty()) {
    const double x = f.left + title_width + 10;
    // Three characters are held back for the "..." of a cut. The floor of 10 applies before the
    // subtraction, so the value cast to unsigned is at least 7, even when the title fills the row.
    const auto room = static_cast<std::size_t>(
        std::max(10.0, (f.right() - x) / kCharWidth) - 3);
    out += "<text x=\"" + num(x) + "\" y=\"" + num(f.top - 8) +
           "\" fill=\"#666\">" + xml_text(panel.subtitle, room) + "</text>\n";
  }
  return out;
}

// The pointers refer into the panel's own series, so the Figure must outlive this and its series
// must not move.
struct PanelOut {
  std::string svg;
  std::vector<std::pair<const Series *, bool>> drawn; // series, thinned
};

// Spans first, so that lines and marks lie on top of the shading.
PanelOut series_of(const Panel &panel, const Frame &f) {
  PanelOut out;
  std::vector<const Series *> order;
  for (const Series &s : panel.series) {
    if (s.kind == Kind::spans) {
      order.push_back(&s);
    }
  }
  for (const Series &s : panel.series) {
    if (s.kind != Kind::spans) {
      order.push_back(&s);
    }
  }
  for (const Series *s : order) {
    const Drawn d = draw(*s, f);
    // A series that left no ink is not recorded, and so gets no legend entry either.
    if (!d.empty) {
      out.svg += d.svg;
      out.drawn.emplace_back(s, d.thinned);
    }
  }
  return out;
}

PanelOut panel_svg(const Panel &panel, const Frame &f, const Ticks &x,
                   std::size_t index) {
  // The index keeps the clip ids of the panels distinct; with a shared id, panels could be clipped
  // to the wrong box.
  const std::string clip = "plot" + std::to_string(index);
  const std::string box = "x=\"" + num(f.left) + "\" y=\"" + num(f.top) +
                          "\" width=\"" + num(f.width) + "\" height=\"" +
                          num(f.height) + "\"";
  PanelOut inner = series_of(panel, f);
  std::string svg = "<g class=\"panel\"";
  if (!panel.id.empty()) {
    svg += " id=\"" + xml_text(panel.id) + "\"";
  }
  // SVG paints in document order: grid lines lie under the series, and the border comes last,
  // outside the clipped group, so it stays whole.
  svg += ">\n<clipPath id=\"" + clip + "\"><rect " + box + "/></clipPath>\n" +
         heading(panel, f) + y_axis(panel, f) + x_axis(x, f) +
         "<g clip-path=\"url(#" + clip + ")\">\n" + inner.svg + "</g>\n<rect " +
         box + " fill=\"none\" stroke=\"#444\"/>\n</g>\n";
  inner.svg = std::move(svg);
  return inner;
}

// The viewBox equals the size, so one unit is one pixel. A newline within the command line is
// written as a visible \n by xml_text(), which keeps that entry on one line.
std::string header(const Figure &figure, double height) {
  const std::string w = num(figure.width);
  const std::string h = num(height);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
         w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + ' ' + h +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n<title>" +
         xml_text(figure.title) + "</title>\n<desc>drawn by " +
         xml_text(figure.provenance.tool, kDescLimit) + "\ncommand line: " +
         xml_text(figure.provenance.command_line, kDescLimit) +
         "</desc>\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
         "<text x=\"" +
         num(kLeft) + "\" y=\"" + num(kTitleY) + "\" font-size=\"15\">" +
         xml_text(figure.title) + "</text>\n";
}

// The panels' frames, one under another from `top`.
std::vector<Frame> frames(const Figure &figure, Range x, double top) {
  std::vector<Frame> out;
  for (const Panel &panel : figure.panels) {
    top += kPanelTitle;
    const Range y = y_range(panel);
    out.push_back({kLeft, top, figure.width - kLeft - kRight,
                   std::max(20.0, panel.height), x.from, x.to, y.from, y.to});
    top = out.back().bottom() + kBelowPlot;
  }
  return out;
}

// The legend's height depends only on its entries, and thinning only on
// the x scale, so one dry run of the series fixes the layout.
std::vector<Entry> entries_of(const Figure &figure,
                              const std::vector<Frame> &f) {
  std::vector<Entry> entries;
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    // Needs one frame for each panel, in the same order, as frames() returns them.
    const PanelOut drawn = series_of(figure.panels[p], f[p]);
    // In the order the series were given, not the order they are drawn.
    for (const Series &s : figure.panels[p].series) {
      for (const auto &[series, thinned] : drawn.drawn) {
        if (series == &s) {
          add_entry(entries, s, thinned);
        }
      }
    }
  }
  // The sort must be stable, so that entries of equal rank stay in the order they were first
  // added.
  std::ranges::stable_sort(entries, {}, &Entry::rank);
  return entries;
}

} // namespace

std::string render(const Figure &figure) {
  const Range x = x_range(figure);
  const Ticks ticks = x_ticks(figure, x);
  // Must match the plot width used in frames(), or the legend's note would give the wrong
  // distance.
  const double plot_width = figure.width - kLeft - kRight;
  const std::string pixel = pixel_text(figure, x, plot_width);
  const std::vector<Entry> entries =
      entries_of(figure, frames(figure, x, kLegendTop));
  const Legend key = legend(entries, figure.width, pixel);
  const std::vector<Frame> f = frames(figure, x, key.bottom + 8);
  // The axis title's baseline is 22 below this, so 38 below the last plot and clear of the x
  // labels at 20.
  const double last = f.empty() ? key.bottom : f.back().bottom() + 16;
  const double height = last + kAxisTitle;

  std::string body;
  for (std::size_t p = 0; p < figure.panels.size(); ++p) {
    body += panel_svg(figure.panels[p], f[p], ticks, p).svg;
  }
  return header(figure, height) + key.svg + body + "<text x=\"" +
         num(kLeft + plot_width / 2) + "\" y=\"" + num(last + 22) +
         "\" text-anchor=\"middle\" fill=\"#444\">" +
         xml_text(x_title(figure, ticks), 80) + "</text>\n</svg>\n";
}

} // namespace chart
