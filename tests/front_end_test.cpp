// SPDX-License-Identifier: MIT
// The three front ends through the exported functions of the shared
// library.  Every test runs in a process of its own, so each starts from a
// freshly loaded library.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "physiorate.h"
#include "stream.h"

namespace physiorate {
namespace {

using test::join;
using test::repeat;
using test::Stream;
using FrontEnd = int32_t (*)(uint16_t, uint16_t);

struct Channel {
  const char *name;
  FrontEnd front_end;
};
const Channel kHR{"HR", MRI_HR_Cal};
const Channel kPR{"PR", MRI_PR_Cal};
const Channel kRR{"RR", MRI_RR_Cal};

// --- trigger every n, and other gap sequences after a reset ---------------

struct Gaps {
  const char *name;
  Channel channel;
  std::vector<uint32_t> gaps;
  std::vector<int32_t> marks;
};

class GapSequences : public ::testing::TestWithParam<Gaps> {};

TEST_P(GapSequences, AfterAResetGiveTheListedRates) {
  RecordProperty("requirements",
                 "FE-ARMING FE-COUNT FE-HOLD FE-BEAT-KEEP FE-RR-KEEP-POSITIVE "
                 "FE-GAP-SATURATES HR-RANGE PR-RANGE RR-PLAUSIBLE");
  const Gaps &c = GetParam();
  ASSERT_EQ(c.channel.front_end(0, 1), 0);
  Stream stream(c.channel.front_end);
  EXPECT_EQ(stream.gaps(c.gaps), c.marks);
}

// Six answers of 0.
std::vector<int32_t> zeros() { return std::vector<int32_t>(6, 0); }

INSTANTIATE_TEST_SUITE_P(
    TriggerEvery, GapSequences,
    ::testing::Values(Gaps{"HR500", kHR, repeat(500, 6), {0, 0, 0, 60, 60, 60}},
                      Gaps{"HR98", kHR, repeat(98, 4), {0, 0, 0, 306}},
                      Gaps{"HR97", kHR, repeat(97, 6), zeros()},
                      Gaps{"HR1200", kHR, repeat(1200, 4), {0, 0, 0, 25}},
                      Gaps{"HR1201", kHR, repeat(1201, 6), zeros()},
                      Gaps{"PR200", kPR, repeat(200, 4), {0, 0, 0, 60}},
                      Gaps{"PR39", kPR, repeat(39, 4), {0, 0, 0, 307}},
                      Gaps{"PR38", kPR, repeat(38, 6), zeros()},
                      Gaps{"PR480", kPR, repeat(480, 4), {0, 0, 0, 25}},
                      Gaps{"PR481", kPR, repeat(481, 6), zeros()},
                      Gaps{"RR300", kRR, repeat(300, 6), {0, 0, 0, 20, 20, 20}},
                      Gaps{"RR91", kRR, repeat(91, 4), {0, 0, 0, 65}},
                      Gaps{"RR90", kRR, repeat(90, 6), zeros()},
                      Gaps{"RR1500", kRR, repeat(1500, 4), {0, 0, 0, 4}},
                      Gaps{"RR1501", kRR, repeat(1501, 6), zeros()},
                      Gaps{"ConsecutiveMarks", kHR, repeat(1, 6), zeros()}),
    test::ByName());

INSTANTIATE_TEST_SUITE_P(
    HeldOverRejections, GapSequences,
    ::testing::Values(Gaps{"RR450",
                           kRR,
                           {300, 300, 300, 300, 450, 300, 300, 300},
                           {0, 0, 0, 20, 20, 20, 20, 20}},
                      Gaps{"RR10000",
                           kRR,
                           {300, 300, 300, 300, 10000, 300, 300, 300},
                           {0, 0, 0, 20, 20, 20, 20, 20}},
                      Gaps{"HR10000",
                           kHR,
                           {500, 500, 500, 500, 10000, 500},
                           {0, 0, 0, 60, 60, 60}},
                      Gaps{"HRSplitBeat",
                           kHR,
                           {500, 500, 500, 500, 1, 499, 500},
                           {0, 0, 0, 60, 60, 60, 60}}),
    test::ByName());

// A gap too long for an interval is rejected and the held rate stays.  In
// the 250 cases a count handed over modulo 65536 would pass the screens as
// 250 samples and change the displayed rate.
INSTANTIATE_TEST_SUITE_P(
    LongGaps, GapSequences,
    ::testing::Values(Gaps{"HR65536Plus500",
                           kHR,
                           join(repeat(500, 4), {65536 + 500, 500}),
                           {0, 0, 0, 60, 60, 60}},
                      Gaps{"HR70000",
                           kHR,
                           join(repeat(500, 4), {70000, 500}),
                           {0, 0, 0, 60, 60, 60}},
                      Gaps{"HR65536Plus250",
                           kHR,
                           join(repeat(500, 4), {65536 + 250}),
                           {0, 0, 0, 60, 60}},
                      Gaps{"RR65536",
                           kRR,
                           join(repeat(300, 4), {65536, 300, 300, 300}),
                           {0, 0, 0, 20, 20, 20, 20, 20}},
                      Gaps{"RR65536Plus300",
                           kRR,
                           join(repeat(300, 4), {65536 + 300, 300}),
                           {0, 0, 0, 20, 20, 20}},
                      Gaps{"RR65536Plus250",
                           kRR,
                           join(repeat(300, 4), {65536 + 250}),
                           {0, 0, 0, 20, 20}}),
    test::ByName());

// The saturated gap leaves the channel working: the stream after it goes on
// with the rate of its own intervals.
TEST(FrontEnd, RatesComeBackAfterALongGap) {
  RecordProperty("requirements", "FE-GAP-SATURATES");
  ASSERT_EQ(MRI_RR_Cal(0, 1), 0);
  Stream rr(MRI_RR_Cal);
  rr.every(300, 4);
  rr.gap(65536 + 300);
  EXPECT_EQ(rr.every(200, 4), (std::vector<int32_t>{20, 20, 30, 30}));
}

TEST(FrontEnd, RrGivesRatesFromLoadWithoutAReset) {
  RecordProperty("requirements", "LIB-LOAD-STATE");
  Stream rr(MRI_RR_Cal);
  EXPECT_EQ(rr.every(300, 6), (std::vector<int32_t>{0, 0, 0, 20, 20, 20}));
}

// The averagers start in their reset state, so HR and PR work from load too.
TEST(FrontEnd, HrAndPrGiveRatesFromLoadWithoutAReset) {
  RecordProperty("requirements", "LIB-LOAD-STATE");
  Stream hr(MRI_HR_Cal);
  Stream pr(MRI_PR_Cal);
  EXPECT_EQ(hr.every(500, 5), (std::vector<int32_t>{0, 0, 0, 60, 60}));
  EXPECT_EQ(pr.every(200, 5), (std::vector<int32_t>{0, 0, 0, 60, 60}));
}

// --- resets in a running stream -------------------------------------------

// A channel at its rate gets one reset call; the call and the plain sample
// after it return 0, and the stream after it starts from its first mark.
struct ResetCall {
  const char *name;
  Channel channel;
  uint32_t gap;
  int32_t rate;
  uint16_t status;
  uint16_t reset;
};

class ResetsInAStream : public ::testing::TestWithParam<ResetCall> {};

TEST_P(ResetsInAStream, StartTheChannelAgainFromItsFirstMark) {
  RecordProperty("requirements", "FE-RESET FE-STATUS-BITS ABI-WIDTH-RESET-16");
  const ResetCall &c = GetParam();
  ASSERT_EQ(c.channel.front_end(0, 1), 0);
  ASSERT_EQ(Stream(c.channel.front_end).every(c.gap, 4).back(), c.rate);
  EXPECT_EQ(c.channel.front_end(c.status, c.reset), 0);
  EXPECT_EQ(c.channel.front_end(0, 0), 0);
  Stream after(c.channel.front_end);
  EXPECT_EQ(after.every(c.gap, 4), (std::vector<int32_t>{0, 0, 0, c.rate}))
      << "the channel was left waiting for its first mark";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResetsInAStream,
    ::testing::Values(
        ResetCall{"ResetAndTriggerInOneWordIsAReset", kHR, 500, 60, 0xA000, 0},
        ResetCall{"ResetBitAloneResets", kPR, 200, 60, 0x2000, 0},
        ResetCall{"ResetArgumentOneWithAMark", kRR, 300, 20, 0x8000, 1},
        ResetCall{"ResetArgument256WithAMark", kRR, 300, 20, 0x8000, 256},
        ResetCall{"ResetArgument0x8000WithAMark", kRR, 300, 20, 0x8000, 0x8000},
        ResetCall{"FrontEndResetInPlaceOfADirectOne", kHR, 500, 60, 0, 1}),
    test::ByName());

// Of the status word only bits 15 and 13 count.
TEST(FrontEnd, OtherStatusBitsAreIgnored) {
  RecordProperty("requirements", "FE-STATUS-BITS");
  MRI_HR_Cal(0, 1);
  Stream<uint16_t> noisy(MRI_HR_Cal, 0, 0x5FFF, 0xDFFF);
  EXPECT_EQ(noisy.every(500, 5), (std::vector<int32_t>{0, 0, 0, 60, 60}));
  EXPECT_EQ(MRI_HR_Cal(0x7FFF, 0), 0) << "0x7FFF carries the reset bit";
}

// --- the direct estimator route under a running front end -----------------

// A direct estimator reset leaves the front end armed: its next mark hands
// an interval over at once, into the estimator's warm-up, while the front
// end holds its rate.
struct DirectReset {
  const char *name;
  Channel channel;
  int32_t (*reset_estimator)();
  uint32_t gap;
  int32_t rate;
  std::vector<int32_t> after;
};

class DirectResets : public ::testing::TestWithParam<DirectReset> {};

TEST_P(DirectResets, InAnArmedChannelFallIntoWarmUp) {
  RecordProperty("requirements", "LIB-DIRECT-RESET");
  const DirectReset &c = GetParam();
  ASSERT_EQ(c.channel.front_end(0, 1), 0);
  Stream(c.channel.front_end).every(c.gap, 4);
  EXPECT_EQ(c.reset_estimator(), 0);
  Stream after(c.channel.front_end, c.rate);
  EXPECT_EQ(after.every(c.gap, 4), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DirectResets,
    ::testing::Values(
        DirectReset{"HR",
                    kHR,
                    [] { return int32_t{CalcHR(0, 1)}; },
                    500,
                    60,
                    {0, 0, 60, 60}},
        DirectReset{
            "RR", kRR, [] { return CalcRR(0, 1); }, 300, 20, {20, 20, 20, 20}}),
    test::ByName());

} // namespace
} // namespace physiorate
