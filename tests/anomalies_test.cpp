// SPDX-License-Identifier: MIT
// Every figure of docs/anomalies.md, measured through the six exported
// functions at every run: each case drives the library as its anomaly
// says, writes the sentence fragment that states the result, and the
// anomaly's section must hold that fragment word for word.  A second test
// requires every number in the sections' Effect and Host bullets to stand
// inside a measured fragment, so no figure there goes unchecked.
// What it does not do: judge the prose around the figures.
#include "physiorate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using FrontEnd = int32_t (*)(uint16_t, uint16_t);
using Rates = std::vector<int64_t>;

// The file is read afresh on every call. If it cannot be opened, the result is an empty string,
// which `section` turns into an empty section and the tests' ASSERT_FALSE then reports.
std::string document() {
  std::ifstream in(PHYSIORATE_SOURCE_DIR "/docs/anomalies.md");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text from "## AN-n:" to the next heading.
std::string section(const std::string &doc, const std::string &anomaly) {
  // The colon belongs to the search key: without it "## AN-1" would also match the headings of
  // AN-10 and AN-11.
  const size_t start = doc.find("## " + anomaly + ":");
  if (start == std::string::npos) {
    return "";
  }
  const size_t end = doc.find("\n## ", start + 1);
  // With no later heading, `end` is npos and substr runs to the end of the document, so the last
  // section needs no heading after it.
  return doc.substr(start, end == std::string::npos ? end : end - start);
}

// The section with its lines joined, as a reader reads the sentences.
// A line break with the indent after it is a space, but before a bullet
// or a blank line.
std::string joined(const std::string &text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') {
      out += text[i];
      continue;
    }
    size_t next = i + 1;
    while (next < text.size() && text[next] == ' ') {
      ++next;
    }
    // "a\n  b" becomes "a b", while "a\n- b" keeps its break. Each bullet thus ends up on one
    // line, which lets the second test judge a bullet by how its line begins.
    const bool kept =
        next >= text.size() || text[next] == '-' || text[next] == '\n';
    out += kept ? "\n" : " ";
    // The loop's own ++i then lands on `next`, so the indent is skipped and a second newline is
    // still looked at on its own.
    i = next - 1;
  }
  return out;
}

// `last` stands only before the final entry of two or more: with " and ", two rates read "a and b"
// and three read "a, b and c".
std::string list(const Rates &rates, const char *last = ", ") {
  std::string out;
  for (size_t i = 0; i < rates.size(); ++i) {
    out += (i == 0                  ? ""
            : i + 1 == rates.size() ? last
                                    : ", ") +
           std::to_string(rates[i]);
  }
  return out;
}

// Skips the first `from` answers, normally the warm-up or an earlier steady stretch, and returns
// each remaining value once in ascending order, not in order of arrival. `from` must not exceed
// the size.
Rates distinct(const Rates &rates, size_t from) {
  const std::set<int64_t> seen(rates.begin() + static_cast<long>(from),
                               rates.end());
  return {seen.begin(), seen.end()};
}

// The library keeps its state between calls, so a measurement must clear what an earlier one left.
// A front-end reset also resets that channel's estimator, which covers the direct `Calc` routes
// too.
void reset_all() {
  MRI_HR_Cal(0, 1);
  MRI_PR_Cal(0, 1);
  MRI_RR_Cal(0, 1);
}

// After a reset: a mark after each gap, the front end's answer at each.
Rates marks(FrontEnd front_end, const std::vector<uint32_t> &gaps) {
  reset_all();
  Rates shown;
  for (const uint32_t gap : gaps) {
    // gap - 1 plain samples and then the mark make the count reach exactly `gap`. The very first
    // mark only arms the channel, so gaps[0] never reaches the estimator and the first rate can
    // come at index 3. The channel is not reset afterwards; AN-4 and AN-8 carry on from the state
    // left here.
    for (uint32_t i = 1; i < gap; ++i) {
      front_end(0, 0);
    }
    shown.push_back(front_end(PHYSIORATE_TRIGGER_BIT, 0));
  }
  return shown;
}

std::vector<uint32_t> repeat(std::vector<uint32_t> pattern, size_t times) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < times; ++i) {
    out.insert(out.end(), pattern.begin(), pattern.end());
  }
  return out;
}

std::vector<uint32_t> then(std::vector<uint32_t> a,
                           const std::vector<uint32_t> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Feeds the estimator directly, so there is no arming mark and no held rate: the first interval
// enters the window at once, and a rejected triple shows as 0.
Rates calc_rr(const std::vector<uint16_t> &intervals) {
  reset_all();
  Rates out;
  for (const uint16_t i : intervals) {
    out.push_back(CalcRR(i, 0));
  }
  return out;
}

// The rate a steady stream of one interval settles at, by estimator.
int64_t steady(uint16_t (*estimator)(uint16_t, uint8_t), uint16_t interval) {
  // This resets the estimator that the front end of the same channel uses. A figure that needs
  // both must store its front-end answers before calling `steady`.
  estimator(0, 1);
  estimator(interval, 0);
  estimator(interval, 0);
  return estimator(interval, 0);
}

// The breath window holds three intervals, so the third answer is the first that can be a rate.
int64_t steady_rr(uint16_t interval) {
  return calc_rr({interval, interval, interval}).back();
}

// `anomaly` must equal the identifier in the section's heading. `measure` drives the library and
// returns the finished fragment, so a change of wording has to be made both here and in the
// document.
struct Figure {
  const char *anomaly;
  std::function<std::string()> measure;
};

// Declared ahead of its definition because the test instantiation below needs the table's size.
const std::vector<Figure> &figures();

class AnomalyFigure : public testing::TestWithParam<size_t> {};

TEST_P(AnomalyFigure, StandsInItsSectionAsMeasured) {
  const Figure &figure = figures()[GetParam()];
  const std::string text = joined(section(document(), figure.anomaly));
  ASSERT_FALSE(text.empty()) << figure.anomaly << " is not in the document";
  const std::string measured = figure.measure();
  EXPECT_NE(text.find(measured), std::string::npos)
      << figure.anomaly << " should say, as measured now:\n  " << measured;
}

// The parameters are indices into the table, with the end excluded, so a new entry in
// `all_figures` gets its own test without a change here.
INSTANTIATE_TEST_SUITE_P(Anomalies, AnomalyFigure,
                         testing::Range<size_t>(0, figures().size()));

TEST(Anomalies, EveryFigureOfAnEffectOrHostIsMeasured) {
  const std::string doc = document();
  // The upper bound is the number of the last anomaly and must grow when a section is added, or
  // the new section's bullets go unchecked.
  for (int n = 1; n <= 11; ++n) {
    const std::string anomaly = "AN-" + std::to_string(n);
    std::string text = joined(section(doc, anomaly));
    ASSERT_FALSE(text.empty()) << anomaly;
    for (const Figure &figure : figures()) {
      if (figure.anomaly == anomaly) {
        const std::string measured = figure.measure();
        // Each search starts from the beginning, so repeated fragments are all replaced. The loop
        // ends because the replacement holds no digit, whereas the fragments do.
        for (size_t at = text.find(measured); at != std::string::npos;
             at = text.find(measured)) {
          text.replace(at, measured.size(), "(measured)");
        }
      }
    }
    // The bullets that state figures; "Shown by" names sections and
    // requirements, which the trace checks.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("- **Effect:**", 0) != 0 &&
          line.rfind("- **Host:**", 0) != 0) {
        continue;
      }
      // Any digit left over fails the bullet, even one in a cross-reference such as AN-4, unless a
      // measured fragment contains it.
      const size_t digit = line.find_first_of("0123456789");
      EXPECT_EQ(digit, std::string::npos)
          << anomaly << " states a figure outside every measured one at \""
          << line.substr(digit == std::string::npos ? 0 : digit, 12)
          << "\":\n  " << line;
    }
  }
}

std::string per_minute(const char *what, int64_t rate, uint32_t samples) {
  return std::to_string(rate) + " " + what + " per minute (" +
         std::to_string(samples) + " samples)";
}

// Samples at a rate as whole seconds, rounded.
std::string seconds(uint32_t samples, uint32_t rate) {
  // Adding half the divisor rounds to nearest: 65535 samples at 200 per second give 65635 / 200 =
  // 328, where plain division would give 327.
  return std::to_string((samples + rate / 2) / rate);
}

// One decimal, as the document gives hours.
std::string tenths(double value) {
  std::ostringstream out;
  out.precision(1);
  out << std::fixed << value;
  return out.str();
}

// The lambdas run only when a test calls them, and both tests do. Each resets the channels it uses
// before measuring, so the figures do not depend on the order of the tests.
std::vector<Figure> all_figures() {
  std::vector<Figure> f;
  // Each breath rate is truncated before the mean is taken, and the mean again: 400 gives 15 and
  // 401 gives 14, so 15, 15, 14 average to 44 / 3 = 14.
  f.push_back({"AN-1", [] {
                 return "a true " + per_minute("breaths", steady_rr(400), 400) +
                        " gives `CalcRR` 400, 400, 400: " +
                        list(calc_rr({400, 400, 400})) +
                        "; one interval of 401 in the triple gives `CalcRR` "
                        "400, 400, 401: " +
                        list(calc_rr({400, 400, 401}));
               }});
  // Any three neighbouring intervals of this pattern contain exactly one 401, so every full window
  // gives the same truncated mean.
  f.push_back(
      {"AN-1", [] {
         const Rates shown = marks(MRI_RR_Cal, repeat({400, 400, 401}, 10));
         return "RR marks 400, 400 and 401 samples apart, over and over, "
                "show " +
                list(distinct(shown, 3)) + " from the fourth mark on";
       }});
  f.push_back({"AN-1", [] {
                 Rates rates;
                 CalcHR(0, 1);
                 for (const uint32_t i : repeat({417, 417, 416}, 20)) {
                   rates.push_back(CalcHR(static_cast<uint16_t>(i), 0));
                 }
                 // The true rate is 90000 / 1250 = 72, while 417 alone gives 30000 / 417,
                 // truncated to 71.
                 return "HR intervals of 417, 417 and 416 samples, over and "
                        "over (a true " +
                        std::to_string(30000 * 3 / (417 + 417 + 416)) +
                        " per minute), give `CalcHR` " +
                        list(distinct(rates, 6), " and ") +
                        "; intervals of 417 alone give " +
                        std::to_string(steady(CalcHR, 417));
               }});
  // 175 + 225 = 400, so each pair of intervals spans one true beat and the front end sees
  // intervals averaging 200 samples.
  f.push_back(
      {"AN-2", [] {
         const Rates shown =
             marks(MRI_HR_Cal, then(repeat({500}, 20), repeat({175, 225}, 30)));
         return "at " + per_minute("beats", steady(CalcHR, 400), 400) +
                " with a second mark 175 samples (350 ms) after each beat, "
                "`MRI_HR_Cal` settles at " +
                std::to_string(shown.back());
       }});
  f.push_back(
      {"AN-3", [] {
         const Rates shown =
             marks(MRI_HR_Cal,
                   then(then(repeat({500}, 20), {1000}), repeat({500}, 9)));
         // Index 20 is the mark that ends the interval of 1000, which passes the gate as exactly
         // twice the median of 500. after[1] to after[7] still have it in the window of 8; at
         // after[8] it has left.
         const Rates after(shown.begin() + 20, shown.end());
         return "At a steady " + per_minute("beats", shown[19], 500) +
                ", one missed beat (an interval of 1000 samples) gives " +
                std::to_string(after[0]) +
                " at once (30000 × 8 / 4500: the "
                "window of 8 holds the 1000 and 7 of 500), " +
                list(distinct(Rates(after.begin() + 1, after.begin() + 8), 0)) +
                " for the next 7 beats, and " + std::to_string(after[8]) +
                " again at the 8th beat after it";
       }});
  // Relies on `marks` leaving the channel running: the rate held after the tenth mark is what the
  // plain samples keep returning.
  f.push_back({"AN-4", [] {
                 marks(MRI_HR_Cal, repeat({500}, 10));
                 for (uint32_t i = 0; i < 10000000; ++i) {
                   MRI_HR_Cal(0, 0);
                 }
                 return "after 10 million samples without a mark (" +
                        tenths(10000000.0 / 500 / 3600) +
                        " hours of HR), `MRI_HR_Cal` "
                        "still returns " +
                        std::to_string(MRI_HR_Cal(0, 0));
               }});
  // The closing `CalcHR` call must follow `marks` without a reset, since it answers the
  // out-of-range 65535 with the previous rate of the same estimator.
  f.push_back(
      {"AN-4", [] {
         const Rates shown = marks(MRI_HR_Cal, {500, 500, 500, 500, 70000});
         return "A gap longer than 65535 samples (" + seconds(65535, 500) +
                " s on HR, " + seconds(65535, 200) + " s on PR, " +
                seconds(65535, 100) +
                " s on RR) is handed over as 65535 "
                "and rejected: after marks 500 apart, a gap of 70000 samples "
                "leaves `MRI_HR_Cal` at " +
                std::to_string(shown.back()) + ", the same as `CalcHR` " +
                std::to_string(CalcHR(65535, 0)) + " gives";
       }});
  // Intervals of 1500 and 90 lie outside the accepted 98 to 1200, so each is answered with the
  // previous rate. Index 10 is the first mark after the change.
  f.push_back(
      {"AN-5", [] {
         const Rates slow =
             marks(MRI_HR_Cal, then(repeat({500}, 10), repeat({1500}, 30)));
         const Rates fast =
             marks(MRI_HR_Cal, then(repeat({500}, 10), repeat({90}, 30)));
         return "at 60 beats per minute followed by 30 beats of 1500 samples "
                "(" +
                std::to_string(30000 / 1500) +
                " per minute), `MRI_HR_Cal` shows " + list(distinct(slow, 10)) +
                " throughout; followed by 30 beats of 90 "
                "samples (" +
                std::to_string(30000 / 90) + " per minute) it shows " +
                list(distinct(fast, 10)) + " too";
       }});
  // Here the estimator answers 0 instead, first because the window mixes unlike rates and then
  // because the mean is implausible (3 or 70). The front end ignores a 0 and keeps its held rate.
  f.push_back(
      {"AN-5", [] {
         const Rates slow =
             marks(MRI_RR_Cal, then(repeat({400}, 10), repeat({2000}, 30)));
         const Rates fast =
             marks(MRI_RR_Cal, then(repeat({400}, 10), repeat({85}, 30)));
         return "RR at 15 breaths per minute followed by 30 breaths of 2000 "
                "samples (" +
                std::to_string(6000 / 2000) + " per minute) shows " +
                list(distinct(slow, 10)) +
                ", and followed by 30 breaths of 85 "
                "samples (" +
                std::to_string(6000 / 85) + " per minute) " +
                list(distinct(fast, 10));
       }});
  // These are the outermost intervals still accepted; one step further, such as 97 or 1201 on HR,
  // is rejected. On RR, 91 samples truncate to 65, while 90 would give 66 and be refused.
  f.push_back({"AN-5", [] {
                 return "a rate below " + std::to_string(steady(CalcHR, 1200)) +
                        " or above " + std::to_string(steady(CalcHR, 98)) +
                        " beats per minute (" +
                        std::to_string(steady(CalcPR, 39)) +
                        " on PR), or below " + std::to_string(steady_rr(1500)) +
                        " or above " + std::to_string(steady_rr(91)) +
                        " breaths per minute, cannot be shown by the library";
               }});
  // 450 samples are 13 per minute, 7 away from the median of 20 where only 4 is allowed. It stays
  // in the window for three calls, so the answers are 0, 0, 20, 0, 0, 0, 20.
  f.push_back({"AN-6", [] {
                 return "`CalcRR` 300, 300, 300, 450, 300, 300, 300 gives " +
                        list(calc_rr({300, 300, 300, 450, 300, 300, 300}));
               }});
  // Through the front end the same zeros are hidden: 20 is held until the third 250, when the 450
  // has left the window and 24 appears.
  f.push_back({"AN-6", [] {
                 return "RR marks after gaps of 300, 300, 300, 300, 450, 250, "
                        "250, 250 and "
                        "250 samples give " +
                        list(marks(MRI_RR_Cal, {300, 300, 300, 300, 450, 250,
                                                250, 250, 250}));
               }});
  // Both streams advance one counter, so it moves by two for each `n` and a mark of either stream
  // ends the other's interval. The first 30000 steps are left out as settling time.
  f.push_back(
      {"AN-7", [] {
         reset_all();
         Rates shown;
         for (uint32_t n = 1; n <= 150000; ++n) {
           const int64_t a =
               MRI_HR_Cal(n % 500 == 0 ? PHYSIORATE_TRIGGER_BIT : 0, 0);
           const int64_t b =
               MRI_HR_Cal(n % 300 == 0 ? PHYSIORATE_TRIGGER_BIT : 0, 0);
           if (n > 30000) {
             shown.push_back(a);
             shown.push_back(b);
           }
         }
         return "streams at 60 and 100 beats per minute (500 and 300 samples) "
                "interleaved sample by sample on `MRI_HR_Cal` show " +
                list(distinct(shown, 0), " and ") + " by turns";
       }});
  f.push_back({"AN-8", [] {
                 marks(MRI_HR_Cal, repeat({500}, 10));
                 const int64_t before = MRI_HR_Cal(0, 0);
                 // Only the estimator is cleared; the front end stays armed with its held rate.
                 // The next marks therefore hand over intervals at once, and the two warm-up zeros
                 // overwrite the held rate. The read into `before` counted as a sample, so the
                 // first interval is 501, which does not affect the third answer.
                 CalcHR(0, 1);
                 Rates after;
                 for (int mark = 0; mark < 3; ++mark) {
                   for (int i = 1; i < 500; ++i) {
                     MRI_HR_Cal(0, 0);
                   }
                   after.push_back(MRI_HR_Cal(PHYSIORATE_TRIGGER_BIT, 0));
                 }
                 return "A `CalcHR` reset made elsewhere in the host while "
                        "`MRI_HR_Cal` "
                        "shows " +
                        std::to_string(before) +
                        " makes its next three marks "
                        "show " +
                        list(after);
               }});
  // The 5000 is out of range and leaves the rate alone. Index 21 is the first mark after a gap of
  // 250, which passes the gate as exactly half the median of 500.
  f.push_back(
      {"AN-9", [] {
         const Rates shown =
             marks(MRI_HR_Cal,
                   then(then(repeat({500}, 20), {5000}), repeat({250}, 10)));
         return "at " + per_minute("beats", shown[19], 500) +
                ", a gap of 5000 samples (10 s) without marks, then marks 250 "
                "samples apart (" +
                std::to_string(steady(CalcHR, 250)) + " per minute) show " +
                list(Rates(shown.begin() + 21, shown.end())) +
                " over the first 10 beats (" + std::to_string(10 * 250 / 500) +
                " s)";
       }});
  f.push_back({"AN-10", [] {
                 const Rates rr = marks(MRI_RR_Cal, repeat({600}, 5));
                 const Rates hr = marks(MRI_HR_Cal, repeat({500}, 5));
                 // The first mark has index 0, so the index of the first non-zero rate is also the
                 // number of gaps since that mark: 3 gaps of 600 samples at 100 per second are 18
                 // s.
                 size_t first = 0;
                 while (first < rr.size() && rr[first] == 0) {
                   ++first;
                 }
                 return "a steady stream gives " +
                        list(Rates(rr.begin(), rr.begin() + 3)) +
                        " and its rate at the fourth mark: at " +
                        per_minute("breaths", rr[first], 600) + " that is " +
                        std::to_string(first * 600 / 100) +
                        " s after the first breath; at " +
                        per_minute("beats", hr[3], 500) + " " +
                        std::to_string(3 * 500 / 500) + " s";
               }});
  f.push_back({"AN-11", [] {
                 return "the scale constants make " +
                        std::to_string(steady(CalcHR, 500)) +
                        " per minute of 500 samples on HR, of 200 on PR (" +
                        std::to_string(steady(CalcPR, 200)) +
                        ") and of 100 on RR (" +
                        std::to_string(steady_rr(100)) +
                        "): HR at 500, PR at 200 and RR at "
                        "100 samples per second";
               }});
  // The library knows no sample rate: 250 samples count as half a second on HR, so the result is
  // twice the true rate.
  f.push_back({"AN-11", [] {
                 return "60 beats per minute sampled at 250 per second (250 "
                        "samples apart) "
                        "shows " +
                        std::to_string(steady(CalcHR, 250));
               }});
  return f;
}

const std::vector<Figure> &figures() {
  // Built on the first call, so it is ready whenever the test registration asks for it, and the
  // references handed out stay valid for the rest of the run.
  static const std::vector<Figure> all = all_figures();
  return all;
}

} // namespace
