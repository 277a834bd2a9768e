// SPDX-License-Identifier: MIT
// The fuzz target's committed inputs, replayed through the differential
// interpreter in the ordinary test suite.  Each seed of fuzz/corpus must
// agree with the model and make exactly the decisions listed here, so that
// a change of the byte code that changes what a seed means is noticed (and
// the seed or this table is updated on purpose).  Inputs that once failed
// the fuzz target are kept in fuzz/regressions and must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "model/differential.h"
#include "stream.h"

namespace {

namespace fs = std::filesystem;

// The fuzz folder, named by the build.
fs::path fuzz_dir() { return PHYSIORATE_FUZZ_DIR; }

// An unopenable file is recorded as a failure but does not stop the test: ASSERT macros need a
// void function, and this one returns a value. The caller then gets an empty vector, so it has to
// check for that if it must not run on.
std::vector<uint8_t> read_bytes(const fs::path &path) {
  // Binary mode keeps every byte as stored; a text mode that translates line ends would turn the
  // input into another program.
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  // The stream buffer iterators take raw bytes, where istream_iterator would skip those that count
  // as white space.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "HR accepted 17, warm-up 2; PR ...": the nonzero decisions by channel.
std::string describe(const model::Outcome &outcome) {
  // Indexed like the first dimension of outcome.decisions, so the order has to stay that of the
  // channels there.
  static constexpr std::array<const char *, 3> kChannels = {"HR", "PR", "RR"};
  std::string text = std::to_string(outcome.calls) + " calls";
  for (unsigned c = 0; c < 3; ++c) {
    std::string channel;
    for (unsigned k = 0; k < model::kDecisionKinds; ++k) {
      if (outcome.decisions[c][k] != 0) {
        // The separator goes in only once the channel has an entry: "accepted 17", then ", warm-up
        // 2". Kinds follow their index order, so renaming or reordering them changes the expected
        // texts in kSeeds.
        channel += (channel.empty() ? "" : ", ") +
                   std::string(model::kDecisionNames[k]) + " " +
                   std::to_string(outcome.decisions[c][k]);
      }
    }
    // A channel with no decisions is left out entirely, which is why steady_hr_500 mentions
    // neither PR nor RR.
    if (!channel.empty()) {
      text += std::string("; ") + kChannels[c] + " " + channel;
    }
  }
  return text;
}

// The name is the seed's file name in the corpus folder; decisions is the whole text that
// describe() must return, call count included.
struct Seed {
  const char *name;
  const char *decisions;
};

class CorpusSeed : public ::testing::TestWithParam<Seed> {};

TEST_P(CorpusSeed, AgreesAndMakesTheListedDecisions) {
  RecordProperty("requirements", "LIB-NO-FAILURE");
  const std::vector<uint8_t> program =
      read_bytes(fuzz_dir() / "corpus" / GetParam().name);
  // Stops on an empty or unreadable seed before anything is run.
  ASSERT_FALSE(program.empty());
  const model::Outcome outcome = model::run_differential(program);
  // Fatal, so the counts are compared only for a run that agreed.
  ASSERT_TRUE(outcome.agreed) << outcome.report;
  EXPECT_EQ(describe(outcome), GetParam().decisions);
}

// The size is part of the type: raise it with each new row. If it exceeds the rows, the spare
// entries hold null pointers. Texts are compared exactly, so the space at the end of a split
// literal matters. A steady row adds up by hand: 1 arming mark, 2 warm-up and 17 accepted make 20
// decisions.
const std::array<Seed, 11> kSeeds = {{
    {"direct_calls_in_streams",
     "6208 calls; HR accepted 5, median gate above 1, warm-up 4, arming mark "
     "1, direct reset 1; PR warm-up 1; RR accepted 1, warm-up 3, arming mark "
     "1, direct reset 1"},
    {"direct_runs",
     "3003 calls; HR accepted 958, out of range 19, median gate below 4, "
     "median gate above 5, warm-up 10, direct reset 4; PR accepted 956, out of "
     "range 16, median gate below 7, median gate above 10, warm-up 8, direct "
     "reset 3; RR accepted 625, warm-up 24, inconsistent triple 346, direct "
     "reset 5"},
    {"gate_edges",
     "8388 calls; HR accepted 9, out of range 1, median gate below 1, warm-up "
     "2, arming mark 1; PR warm-up 1; RR warm-up 2, arming mark 1"},
    {"jittered_rhythms",
     "27007 calls; HR accepted 37, warm-up 2, arming mark 1; PR accepted 37, "
     "warm-up 2, arming mark 1; RR accepted 37, warm-up 2, arming mark 1"},
    {"long_gaps",
     "340146 calls; HR accepted 3, warm-up 2, long gap handed over 2, arming "
     "mark 1; PR accepted 3, warm-up 2, long gap handed over 1, arming mark 1; "
     "RR accepted 5, warm-up 2, inconsistent triple 3, long gap handed over 1, "
     "arming mark 1"},
    {"multiples_of_65536",
     "405119 calls; HR accepted 9, warm-up 2, long gap handed over 2, arming "
     "mark 1; PR accepted 6, warm-up 2, long gap handed over 1, arming mark 1; "
     "RR accepted 5, warm-up 2, inconsistent triple 2, long gap handed over 1, "
     "arming mark 1"},
    {"range_ends",
     "27267 calls; HR accepted 12, median gate above 1, warm-up 2, arming mark "
     "1; PR accepted 12, median gate above 1, warm-up 2, arming mark 1; RR "
     "accepted 11, warm-up 2, inconsistent triple 2, arming mark 1"},
    {"resets_mixed",
     "8008 calls; HR accepted 5, warm-up 4, arming mark 2, reset by bit 1; PR "
     "accepted 2, warm-up 2, arming mark 1, reset by bit 1; RR accepted 2, "
     "warm-up 2, arming mark 1, reset by argument 2"},
    {"steady_hr_500", "10003 calls; HR accepted 17, warm-up 2, arming mark 1"},
    {"steady_pr_200", "4003 calls; PR accepted 17, warm-up 2, arming mark 1"},
    {"steady_rr_300", "6003 calls; RR accepted 17, warm-up 2, arming mark 1"},
}};

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusSeed, ::testing::ValuesIn(kSeeds),
                         physiorate::test::ByName{});

// A seed added to the folder without a line above would go unchecked.
TEST(CorpusSeed, EverySeedIsListed) {
  std::vector<std::string> listed;
  for (const Seed &seed : kSeeds) {
    listed.emplace_back(seed.name);
  }
  std::vector<std::string> found;
  for (const auto &entry : fs::directory_iterator(fuzz_dir() / "corpus")) {
    // Every entry of the folder counts, so even a README here would fail the comparison, unlike in
    // the regressions folder.
    found.push_back(entry.path().filename().string());
  }
  // Directory iteration has no specified order, so both lists are sorted before they are compared.
  std::sort(listed.begin(), listed.end());
  std::sort(found.begin(), found.end());
  // Equality works both ways: it also catches a row whose file is gone and a row listed twice.
  EXPECT_EQ(found, listed);
}

// Saved inputs have no listed decisions; only agreement with the model is required.
TEST(FuzzRegressions, EverySavedInputAgrees) {
  const fs::path folder = fuzz_dir() / "regressions";
  // Checked first because directory_iterator throws on a missing folder; this names the folder in
  // an ordinary failure instead.
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  int replayed = 0;
  for (const auto &entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() == "README") {
      continue;
    }
    const std::vector<uint8_t> program = read_bytes(entry.path());
    const model::Outcome outcome = model::run_differential(program);
    // Not fatal, so one disagreeing input does not keep the rest from being replayed.
    EXPECT_TRUE(outcome.agreed) << entry.path() << "\n" << outcome.report;
    ++replayed;
  }
  // A folder holding nothing but its README is reported as skipped, so that a run that checked
  // nothing does not count as a pass.
  if (replayed == 0) {
    GTEST_SKIP() << "no saved fuzz inputs in " << folder;
  }
  std::cout << replayed << " saved inputs replayed\n";
}

} // namespace
