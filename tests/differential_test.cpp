// SPDX-License-Identifier: MIT
// The library against the reference model on pseudo-random programs from a
// fixed seed: the same property that the fuzz target checks, on every
// machine and with every compiler.  The run is budgeted in decisions (the
// calls that reach an estimator's screen, a reset or a mark that hands over
// a long gap), not in calls, since most calls are plain samples inside
// gaps; it requires a floor of every kind on every channel it applies to
// and prints the counts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "common/seeded.h"
#include "model/differential.h"

namespace {

using model::Decision;

struct Kind {
  Decision decision;
  // The least count required on each channel: 0 where the decision cannot
  // occur there (no range on RR, no triple on HR and PR), or, for the empty
  // window, on no reset instance at all.
  std::array<uint64_t, 3> floor;
};

constexpr std::array<Kind, model::kDecisionKinds> kKinds = {{
    {model::kAccepted, {200000, 200000, 200000}},
    {model::kOutOfRange, {15000, 15000, 0}},
    {model::kGateBelow, {1500, 1500, 0}},
    {model::kGateAbove, {800, 800, 0}},
    {model::kWarmUp, {2000, 2000, 7000}},
    {model::kEmptyWindow, {0, 0, 0}},
    {model::kInconsistent, {0, 0, 40000}},
    {model::kImplausible, {0, 0, 15000}},
    {model::kLongGap, {20, 20, 20}},
    {model::kArmed, {100, 100, 100}},
    {model::kResetByBit, {80, 80, 80}},
    {model::kResetByArgument, {30, 30, 30}},
    {model::kDirectReset, {1000, 1000, 1000}},
}};

uint64_t sum(const model::Tally &tally) {
  uint64_t total = 0;
  for (const auto &channel : tally) {
    for (const uint64_t count : channel) {
      total += count;
    }
  }
  return total;
}

TEST(Differential, LibraryAgreesWithTheModelOnMillionsOfDecisions) {
  RecordProperty(
      "requirements",
      "LIB-NO-FAILURE LIB-ROUTES-SHARE FE-GAP-SATURATES ABI-PLATFORMS");
  constexpr uint64_t kDecisions = 1'500'000;
  // A fixed seed gives the same programs everywhere.
  common::Seeded bits(20261222);
  model::Tally tally = {};
  uint64_t calls = 0;
  uint64_t operations = 0;
  int programs = 0;
  while (sum(tally) < kDecisions) {
    std::vector<uint8_t> program(2048);
    for (uint8_t &byte : program) {
      byte = static_cast<uint8_t>(bits.next());
    }
    const model::Outcome outcome = model::run_differential(program);
    ASSERT_TRUE(outcome.agreed) << "program " << programs << ":\n"
                                << outcome.report;
    for (unsigned c = 0; c < 3; ++c) {
      for (unsigned k = 0; k < model::kDecisionKinds; ++k) {
        tally[c][k] += outcome.decisions[c][k];
      }
    }
    calls += outcome.calls;
    operations += outcome.operations;
    ++programs;
  }
  std::cout << programs << " programs, " << operations << " operations, "
            << calls << " calls, " << sum(tally) << " decisions agreed\n"
            << std::left << std::setw(22) << "decision" << std::right;
  for (const char *channel : {"HR", "PR", "RR"}) {
    std::cout << " " << std::setw(9) << channel;
  }
  std::cout << "\n";
  for (const Kind &kind : kKinds) {
    const char *const name = model::kDecisionNames[kind.decision];
    std::cout << std::left << std::setw(22) << name << std::right;
    for (unsigned c = 0; c < 3; ++c) {
      std::cout << " " << std::setw(9) << tally[c][kind.decision];
    }
    std::cout << "\n";
    for (unsigned c = 0; c < 3; ++c) {
      EXPECT_GE(tally[c][kind.decision], kind.floor[c])
          << name << " on channel " << c;
    }
  }
}

} // namespace
