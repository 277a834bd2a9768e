// SPDX-License-Identifier: MIT
// Output files in the process: written whole at commit(), or not at all.
// The command line's table of targets (cli_test.cpp) covers the kinds of
// target; these cover the life of one set of outputs.
#include "io/safe_output.h"

#include <gtest/gtest.h>

#include <string>

#include "../io/unnamed.h"
#include "files.h"

namespace replay {

using common::OutputError;
using io::OutputFiles;

namespace {

using test::error_of;
using test::read_text;
using test::TempDir;

TEST(OutputFiles, WritesEveryFileWholeAtCommit) {
  RecordProperty("requirements", "TOOL-REPLAY-OUTPUTS");
  TempDir dir;
  dir.write("b.svg", "old\n");
  OutputFiles files({{"--csv", dir / "a.csv"}, {"--svg", dir / "b.svg"}}, {});
  *files.find("--csv") << "1,2\n";
  *files.find("--svg") << "<svg/>\n";
  EXPECT_EQ(files.find("--events"), nullptr);
  // Before the commit the targets are as they were.
  EXPECT_EQ(read_text(dir / "b.svg"), "old\n");
  files.commit();
  EXPECT_EQ(read_text(dir / "a.csv"), "1,2\n");
  EXPECT_EQ(read_text(dir / "b.svg"), "<svg/>\n");
  EXPECT_EQ(dir.listing().size(), 2U);
}

// When one file cannot be opened, none is created, and no temporary file
// stays.
TEST(OutputFiles, OneFaultWritesNothing) {
  RecordProperty("requirements", "TOOL-REPLAY-OUTPUTS");
  TempDir dir;
  const std::string unwritable = dir / "no-such-folder/b.svg";
  std::string message = "accepted";
  try {
    OutputFiles files({{"--csv", dir / "a.csv"}, {"--svg", unwritable}}, {});
  } catch (const OutputError &error) {
    message = error.what();
  }
  EXPECT_EQ(message, unwritable + ": cannot write: No such file or directory");
  EXPECT_TRUE(dir.listing().empty());
}

// A run that fails after the outputs were opened (bad input found late)
// leaves the targets as they were and removes its temporary files.
TEST(OutputFiles, NoCommitLeavesTargetsAsTheyWere) {
  RecordProperty("requirements", "TOOL-REPLAY-OUTPUTS");
  TempDir dir;
  dir.write("a.csv", "old\n");
  {
    OutputFiles files({{"--csv", dir / "a.csv"}, {"--svg", dir / "b.svg"}}, {});
    *files.find("--csv") << "new\n";
    // a.csv, and two named temporaries where files cannot be unnamed
    EXPECT_EQ(dir.listing().size(),
              ::test::makes_unnamed_files(dir / ".") ? 1U : 3U);
  }
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"a.csv"});
  EXPECT_EQ(read_text(dir / "a.csv"), "old\n");
}

// Outputs that are inputs or each other are refused before anything is
// created, as usage errors.
TEST(OutputFiles, RefusesAnInputOrAnotherOutput) {
  RecordProperty("requirements", "TOOL-REPLAY-OUTPUTS");
  TempDir dir;
  const std::string input = dir.write("in.txt", "0\n");
  EXPECT_EQ(error_of([&] {
              OutputFiles({{"--csv", input}}, {input});
            }),
            "--csv " + input + ": the same file as the input " + input);
  EXPECT_EQ(error_of([&] {
              OutputFiles({{"--csv", dir / "o"}, {"--svg", dir / "./o"}}, {});
            }),
            "--svg " + (dir / "./o") + ": the same file as --csv " +
                (dir / "o"));
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"in.txt"});
}

} // namespace
} // namespace replay
