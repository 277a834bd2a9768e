// SPDX-License-Identifier: MIT
// Hostile input from the command line, one case per kind of fault in the
// readers: each exits 1 with one short, printable message that names the
// file and the line or byte, and leaves every output as it was (an
// existing CSV unchanged, no event log created).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files.h"

namespace replay {
namespace {

using test::Annotations;
using test::read_text;
using test::TempDir;

const char *const kFolder = "<folder>";

struct HostileInput {
  const char *name;
  std::string file;  // written as in.dat unless empty
  const char *input; // the channel and input options, {in} for in.dat
  const char *said;  // the message after "physiorate-replay: ", {in} again
};

std::string with_path(std::string text, const std::string &path) {
  for (size_t at = text.find("{in}"); at != std::string::npos;
       at = text.find("{in}")) {
    text.replace(at, 4, path);
  }
  return text;
}

std::string bytes_of(const std::vector<uint8_t> &bytes) {
  return {bytes.begin(), bytes.end()};
}

class HostileFile : public testing::TestWithParam<HostileInput> {};

TEST_P(HostileFile, ExitsOneNamingTheSpotAndWritesNothing) {
  TempDir dir;
  const HostileInput &c = GetParam();
  const std::string in = dir / "in.dat";
  if (c.file == kFolder) {
    std::filesystem::create_directory(in);
  } else if (!c.file.empty()) {
    dir.write("in.dat", c.file);
  }
  dir.write("old.csv", "kept\n");
  const test::ToolRun r = test::run_shell(
      dir, std::string(PHYSIORATE_REPLAY_TOOL) + " " + with_path(c.input, in) +
               " --csv " + (dir / "old.csv") + " --events " +
               (dir / "new.events"));
  EXPECT_EQ(r.exit_code, 1);
  const std::string expected = "physiorate-replay: " + with_path(c.said, in);
  EXPECT_TRUE(r.err.starts_with(expected)) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_LT(r.err.size(), in.size() + 140) << r.err;
  EXPECT_TRUE(std::all_of(r.err.begin(), r.err.end() - 1, [](char ch) {
    return ch >= 0x20 && ch < 0x7f;
  })) << r.err;
  EXPECT_EQ(read_text(dir / "old.csv"), "kept\n");
  std::vector<std::string> names = dir.listing();
  std::sort(names.begin(), names.end());
  std::vector<std::string> before = {"old.csv"};
  if (!c.file.empty()) {
    before.insert(before.begin(), "in.dat");
  }
  EXPECT_EQ(names, before);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, HostileFile,
    testing::Values(
        // 12 bytes: a beat, a SKIP back by 50, a beat, the end.
        HostileInput{
            "SkipBackInTime",
            bytes_of(Annotations().beat(100).skip(0xFFFFFFCEU).beat(0).end()),
            "--channel hr --wfdb {in} --fs 360",
            "{in}: byte 2: skip back in time (-50 samples)\n"},
        HostileInput{"EndlessWithoutLineEnds", "",
                     "--channel rr --status /dev/zero",
                     "/dev/zero:1: line longer than 4096 bytes\n"},
        HostileInput{"OverlongLine", "0\n" + std::string(1 << 20, '7') + "\n",
                     "--channel rr --status {in}",
                     "{in}:2: line longer than 4096 bytes\n"},
        HostileInput{"DirectoryAsAnnotations", kFolder,
                     "--channel hr --wfdb {in} --fs 360",
                     "{in}: is a directory, not a file\n"},
        // What is wrong with the file named comes before any question of
        // the header beside it.
        HostileInput{"DirectoryAsAnnotationsWithoutRate", kFolder,
                     "--channel hr --wfdb {in}",
                     "{in}: is a directory, not a file\n"},
        HostileInput{"MissingAnnotationsWithoutRate", "",
                     "--channel hr --wfdb {in}",
                     "{in}: cannot open: No such file or directory\n"},
        // Standard input, named "-", read as a file is, and refused as
        // one is.
        HostileInput{"MalformedLineOnStandardInput", "0\nxyz\n",
                     "--channel pr --status - <{in}",
                     "standard input:2: not a 16-bit status word: 'xyz'\n"},
        HostileInput{"DirectoryOnStandardInput", kFolder,
                     "--channel hr --wfdb - --fs 360 <{in}",
                     "standard input: is a directory, not a file\n"},
        HostileInput{"ClosedStandardInput", "", "--channel rr --times - <&-",
                     "standard input: cannot read: Bad file descriptor\n"},
        HostileInput{"UnreadableStandardInput", "",
                     "--channel rr --intervals - 0>/dev/null",
                     "standard input: read error\n"},
        HostileInput{"EqualTriggerTimes", "1.0\n2.0\n2.0\n",
                     "--channel hr --times {in}",
                     "{in}:3: trigger time equal to the one above it: "
                     "'2.0'\n"},
        HostileInput{"TerminalEscapes", "0\n\x1b]0;owned\x07\x1b[2J\n",
                     "--channel rr --status {in}",
                     "{in}:2: not a 16-bit status word: "
                     "'\\x1b]0;owned\\x07\\x1b[2J'\n"},
        HostileInput{"BareCarriageReturn", "0\n12\r34\n",
                     "--channel pr --status {in}",
                     "{in}:2: not a 16-bit status word: '12\\r34'\n"},
        HostileInput{"BeyondAWeek", "1\n604800.5\n",
                     "--channel rr --times {in}",
                     "{in}:2: trigger time beyond 7 days: '604800.5'\n"},
        HostileInput{"IntervalOfZero", "300\n0\n",
                     "--channel rr --intervals {in}",
                     "{in}:2: not an interval of 1 to 65535 samples: '0'\n"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// Distinct times that fall on one sample are replayed as one mark, with a
// warning on standard error and a count in the table; the run succeeds.
TEST(MergedMarks, WarnedAndCounted) {
  TempDir dir;
  const std::string in = dir.write("t.txt", "1\n1.004\n2\n2.001\n3\n4\n");
  const test::ToolRun r = test::run_shell(
      dir, std::string(PHYSIORATE_REPLAY_TOOL) + " --channel rr --times " + in);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "physiorate-replay: warning: " + in +
                       ": 2 trigger marks fell on the same sample as the mark "
                       "before them at 100 samples/s and were merged with "
                       "it\n");
  EXPECT_NE(r.out.find("RR: 2 trigger marks merged"), std::string::npos)
      << r.out;
}

} // namespace
} // namespace replay
