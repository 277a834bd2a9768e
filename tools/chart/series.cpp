// SPDX-License-Identifier: MIT
//
// Series made by kind, and the command line as a shell reads it back.
#include <algorithm>
#include <string_view>
#include <utility>

#include "chart/chart.h"

namespace chart {
namespace {

// Builds Series values by kind, and joins a list of arguments into one line that a shell splits
// back into the same words. The makers share one helper for kind, label and color; each then moves
// its data into the member its kind uses, points, at or spans, and leaves the others empty.
// shell_command() goes word by word, leaving a word bare if it holds only listed characters and
// quoting it otherwise.
Series made(Kind kind, std::string label, std::string color) {
  Series s;
  s.kind = kind;
  s.label = std::move(label);
  s.color = std::move(color);
  return s;
}

bool plain(std::string_view word) {
  constexpr std::string_view kSafe = "_@%+=:,./-";
  // An empty word must be quoted, or it would vanish from the command line. The explicit ranges do
  // not depend on the locale, and bytes beyond ASCII are quoted.
  return !word.empty() && std::ranges::all_of(word, [&](char ch) {
    const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                       (ch >= '0' && ch <= '9');
    return alnum || kSafe.find(ch) != std::string_view::npos;
  });
}

// In single quotes nothing is special but the quote itself, which is
// closed, escaped and reopened.
std::string quoted(std::string_view word) {
  std::string out = "'";
  for (const char ch : word) {
    // The word don't becomes 'don'\''t'.
    out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  return out + "'";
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

std::string shell_command(const std::vector<std::string> &words) {
  std::string out;
  for (const std::string &word : words) {
    // Works as a test for the first word because even an empty word adds two quotes: plot, "a b"
    // and an empty word give plot 'a b' ''.
    if (!out.empty()) {
      out += ' ';
    }
    out += plain(word) ? word : quoted(word);
  }
  return out;
}

} // namespace chart
