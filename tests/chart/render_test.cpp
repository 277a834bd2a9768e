// SPDX-License-Identifier: MIT
//
// Whole figures: what the legend names, what is escaped, and the size of
// a week of data.
#include "chart/chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "text_count.h"

namespace chart {
namespace {

using physiorate::test::count;

// A number of ten digits or more in an attribute or in path data (not in
// a label, where a value may be that long).
bool has_long_coordinate(const std::string &svg) {
  size_t digits = 0;
  bool coordinate = false;
  for (const char ch : svg) {
    if (ch >= '0' && ch <= '9') {
      if (++digits >= 10 && coordinate) {
        return true;
      }
      continue;
    }
    if (digits == 0 && ch == '-') {
      continue; // a sign keeps what came before it
    }
    digits = 0;
    coordinate = std::string_view("\"MLVHv ").find(ch) != std::string::npos;
  }
  return false;
}

std::string legend_of(const std::string &svg) {
  const size_t from = svg.find("<g class=\"legend\">");
  return from == std::string::npos
             ? ""
             : svg.substr(from, svg.find("</g>", from) - from);
}

Figure one_of_each() {
  Figure f;
  f.title = "all kinds";
  Panel &p = f.panels.emplace_back();
  p.series = {Series::shaded("stale", {{1, 2}}, "#ccc"),
              Series::line("line", {{0, 1}, {3, 2}}, "#111"),
              Series::step("held", {{0, 1}, {3, 2}}, "#222"),
              Series::dots("dots", {{1, 1}}, "#333"),
              Series::ticks("marks", {1, 2}, "#444"),
              Series::dashes("resets", {2}, "#555"),
              Series::ticks("never drawn", {}, "#666")};
  Panel &q = f.panels.emplace_back();
  q.series = {Series::ticks("marks", {4}, "#444")};
  return f;
}

TEST(Legend, NamesEveryKindDrawnOnce) {
  const std::string legend = legend_of(render(one_of_each()));
  for (const char *label :
       {">stale<", ">line<", ">held<", ">dots<", ">marks<", ">resets<"}) {
    EXPECT_EQ(count(legend, label), 1U) << label;
  }
  EXPECT_EQ(count(legend, "never drawn"), 0U);
  EXPECT_EQ(count(legend, "<text"), 6U);
}

TEST(Legend, SaysWhenMarksWereDrawnAsOne) {
  Figure f;
  f.x_max = 86400;
  std::vector<double> marks;
  for (int s = 0; s < 86400; ++s) {
    marks.push_back(s);
  }
  f.panels.emplace_back().series = {
      Series::ticks("trigger mark", marks, "#00f")};
  EXPECT_NE(legend_of(render(f)).find(
                "trigger mark (any less than 96 s apart drawn as one)"),
            std::string::npos);
}

TEST(Legend, ListsEntriesByRankThenByFirstAppearance) {
  Figure f;
  Series truth = Series::line("truth", {{0, 1}, {1, 1}}, "#111");
  truth.legend_rank = 1;
  f.panels.emplace_back().series = {
      truth, Series::step("HR", {{0, 1}, {1, 2}}, "#f00")};
  f.panels.emplace_back().series = {
      Series::step("PR", {{0, 1}, {1, 2}}, "#00f"), truth};
  const std::string legend = legend_of(render(f));
  const size_t hr = legend.find(">HR<");
  const size_t pr = legend.find(">PR<");
  const size_t last = legend.find(">truth<");
  ASSERT_NE(last, std::string::npos);
  EXPECT_LT(hr, pr);
  EXPECT_LT(pr, last);
  EXPECT_EQ(count(legend, ">truth<"), 1U);
}

// Two lines that coincide are both seen: one wide, the other dashed over
// it, in the plot and in the legend alike.
TEST(Render, LinesTakeTheirWidthAndDashPattern) {
  Figure f;
  Series wide = Series::step("HR", {{0, 1}, {1, 2}}, "#f00");
  wide.stroke_width = 3;
  Series dashed = Series::line("PR", {{0, 1}, {1, 2}}, "#00f");
  dashed.dash_pattern = "7 4";
  f.panels.emplace_back().series = {wide, dashed};
  const std::string svg = render(f);
  EXPECT_EQ(count(svg, "stroke-width=\"3.0\""), 2U);
  EXPECT_EQ(count(svg, "stroke-dasharray=\"7 4\""), 2U);
  // A plain series draws as it always has.
  Figure plain;
  plain.panels.emplace_back().series = {
      Series::line("x", {{0, 1}, {1, 2}}, "#000")};
  EXPECT_EQ(count(render(plain), "stroke-dasharray"), 0U);
  EXPECT_EQ(count(render(plain), "stroke-width=\"1.5\""), 2U);
}

TEST(Render, EscapesEveryText) {
  Figure f;
  const std::string hostile = "<x a=\"1\">&\x1b]0;t\x07";
  const std::string escaped = "&lt;x a=&quot;1&quot;&gt;&amp;\\x1b]0;t\\x07";
  f.title = hostile;
  f.provenance = {hostile, hostile};
  Panel &p = f.panels.emplace_back();
  p.title = p.subtitle = p.y_label = p.id = hostile;
  Series s = Series::step(hostile, {{0, 1}, {1, 2}}, hostile);
  s.css_class = hostile;
  p.series = {s};
  const std::string svg = render(f);
  EXPECT_EQ(svg.find("<x"), std::string::npos);
  EXPECT_EQ(svg.find('\x1b'), std::string::npos);
  EXPECT_EQ(svg.find('\x07'), std::string::npos);
  // title, <title>, desc twice, panel title, subtitle, unit, id, class,
  // colour twice (line and legend), legend label
  EXPECT_EQ(count(svg, escaped), 12U);
}

TEST(Render, RecordsToolAndCommandLine) {
  Figure f;
  f.provenance = {"physiorate-replay 1.2.3",
                  "physiorate-replay --svg 'a b.svg' 'it'\\''s'"};
  EXPECT_NE(render(f).find("<desc>drawn by physiorate-replay 1.2.3\n"
                           "command line: physiorate-replay --svg &apos;a "
                           "b.svg&apos; &apos;it&apos;\\&apos;&apos;s&apos;"
                           "</desc>"),
            std::string::npos);
}

// Three panels of a week of per-second rates changing every second and a
// mark every second: the file stays small however long the recording.
TEST(Render, AWeekStaysSmall) {
  constexpr int kWeek = 7 * 86400;
  Figure f;
  for (int p = 0; p < 3; ++p) {
    std::vector<Point> rate;
    std::vector<double> marks;
    for (int s = 0; s < kWeek; ++s) {
      rate.push_back({static_cast<double>(s), 60.0 + s % 7});
      marks.push_back(s + 0.5);
    }
    f.panels.emplace_back().series = {Series::step("rate", rate, "#111"),
                                      Series::ticks("marks", marks, "#00f")};
  }
  const std::string svg = render(f);
  EXPECT_LT(svg.size(), 200000U);
  EXPECT_EQ(count(svg, "<g class=\"panel\""), 3U);
}

// Values no chart means to show still give a finite document, quickly:
// far from zero, huge, infinite, not a number, a range a double cannot
// step through one by one.
TEST(Render, WildValuesStayFinite) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<Figure> figures(4);
  figures[0].panels.emplace_back().series = {Series::line(
      "", {{0, 1e308}, {1, -1e308}, {2, inf}, {3, std::nan("")}}, "#111")};
  figures[1].x_axis = XAxis::numeric;
  figures[1].panels.emplace_back().series = {
      Series::dots("", {{1e17, 1}, {1e17 + 100, 2}}, "#111")};
  figures[2].x_min = -inf;
  figures[2].x_max = std::nan("");
  figures[2].panels.emplace_back().series = {
      Series::ticks("", {-1e300, 1e300, inf}, "#111")};
  figures[3].panels.emplace_back().y_min = 5;
  figures[3].panels.back().y_max = 5;
  // Far outside the ranges given.
  Figure &outside = figures.emplace_back();
  outside.x_min = 0;
  outside.x_max = 10;
  Panel &p = outside.panels.emplace_back();
  p.y_min = 0;
  p.y_max = 100;
  p.series = {Series::line("", {{0, 1e12}, {1e12, -1e12}}, "#111"),
              Series::ticks("", {-1e12, 1e12}, "#111"),
              Series::shaded("", {{-1e12, 1e12}}, "#111")};
  for (const Figure &f : figures) {
    const std::string svg = render(f);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    EXPECT_EQ(svg.find("e+"), std::string::npos);
    EXPECT_LT(svg.size(), 20000U);
    // Coordinates stay short numbers, clipped by the panel instead.
    EXPECT_FALSE(has_long_coordinate(svg));
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  }
}

TEST(Render, SameFigureSameBytes) {
  EXPECT_EQ(render(one_of_each()), render(one_of_each()));
}

} // namespace
} // namespace chart
