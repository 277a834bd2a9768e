// SPDX-License-Identifier: MIT
// The command line: what it accepts, what it refuses, and the command as
// the report prints it (without the output directory, quoted for a shell).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "disclose/command_line.h"

namespace disclose {
namespace {

using Args = std::vector<std::string>;
using common::UsageError;

TEST(CommandLine, RefusesWhatItDoesNotUnderstand) {
  const std::vector<Args> refused = {
      {},
      {"--seed", "1"},
      {"out", "other"},
      {"--seed", "x", "out"},
      {"--seed", "-1", "out"},
      {"--seed", "18446744073709551616", "out"},
      {"--seed", "", "out"},
      {"out", "--seed"},
      {"out", "--wfdb"},
      {"--fs", "360", "out"},
      {"--commit", "", "out"},
      {"--commit", "a b", "out"},
      {"--commit", "`x`", "out"},
      {"out", "--commit"},
      // An empty name is refused wherever it stands.
      {"", "out"},
      {"out", ""},
      {"--wfdb", "", "out"},
      // A recording needs the .hea beside it, which standard input has not.
      {"--wfdb", "-", "out"},
      {"--wfdb-pulse", "-", "out"},
  };
  for (const Args &args : refused) {
    std::string shown;
    for (const std::string &a : args) {
      shown += "[" + a + "]";
    }
    EXPECT_THROW(parse_command_line(args), UsageError) << shown;
  }
}

TEST(CommandLine, TakesSeedRecordingsAndTheDirectory) {
  const Command c =
      parse_command_line({"--seed", "18446744073709551615", "--wfdb", "a b.atr",
                          "--wfdb-pulse", "p.wabp", "out"});
  EXPECT_EQ(c.kind, Command::Kind::report);
  EXPECT_EQ(c.output_directory, "out");
  EXPECT_EQ(c.settings.seed, 18446744073709551615ULL);
  ASSERT_EQ(c.settings.recordings.size(), 2U);
  EXPECT_EQ(c.settings.recordings[0].channel, Channel::HR);
  EXPECT_EQ(c.settings.recordings[1].channel, Channel::PR);
  EXPECT_EQ(c.settings.command_line,
            "physiorate-disclose --seed 18446744073709551615 --wfdb 'a b.atr' "
            "--wfdb-pulse p.wabp OUTDIR");
  EXPECT_EQ(parse_command_line({"out"}).settings.command_line,
            "physiorate-disclose OUTDIR");
  const Command commit =
      parse_command_line({"--commit", "v1.0.0-3-gab12", "o"});
  EXPECT_EQ(commit.settings.commit, "v1.0.0-3-gab12");
  EXPECT_EQ(commit.settings.command_line,
            "physiorate-disclose --commit v1.0.0-3-gab12 OUTDIR");
  EXPECT_EQ(parse_command_line({"out"}).settings.commit, "");
  EXPECT_EQ(parse_command_line({"out", "--help"}).kind, Command::Kind::help);
  EXPECT_EQ(parse_command_line({"--version"}).kind, Command::Kind::version);
}

} // namespace
} // namespace disclose
