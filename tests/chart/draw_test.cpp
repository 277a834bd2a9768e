// SPDX-License-Identifier: MIT
//
// Series drawn into a frame of 100 by 100 pixels over x 0..10 and y 0..100,
// so that a point (x, y) lies at pixel (10 x, 100 - y).
#include "chart/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace chart {
namespace {

const Frame kFrame{0, 0, 100, 100, 0, 10, 0, 100};

std::string d_of(const std::string &svg) {
  const size_t from = svg.find(" d=\"");
  if (from == std::string::npos) {
    return "";
  }
  return svg.substr(from + 4, svg.find('"', from + 4) - from - 4);
}

size_t count(const std::string &text, char what) {
  size_t n = 0;
  for (const char ch : text) {
    n += ch == what ? 1 : 0;
  }
  return n;
}

struct StepCase {
  const char *name;
  std::vector<Point> points;
  std::string d;
};

void PrintTo(const StepCase &c, std::ostream *out) { *out << c.name; }

class StepSeries : public testing::TestWithParam<StepCase> {};

TEST_P(StepSeries, HoldsEachValueUntilTheNextPoint) {
  const Drawn drawn =
      draw(Series::step("rate", GetParam().points, "#111"), kFrame);
  EXPECT_EQ(d_of(drawn.svg), GetParam().d);
  EXPECT_EQ(drawn.empty, GetParam().d.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, StepSeries,
    testing::Values(
        StepCase{"rises_then_held",
                 {{0, 50}, {2, 70}, {4, 70}, {5, std::nullopt}},
                 "M0.0 50.0L20.0 50.0L20.0 30.0L40.0 30.0L50.0 30.0"},
        // A gap ends the hold at its x; the next value starts afresh.
        StepCase{
            "a_gap_between",
            {{0, 50}, {2, std::nullopt}, {6, 20}, {8, 40}, {10, std::nullopt}},
            "M0.0 50.0L20.0 50.0M60.0 80.0L80.0 80.0L80.0 60.0L100.0 60.0"},
        // Nothing after the last point: a lone last value has no width.
        StepCase{"last_value_has_no_width",
                 {{0, 50}, {2, 60}},
                 "M0.0 50.0L20.0 50.0L20.0 40.0"},
        StepCase{"only_gaps", {{0, std::nullopt}, {5, std::nullopt}}, ""},
        StepCase{"points_out_of_order",
                 {{2, 60}, {0, 50}, {4, std::nullopt}},
                 "M0.0 50.0L20.0 50.0L20.0 40.0L40.0 40.0"},
        StepCase{"not_a_number_is_a_gap",
                 {{0, 50}, {2, std::nan("")}, {4, 50}, {6, std::nullopt}},
                 "M0.0 50.0L20.0 50.0M40.0 50.0L60.0 50.0"}),
    [](const auto &c) { return std::string(c.param.name); });

TEST(LineSeries, BreaksAtGaps) {
  const Drawn drawn = draw(
      Series::line("", {{0, 0}, {1, 10}, {2, std::nullopt}, {3, 20}, {4, 30}},
                   "#111"),
      kFrame);
  EXPECT_EQ(d_of(drawn.svg), "M0.0 100.0L10.0 90.0M30.0 80.0L40.0 70.0");
  // A point alone between gaps is no line, and a series of such nothing
  // drawn (so no legend entry).
  const Drawn lone = draw(
      Series::line("", {{0, 0}, {1, std::nullopt}, {3, 20}, {4, std::nullopt}},
                   "#111"),
      kFrame);
  EXPECT_TRUE(lone.empty);
  EXPECT_EQ(lone.svg, "");
}

// A million points over 100 pixel columns: at most four vertices a column,
// and the highest and lowest values still drawn.
TEST(LineSeries, DenseDataKeepsItsExtremesPerColumn) {
  std::vector<Point> points;
  constexpr int kPoints = 1000000;
  for (int k = 0; k < kPoints; ++k) {
    const double x = 10.0 * k / kPoints;
    points.push_back({x, 50 + 40 * std::sin(x * 7)});
  }
  points[123457].y = 99; // one spike
  const std::string d =
      d_of(draw(Series::line("", points, "#111"), kFrame).svg);
  EXPECT_LE(count(d, 'L') + count(d, 'M'), 400U);
  EXPECT_NE(d.find(" 1.0L"), std::string::npos); // the spike, at y 99
}

TEST(Ticks, DrawnOneAPixelAtMost) {
  std::vector<double> dense;
  for (int k = 0; k < 5000; ++k) {
    dense.push_back(k * 0.002);
  }
  const Drawn many = draw(Series::ticks("marks", dense, "#00f"), kFrame);
  EXPECT_TRUE(many.thinned);
  EXPECT_EQ(count(d_of(many.svg), 'M'), 100U); // one per column

  const Drawn few =
      draw(Series::ticks("marks", {1, 2, 2.05, 9}, "#00f"), kFrame);
  EXPECT_TRUE(few.thinned); // 2 and 2.05 are half a pixel apart
  EXPECT_EQ(d_of(few.svg), "M10.0 100.0v-6.0M20.0 100.0v-6.0M90.0 100.0v-6.0");

  const Drawn resets = draw(Series::dashes("reset", {0, 5}, "red"), kFrame);
  EXPECT_FALSE(resets.thinned);
  EXPECT_EQ(d_of(resets.svg), "M0.0 0.0V100.0M50.0 0.0V100.0");
}

TEST(Spans, MergedWithinAPixelAndAtLeastAPixelWide) {
  const Drawn drawn = draw(
      Series::shaded("stale", {{6, 7}, {1, 2}, {2.05, 3}, {9.99, 10}}, "#ccc"),
      kFrame);
  EXPECT_TRUE(drawn.thinned);
  EXPECT_EQ(count(drawn.svg, '\n'), 3U);
  EXPECT_NE(drawn.svg.find("x=\"10.0\" y=\"0.0\" width=\"20.0\""),
            std::string::npos);
  EXPECT_NE(drawn.svg.find("x=\"60.0\" y=\"0.0\" width=\"10.0\""),
            std::string::npos);
  EXPECT_NE(drawn.svg.find("x=\"99.9\" y=\"0.0\" width=\"1.0\""),
            std::string::npos);
}

TEST(Dots, OneCirclePerPoint) {
  const Drawn drawn = draw(
      Series::dots("", {{1, 10}, {1, 10}, {2, std::nullopt}, {3, 30}}, "#111"),
      kFrame);
  EXPECT_EQ(drawn.svg,
            "<circle cx=\"10.0\" cy=\"90.0\" r=\"2.5\" fill=\"#111\"/>\n"
            "<circle cx=\"30.0\" cy=\"70.0\" r=\"2.5\" fill=\"#111\"/>\n");
}

} // namespace
} // namespace chart
