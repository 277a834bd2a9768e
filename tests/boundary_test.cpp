// SPDX-License-Identifier: MIT
// The library boundary through the exported functions: resets, the two
// routes into one channel, channel independence, and argument widths as a
// host in another language passes them (wider integers, upper bits set).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "boundary/export_types.h"
#include "frontend/trigger_counter.h"
#include "model/wide_exports.h"
#include "physiorate.h"
#include "stream.h"

namespace physiorate {
namespace {

using test::Stream;

// The public header declares exactly the prototypes of its documentation,
// whatever calling-convention macro it may put in them.
#ifndef PHYSIORATE_CALL
#define PHYSIORATE_CALL
#endif
using Estimator16 = uint16_t(PHYSIORATE_CALL *)(uint16_t, uint8_t);
using Estimator32 = int32_t(PHYSIORATE_CALL *)(uint16_t, uint8_t);
using FrontEnd32 = int32_t(PHYSIORATE_CALL *)(uint16_t, uint16_t);
// is_same_v compares the whole function type, so a changed width, signedness or calling convention
// stops the build, and so does an added noexcept, which is part of the type since C++17.
static_assert(std::is_same_v<decltype(&CalcHR), Estimator16>);
static_assert(std::is_same_v<decltype(&CalcPR), Estimator16>);
static_assert(std::is_same_v<decltype(&CalcRR), Estimator32>);
// Front ends return int32_t on every channel, although CalcHR and CalcPR return 16 bits, and take
// a 16-bit reset where the estimators take 8.
static_assert(std::is_same_v<decltype(&MRI_HR_Cal), FrontEnd32>);
static_assert(std::is_same_v<decltype(&MRI_PR_Cal), FrontEnd32>);
static_assert(std::is_same_v<decltype(&MRI_RR_Cal), FrontEnd32>);

// The library's status bits are the ones the header gives hosts.
static_assert(TRIGGER_BIT == PHYSIORATE_TRIGGER_BIT &&
              RESET_BIT == PHYSIORATE_RESET_BIT);

// The exported functions as a host with 32-bit integers declares them,
// looked up at run time with the types of their definitions.
using Wide = UnsignedExport;
using WideSigned = SignedExport;
// The exports in their wide form, looked up once.
const model::WideExports &wide() { return model::wide_exports(); }

struct Export {
  const char *name;
  bool front_end;
  // int64_t holds each uint32_t and each int32_t unchanged, so signed and unsigned exports fit one
  // table without a negative result turning into a large positive one.
  int64_t (*call)(uint32_t, uint32_t);
};

// The member is a template argument, so each instantiation is an ordinary function whose address
// fits Export::call, although the members differ in type.
template <auto Member> int64_t call_wide(uint32_t first, uint32_t reset) {
  return (model::wide_exports().*Member)(first, reset);
}

const std::array<Export, 6> kAll = {
    {{"CalcHR", false, call_wide<&model::WideExports::CalcHR>},
     {"CalcPR", false, call_wide<&model::WideExports::CalcPR>},
     {"CalcRR", false, call_wide<&model::WideExports::CalcRR>},
     {"MRI_HR_Cal", true, call_wide<&model::WideExports::MRI_HR_Cal>},
     {"MRI_PR_Cal", true, call_wide<&model::WideExports::MRI_PR_Cal>},
     {"MRI_RR_Cal", true, call_wide<&model::WideExports::MRI_RR_Cal>}}};

// --- resets ---------------------------------------------------------------

TEST(Boundary, EveryResetCallReturnsZeroWhateverItsFirstArgument) {
  RecordProperty("requirements", "LIB-RESET-RETURNS-ZERO");
  for (const Export &e : kAll) {
    // Bring the channel to a rate first, so that 0 is not just the default.
    for (int i = 0; i < 8; ++i) {
      // One round is one interval of 300 either way: a front end needs 299 unmarked samples and a
      // mark, an estimator takes the number directly. 300 is accepted on all three channels.
      if (e.front_end) {
        for (int s = 0; s < 299; ++s) {
          e.call(0, 0);
        }
        e.call(0x8000, 0);
      } else {
        e.call(300, 0);
      }
    }
    // Guards the loop below: its zeros prove something only if a rate was held. A front end
    // repeats its held rate on an unmarked sample, while an estimator needs one more interval.
    ASSERT_NE(e.call(e.front_end ? 0 : 300, 0), 0) << e.name;
    for (const uint32_t first : {0U, 300U, 0x8000U, 0xFFFFU, 0xFFFFFFFFU}) {
      EXPECT_EQ(e.call(first, 1), 0) << e.name << " " << first;
    }
  }
}

TEST(Boundary, FrontEndResetAlsoResetsTheEstimator) {
  RecordProperty("requirements", "LIB-FRONT-END-RESET");
  Stream(MRI_HR_Cal).every(500, 6);
  EXPECT_EQ(MRI_HR_Cal(0, 1), 0);
  // Two zeros and then 60 is the warm-up from an empty history. Had the front end cleared only its
  // own count, the first call would answer 60 at once.
  EXPECT_EQ(CalcHR(500, 0), 0);
  EXPECT_EQ(CalcHR(500, 0), 0);
  EXPECT_EQ(CalcHR(500, 0), 60);
}

// No reset comes first, so this holds only while the channel is as it was at load. The exports
// keep state between calls, and intervals fed earlier in the same process would change the leading
// zeros.
TEST(Boundary, CalcRrFromLoad) {
  RecordProperty("requirements", "LIB-LOAD-STATE");
  std::vector<int32_t> rates;
  for (int i = 0; i < 4; ++i) {
    rates.push_back(CalcRR(300, 0));
  }
  EXPECT_EQ(rates, (std::vector<int32_t>{0, 0, 20, 20}));
}

TEST(Boundary, CalcHrAndCalcPrFromLoad) {
  RecordProperty("requirements", "LIB-LOAD-STATE");
  // A braced list evaluates its elements from left to right, so the three calls reach the channel
  // in the written order; function arguments would give no such promise. Like the test above, this
  // one needs channels untouched since load.
  const std::vector<uint16_t> hr = {CalcHR(500, 0), CalcHR(500, 0),
                                    CalcHR(500, 0)};
  const std::vector<uint16_t> pr = {CalcPR(200, 0), CalcPR(200, 0),
                                    CalcPR(200, 0)};
  EXPECT_EQ(hr, (std::vector<uint16_t>{0, 0, 60}));
  EXPECT_EQ(pr, (std::vector<uint16_t>{0, 0, 60}));
}

// --- both routes into one channel -----------------------------------------

TEST(Boundary, DirectIntervalIsScreenedAgainstTheFrontEndsHistory) {
  RecordProperty("requirements", "LIB-ROUTES-SHARE");
  MRI_HR_Cal(0, 1);
  Stream hr(MRI_HR_Cal);
  // Six marks give five intervals, as the first mark has none before it. Two of them are warm-up,
  // so the first rate comes with the fourth mark and three 500s are in the window.
  ASSERT_EQ(hr.every(500, 6), (std::vector<int32_t>{0, 0, 0, 60, 60, 60}));
  EXPECT_EQ(CalcHR(1001, 0), 60);
  // The history is now 500, 1001, 1000 and the window 500, 500, 500, 1000, so 30000 * 4 / 2500 =
  // 48.
  EXPECT_EQ(CalcHR(1000, 0), 48)
      << "1001 entered the median history, so 1000 is the median and passes";
}

TEST(Boundary, DirectIntervalsEnterTheBreathWindowOfTheFrontEnd) {
  RecordProperty("requirements", "LIB-ROUTES-SHARE");
  Stream rr(MRI_RR_Cal);
  ASSERT_EQ(rr.every(300, 4).back(), 20);
  // Each interval becomes a whole rate first: 20, 20 and 24 have the mean 21.3, cut to 21.
  EXPECT_EQ(CalcRR(250, 0), 21) << "the window holds the front end's 300s";
  // A direct call is not a sample, so the front end's count still starts at its last mark and the
  // gap is 250. The rates 20, 24 and 24 give 22.
  EXPECT_EQ(Stream(MRI_RR_Cal, 20).gap(250), 22)
      << "300, 250, 250: the direct 250 is in the front end's window";
}

// --- channels -------------------------------------------------------------

TEST(Boundary, ChannelsAreIndependent) {
  RecordProperty("requirements", "LIB-CHANNELS-INDEPENDENT");
  CalcPR(0, 1);
  std::vector<uint16_t> pr;
  for (int i = 0; i < 4; ++i) {
    pr.push_back(CalcPR(200, 0));
  }
  ASSERT_EQ(pr, (std::vector<uint16_t>{0, 0, 60, 60}));
  CalcHR(0, 1);
  CalcRR(0, 1);
  // Resets and intervals on HR and RR, by both routes, are meant to disturb PR if anything were
  // shared between the channels.
  MRI_HR_Cal(0, 1);
  MRI_RR_Cal(0x2000, 0);
  for (int i = 0; i < 5; ++i) {
    CalcHR(300, 0);
    CalcRR(300, 0);
  }
  EXPECT_EQ(CalcPR(200, 0), 60);
  // 99 is just under 100, half of PR's median 200, so it is rejected and 60 held. Had it been
  // accepted, the window 200, 200, 200, 99 would give 12000 * 4 / 699, cut to 68.
  EXPECT_EQ(CalcPR(99, 0), 60) << "PR's median history is still all 200";
}

// Per-sample status words of a stream: one mark after each gap.
std::vector<uint16_t> words(const std::vector<uint32_t> &gaps) {
  std::vector<uint16_t> all;
  for (const uint32_t gap : gaps) {
    // A gap counts its closing mark, hence one zero fewer. Gaps must be at least 1: the
    // subtraction is unsigned and 0 would wrap to a huge length.
    all.insert(all.end(), gap - 1, 0);
    all.push_back(0x8000);
  }
  return all;
}

// Three streams interleaved call by call give what each gives alone.
TEST(Boundary, InterleavedChannelsGiveTheirSoloResults) {
  RecordProperty("requirements", "LIB-CHANNELS-INDEPENDENT");
  using FrontEnd = int32_t (*)(uint16_t, uint16_t);
  // The position ties each front end to the stream at the same position below, whose gaps must
  // suit that channel's range.
  const std::array<FrontEnd, 3> front_ends = {MRI_HR_Cal, MRI_PR_Cal,
                                              MRI_RR_Cal};
  const std::array<std::vector<uint16_t>, 3> streams = {
      words({500, 500, 500, 500, 400, 400, 400, 300, 300, 300}),
      words({200, 200, 200, 200, 150, 150, 160, 170, 120, 120}),
      words({300, 300, 300, 300, 250, 250, 250, 250, 200, 200})};
  std::array<std::vector<int32_t>, 3> solo;
  std::array<std::vector<int32_t>, 3> mixed;
  for (size_t c = 0; c < 3; ++c) {
    front_ends[c](0, 1);
    for (const uint16_t word : streams[c]) {
      solo[c].push_back(front_ends[c](word, 0));
    }
    // The second reset leaves the channel empty for the mixed pass, so both passes start from the
    // same state.
    front_ends[c](0, 1);
  }
  // The bound is the length of the first stream, which must remain the longest: 4100 words against
  // 1670 and 2600. A longer stream in another place would lose its tail.
  for (size_t i = 0; i < streams[0].size(); ++i) {
    for (size_t c = 0; c < 3; ++c) {
      if (i < streams[c].size()) {
        mixed[c].push_back(front_ends[c](streams[c][i], 0));
      }
    }
  }
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_EQ(mixed[c], solo[c]) << "channel " << c;
    // Two streams of zeros would also compare equal, so the last result must be a real rate.
    EXPECT_NE(solo[c].back(), 0) << "channel " << c << " reached a rate";
  }
}

// --- literal scripts through the exported functions -----------------------

enum class Fn { CalcHR, CalcPR, CalcRR, MRI_HR_Cal, MRI_PR_Cal, MRI_RR_Cal };

int32_t invoke(Fn fn, uint16_t first, uint16_t reset) {
  // Estimators take an 8-bit reset, so the low byte is cut out here openly; front ends below get
  // all 16 bits.
  const auto reset8 = static_cast<uint8_t>(reset & 0xFFU);
  switch (fn) {
  case Fn::CalcHR:
    return CalcHR(first, reset8);
  case Fn::CalcPR:
    return CalcPR(first, reset8);
  case Fn::CalcRR:
    return CalcRR(first, reset8);
  case Fn::MRI_HR_Cal:
    return MRI_HR_Cal(first, reset);
  case Fn::MRI_PR_Cal:
    return MRI_PR_Cal(first, reset);
  case Fn::MRI_RR_Cal:
    return MRI_RR_Cal(first, reset);
  }
  // Reached only for a value outside the enumeration. No script expects -1, so such a step fails
  // its check.
  return -1;
}

struct Step {
  Fn fn;
  uint16_t first;
  uint16_t reset;
  int32_t expected;
};

struct Script {
  const char *name;
  // Steps run in order on the shared channel state, and a script without a reset of its own needs
  // an untouched channel: a 500 left over from another script would bring the first 60 one call
  // early.
  std::vector<Step> steps; // from load
};

class Scripts : public ::testing::TestWithParam<Script> {};

// The last step of ScaleTruncatesJustBelow38 also fixes how the division is done. The window holds
// 790 and 789; dividing by their sum gives 37, whereas a mean first cut to 789 would give 38.
TEST_P(Scripts, GiveTheListedResults) {
  RecordProperty(
      "requirements",
      "ABI-WIDTH-RESET-8 LIB-FRONT-END-RESET HR-TRUNCATION RR-RATES");
  int index = 0;
  for (const Step &step : GetParam().steps) {
    EXPECT_EQ(invoke(step.fn, step.first, step.reset), step.expected)
        << "step " << index;
    ++index;
  }
}

// Cases that a random program meets only by chance: bit 7 alone as an
// estimator reset; a front-end reset that must clear what direct calls
// built although the front end never saw a mark; truncation where the
// quotient lies just below the next integer (30000 / 790 = 37.97,
// 60000 / 1579 = 37.99, 6000 / 353 = 16.99).
INSTANTIATE_TEST_SUITE_P(
    Literal, Scripts,
    ::testing::Values(Script{"EstimatorResetBit7Alone",
                             {{Fn::CalcHR, 500, 0, 0},
                              {Fn::CalcHR, 500, 0, 0},
                              {Fn::CalcHR, 500, 0, 60},
                              {Fn::CalcHR, 0, 0x80, 0},
                              {Fn::CalcHR, 500, 0, 0}}},
                      Script{"FrontEndResetClearsDirectHistoryHR",
                             {{Fn::CalcHR, 500, 0, 0},
                              {Fn::CalcHR, 500, 0, 0},
                              {Fn::CalcHR, 500, 0, 60},
                              {Fn::MRI_HR_Cal, 0, 1, 0},
                              {Fn::CalcHR, 500, 0, 0}}},
                      Script{"FrontEndResetClearsDirectHistoryPR",
                             {{Fn::CalcPR, 200, 0, 0},
                              {Fn::CalcPR, 200, 0, 0},
                              {Fn::CalcPR, 200, 0, 60},
                              {Fn::MRI_PR_Cal, 0, 1, 0},
                              {Fn::CalcPR, 200, 0, 0}}},
                      Script{"FrontEndResetClearsDirectHistoryRR",
                             {{Fn::CalcRR, 300, 0, 0},
                              {Fn::CalcRR, 300, 0, 0},
                              {Fn::MRI_RR_Cal, 0, 1, 0},
                              {Fn::CalcRR, 300, 0, 0}}},
                      Script{"ScaleTruncatesJustBelow38",
                             {{Fn::CalcHR, 0, 1, 0},
                              {Fn::CalcHR, 789, 0, 0},
                              {Fn::CalcHR, 790, 0, 0},
                              {Fn::CalcHR, 790, 0, 37},
                              {Fn::CalcHR, 789, 0, 37}}},
                      Script{"BreathRatesTruncateJustBelow17",
                             {{Fn::CalcRR, 353, 0, 0},
                              {Fn::CalcRR, 353, 0, 0},
                              {Fn::CalcRR, 353, 0, 16}}}),
    test::ByName());

// --- argument widths ------------------------------------------------------

TEST(Widths, EstimatorsReadSixteenBitsOfIntervalAndEightOfReset) {
  RecordProperty("requirements",
                 "ABI-WIDTH-INTERVAL ABI-WIDTH-RESET-8 ABI-RESULT-WIDTHS");
  const Wide calc_hr = wide().CalcHR;
  ASSERT_EQ(calc_hr(0, 1), 0U);
  for (int i = 0; i < 4; ++i) {
    calc_hr(500, 0);
  }
  std::vector<uint32_t> rates;
  // The upper half of the interval is set here, and bit 8 of the reset in the next call, whose low
  // byte is 0. Neither may end the steady 60. 257 also has bit 0 set and does reset.
  rates.push_back(calc_hr(0x10000U | 500U, 0));
  rates.push_back(calc_hr(500, 256));
  rates.push_back(calc_hr(500, 257));
  for (int i = 0; i < 3; ++i) {
    // After the reset the channel is empty, so the 60 on the third call proves that all three were
    // read as 500 and not reset: an interval read at full width would be out of range and leave
    // the answer at 0.
    rates.push_back(calc_hr(0xFFFF0000U | 500U, 0xFFFFFF00U));
  }
  EXPECT_EQ(rates, (std::vector<uint32_t>{60, 60, 0, 0, 0, 60}))
      << "and the 16-bit rate comes back with its upper bits clear";

  const WideSigned calc_rr = wide().CalcRR;
  std::vector<int32_t> breaths;
  for (int i = 0; i < 3; ++i) {
    breaths.push_back(calc_rr(0x10000U | 300U, 0));
  }
  breaths.push_back(calc_rr(300, 256));
  breaths.push_back(calc_rr(300, 257));
  for (int i = 0; i < 3; ++i) {
    breaths.push_back(calc_rr(300, 0x100U));
  }
  EXPECT_EQ(breaths, (std::vector<int32_t>{0, 0, 20, 20, 0, 0, 0, 20}));

  const Wide calc_pr = wide().CalcPR;
  // These three results are not checked; the next call does that. If the upper bits had made them
  // out of range or resets, it would still be in warm-up and answer 0.
  for (int i = 0; i < 3; ++i) {
    calc_pr(0xABCD0000U | 200U, 0x300U);
  }
  EXPECT_EQ(calc_pr(200, 0), 60U);
}

TEST(Widths, FrontEndsReadSixteenBitsOfStatusAndReset) {
  RecordProperty("requirements",
                 "ABI-WIDTH-INTERVAL ABI-WIDTH-RESET-16 FE-STATUS-BITS");
  const WideSigned rr = wide().MRI_RR_Cal;
  ASSERT_EQ(rr(0, 1), 0);
  Stream<uint32_t> rr_stream(rr);
  ASSERT_EQ(rr_stream.every(300, 4).back(), 20);
  // An ordinary unmarked sample, which repeats the held rate.
  EXPECT_EQ(rr(0, 0x10000), 20) << "bit 16 alone is no reset";
  EXPECT_EQ(rr(0, 0x10001), 0) << "bits 16 and 0: a reset";

  const WideSigned hr = wide().MRI_HR_Cal;
  ASSERT_EQ(hr(0, 1), 0);
  // The stream's two words carry bit 16 in each sample and differ only in 0x8000, the mark. Their
  // low halves are 0 and 0x8000, as in a plain stream.
  Stream<uint32_t> hr_wide(hr, 0, 0x10000, 0x18000);
  EXPECT_EQ(hr_wide.every(500, 4), (std::vector<int32_t>{0, 0, 0, 60}));

  const WideSigned pr = wide().MRI_PR_Cal;
  ASSERT_EQ(pr(0, 1), 0);
  // All other bits are set except 0x2000, which both words keep clear, so bits beside the mark
  // must not affect the count or the rate.
  Stream<uint32_t> pr_wide(pr, 0, 0xFFFF5FFFU, 0xFFFFDFFFU);
  EXPECT_EQ(pr_wide.every(200, 4), (std::vector<int32_t>{0, 0, 0, 60}));
}

// A reset argument of 65536 is an ordinary sample and is counted: with it
// inside the fourth gap, the gap is 98 samples (rate 306), not 97 (rejected).
TEST(Widths, ResetArgumentWithZeroLowBitsIsACountedSample) {
  RecordProperty("requirements", "ABI-WIDTH-RESET-16 FE-COUNT");
  const WideSigned hr = wide().MRI_HR_Cal;
  ASSERT_EQ(hr(0, 1), 0);
  Stream<uint32_t> stream(hr);
  // Three marks give two intervals of 98, which is exactly the warm-up, so the next accepted
  // interval yields the first rate.
  stream.every(98, 3);
  for (int i = 0; i < 96; ++i) {
    hr(0, 0);
  }
  EXPECT_EQ(hr(0, 0x10000), 0);
  // 96 samples, the one with 65536 and this mark make 98, and 30000 / 98 gives 306. Had that
  // sample been skipped or taken as a reset, the answer would be 0.
  EXPECT_EQ(hr(0x8000, 0), 306);
}

} // namespace
} // namespace physiorate
