// SPDX-License-Identifier: MIT
// physiorate-replay as a user runs it: recorded sessions in each input
// form, the simulated session, and for bad input one clear message, a
// non-zero exit and no file written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "files.h"

namespace replay {

using common::ExitStatus;
using common::InputError;
using common::LibraryMismatch;
using common::OutputError;
using common::report_failure;
using common::UsageError;

namespace {

using test::Annotations;
using test::read_text;
using test::TempDir;

// Runs the tool with `args` (no shell quoting needed: the test folder's
// paths have no spaces).
test::ToolRun run_tool(const TempDir &dir, const std::string &args) {
  return test::run_shell(dir, std::string(PHYSIORATE_REPLAY_TOOL) + " " + args);
}

// Builds a status file of marks * gap lines, "0" except for `mark` on the last line of each block
// of `gap`. With gap 300 and 20 marks that is 6000 lines, marks at indices 299, 599 and so on to
// 5999, so the text ends on a mark. A gap of 0 gives "" because the loop body, and its division by
// gap, is not reached.
std::string every(unsigned gap, unsigned marks, const char *mark) {
  std::string text;
  for (unsigned k = 0; k < marks * gap; ++k) {
    text += k % gap == gap - 1 ? mark : "0";
    text += "\n";
  }
  return text;
}

// Three channels share one run, each fed by a different form: status words for RR, times for HR,
// annotations for PR. In each stream the first mark only arms, two intervals fill the window and
// the third gives a rate, so the first rate is expected at the fourth mark.
TEST(Cli, ReplaysEachInputForm) {
  TempDir dir;
  // 6000 words at RR's 100 samples/s last 60 s. The fourth mark has index 1199, or 11.99 s, which
  // the summary shows as 12.0 s; 300 samples between marks is 3 s, or 20 breaths per minute.
  const std::string status = dir.write("rr.txt", every(300, 20, "0x8000"));
  std::string seconds;
  for (unsigned k = 1; k <= 60; ++k) {
    seconds += std::to_string(k) + ".0\n";
  }
  const std::string times = dir.write("hr.txt", seconds);
  // The WFDB header gives one signal at 250 samples/s, so --fs can be left out below. Its length
  // of 20000 samples (80 s) does not set the end of the replay: the PR cells empty soon after the
  // last pulse at 56 s.
  dir.write("pulse.hea", "pulse 1 250 20000\n");
  Annotations pulses;
  for (unsigned k = 0; k < 70; ++k) {
    // Fourth pulse at sample 800, 800 / 250 = 3.2 s; last at 70 * 200 = 14000, which is 56 s.
    pulses.beat(200); // 0.8 s at 250/s: 75 per minute
  }
  const std::string wfdb = dir.write("pulse.wabp", pulses.end());

  const test::ToolRun r = run_tool(
      dir, "--channel rr --status " + status + " --channel hr --times " +
               times + " --channel pr --wfdb " + wfdb +
               " --stale-after 3 --csv " + (dir / "out.csv"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("HR       60/min at 4.0 s"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("PR       75/min at 3.2 s"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("RR       20/min at 12.0 s"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(wfdb), std::string::npos);
  const std::string csv = read_text(dir / "out.csv");
  // A row holds the second, the HR, PR and RR rates, then one flag per channel in the same order.
  // A flag's cell empties together with its rate, as PR's do in row 59 below.
  EXPECT_NE(csv.find("\n30,60,75,20,0,0,0\n"), std::string::npos) << csv;
  // PR's stream ends one second after its last pulse at 56 s, RR's at
  // 60 s: each rate is held to its stream's end, and the cells are empty
  // after it.
  EXPECT_NE(csv.find("\n58,60,75,20,0,0,0\n59,60,,20,0,,0\n"),
            std::string::npos)
      << csv;
  // The rows go on until the longest stream ends. HR's last mark is at 60 s and its stream runs
  // about a second longer, so HR still has cells in rows 61 and 62 while PR and RR are empty.
  EXPECT_TRUE(csv.ends_with("\n60,60,,20,0,,0\n61,60,,,0,,\n62,60,,,0,,\n"))
      << csv;
}

// "-" reads standard input in every input form: the same replay as the
// file itself.
TEST(Cli, EveryInputFormReadsStandardInput) {
  TempDir dir;
  dir.write("status.txt", every(300, 6, "0x8000"));
  dir.write("times.txt", "1\n2\n3\n4\n5\n6\n");
  // The 150 is a rate of 40 among 60s, more than a fifth below the median, so windows 100, 150,
  // 100 and 150, 100, 100 are rejected. Only the fifth interval completes 100, 100, 100 and is
  // accepted; with a shorter list the ",accepted," check below would fail for this form.
  dir.write("gaps.txt", "100\n150\n100\n100\n100\n");
  Annotations breaths;
  for (unsigned k = 0; k < 6; ++k) {
    // 360 samples at the 360/s given by --fs is one breath per second, 60 per minute. No rec.hea
    // is written here, so the named file needs --fs just as standard input does.
    breaths.beat(360);
  }
  dir.write("rec.atr", breaths.end());
  for (const auto &[option, file, rest] :
       std::vector<std::array<std::string, 3>>{
           {"--status", "status.txt", ""},
           {"--times", "times.txt", ""},
           {"--intervals", "gaps.txt", ""},
           {"--wfdb", "rec.atr", " --fs 360"}}) {
    // Both runs write to the same two paths, so the output names cannot make the runs differ.
    const std::string outputs =
        " --csv " + (dir / "out.csv") + " --events " + (dir / "out.events");
    const test::ToolRun named = run_tool(
        dir, "--channel rr " + option + " " + (dir / file) + rest + outputs);
    ASSERT_EQ(named.exit_code, 0) << named.err;
    // Read into strings now, because the piped run overwrites both files.
    const std::string csv = read_text(dir / "out.csv");
    const std::string events = read_text(dir / "out.events");
    const test::ToolRun piped =
        run_tool(dir, "--channel rr " + option + " -" + rest + outputs + " <" +
                          (dir / file));
    ASSERT_EQ(piped.exit_code, 0) << option << ": " << piped.err;
    EXPECT_EQ(read_text(dir / "out.csv"), csv) << option;
    EXPECT_EQ(read_text(dir / "out.events"), events) << option;
    // Two logs without a single rate would also be equal; this makes sure the comparison covers a
    // real estimate.
    EXPECT_NE(events.find(",accepted,"), std::string::npos) << events;
    EXPECT_NE(piped.out.find(" standard input\n"), std::string::npos)
        << piped.out;
  }
}

TEST(Cli, SimulatedSessionIsDeterministicPerSeed) {
  TempDir dir;
  // With no --channel the tool replays its simulated session, the only one --seed applies to.
  const test::ToolRun first = run_tool(
      dir, "--seed 3 --csv " + (dir / "a.csv") + " --svg " + (dir / "a.svg"));
  ASSERT_EQ(first.exit_code, 0) << first.err;
  // rfind with position 0 can match only at the very start, so this tests that the output begins
  // with the table heading.
  EXPECT_EQ(first.out.rfind("channel  first rate", 0), 0U) << first.out;
  EXPECT_NE(first.out.find("HR step 72 to 110 at 90.0 s: settled after"),
            std::string::npos)
      << first.out;
  EXPECT_NE(first.out.find("wrote " + (dir / "a.svg")), std::string::npos);
  // This run leaves out --svg, so the equal CSVs also show that drawing the chart does not disturb
  // the simulated data.
  ASSERT_EQ(run_tool(dir, "--seed 3 --csv " + (dir / "b.csv")).exit_code, 0);
  ASSERT_EQ(run_tool(dir, "--seed 4 --csv " + (dir / "c.csv")).exit_code, 0);
  EXPECT_EQ(read_text(dir / "a.csv"), read_text(dir / "b.csv"));
  // Guards against a seed that is accepted but ignored, which the equality above would not notice.
  EXPECT_NE(read_text(dir / "a.csv"), read_text(dir / "c.csv"));
  const std::string csv = read_text(dir / "a.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 301); // header + 300 s
}

// For faults in the command line itself. stderr_for adds the pointer to --help for this status
// alone.
constexpr int kUsage = 2;
// For faults in the input: a file that cannot be opened, malformed content, or a rate its header
// contradicts.
constexpr int kBadInput = 1;

struct BadCall {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char *name;
  int status;
  std::string args;  // {} stands for the test folder
  std::string error; // the message, {} likewise
};

// All of stderr for a failure: the message, and for a usage error the
// pointer to --help.
std::string stderr_for(int status, const std::string &message) {
  return "physiorate-replay: " + message + "\n" +
         (status == kUsage
              ? "Try 'physiorate-replay --help' for more information.\n"
              : "");
}

std::string in_dir(std::string text, const TempDir &dir) {
  // Dividing by "" gives the folder with its trailing separator, so "{}good.txt" becomes a full
  // path with nothing added between.
  const std::string folder = dir / "";
  for (size_t at = text.find("{}"); at != std::string::npos;
       at = text.find("{}", at)) {
    text.replace(at, 2, folder);
    // Continue after the inserted path, so the loop ends even if the folder's own name were to
    // contain "{}".
    at += folder.size();
  }
  return text;
}

class BadInput : public testing::TestWithParam<BadCall> {};

// Each row gets a fresh folder with the same five inputs, of which it may use none. Stderr is
// compared whole, so a second message or a stray warning fails as well.
TEST_P(BadInput, OneMessageNonZeroExitNothingWritten) {
  RecordProperty("requirements", "TOOL-REPLAY-EXIT-STATUS TOOL-REPLAY-OUTPUTS");
  TempDir dir;
  // 32768 is 0x8000 in decimal, the same mark as in the other tests, so both spellings of a status
  // word are exercised.
  dir.write("good.txt", every(300, 5, "32768"));
  // The fault is on the third line, after two valid words, so the expected message can prove the
  // line number: bad.txt:3.
  dir.write("bad.txt", "0\n32768\n0x1FFFF\n");
  // Each beat takes one 16-bit word, so without the end marker the data stops after 4 bytes, the
  // offset the message names.
  dir.write("cut.atr", Annotations().beat(100).beat(100).unterminated());
  dir.write("rec.hea", "rec 1 360 3600\n");
  dir.write("rec.atr", Annotations().beat(100).beat(100).end());
  // The outputs are appended after the row's arguments, so a row cannot end in an option that
  // lacks its value: it would be followed by --csv. That case has its own test,
  // MissingValueAndHelp.
  const test::ToolRun r =
      run_tool(dir, in_dir(GetParam().args, dir) + " --csv " +
                        (dir / "out.csv") + " --svg " + (dir / "out.svg"));
  EXPECT_EQ(r.exit_code, GetParam().status);
  EXPECT_EQ(r.err,
            stderr_for(GetParam().status, in_dir(GetParam().error, dir)));
  EXPECT_EQ(r.out, "");
  // Sorted because the listing's order is not relied on. Any extra name, be it a partial output or
  // a leftover temporary file, fails the comparison.
  std::vector<std::string> files = dir.listing();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"bad.txt", "cut.atr", "good.txt",
                                             "rec.atr", "rec.hea"}));
}

// One row per refusal. In UnknownArgumentEscaped the shell runs printf, so the tool receives a
// real escape byte, and the expected text holds the four printable characters \x1b in its place.
// The final lambda turns the row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadInput,
    testing::Values(
        BadCall{"UnknownChannel", kUsage, "--channel ecg --status {}good.txt",
                "--channel: unknown channel 'ecg': give hr, pr or rr"},
        BadCall{"MissingFile", kBadInput, "--channel hr --status {}none.txt",
                "{}none.txt: cannot open: No such file or directory"},
        BadCall{"MalformedLine", kBadInput, "--channel hr --status {}bad.txt",
                "{}bad.txt:3: not a 16-bit status word: '0x1FFFF'"},
        BadCall{"TruncatedAnnotations", kBadInput,
                "--channel hr --wfdb {}cut.atr --fs 360",
                "{}cut.atr: byte 4: truncated annotation file (no end marker)"},
        // A record replayed at a rate its header contradicts would show
        // wrong rates (HR 52 for 75): refused, naming both.
        BadCall{"RateAgainstTheHeader", kBadInput,
                "--channel hr --wfdb {}rec.atr --fs 250",
                "{}rec.atr: --fs 250 contradicts {}rec.hea, which gives 360 "
                "samples/s: leave --fs out to use it"},
        BadCall{"ZeroRate", kUsage, "--channel hr --times {}good.txt --fs 0",
                "--fs: sample rate must be a positive number, not '0'"},
        BadCall{"RateForStatusWords", kUsage,
                "--channel rr --status {}good.txt --fs 100",
                "--fs: status words and intervals are at the channel's own "
                "rate; --fs applies to --times and --wfdb"},
        BadCall{"ChannelWithoutInput", kUsage, "--channel pr",
                "--channel pr: no input: give --status, --times, --wfdb or "
                "--intervals"},
        BadCall{"ChannelTwice", kUsage,
                "--channel rr --status {}good.txt --channel rr --status "
                "{}good.txt",
                "--channel rr: given twice"},
        BadCall{"InputWithoutChannel", kUsage, "--status {}good.txt",
                "--status: give --channel hr|pr|rr before it"},
        BadCall{"SeedWithRecording", kUsage,
                "--seed 2 --channel rr --status {}good.txt",
                "--seed: applies to the simulated session only"},
        BadCall{"BadSeed", kUsage, "--seed -3",
                "--seed: not a whole number from 0 to 2^64 - 1: '-3'"},
        BadCall{"BadStaleAfter", kUsage, "--stale-after soon",
                "--stale-after: not a number of seconds: 'soon'"},
        BadCall{"UnknownArgument", kUsage, "--verbose",
                "unknown argument '--verbose'"},
        // An argument is quoted escaped: no escape sequence reaches the
        // terminal.
        BadCall{"UnknownArgumentEscaped", kUsage, "\"$(printf 'x\\033[2J')\"",
                "unknown argument 'x\\x1b[2J'"},
        BadCall{"ValueAfterEquals", kUsage, "--seed=x",
                "--seed: not a whole number from 0 to 2^64 - 1: 'x'"},
        BadCall{"EmptyValueAfterEquals", kUsage,
                "--svg=", "--svg: needs a file name ('-' for standard output)"},
        BadCall{"ValueForAFlag", kUsage, "--help=yes",
                "--help: takes no value"},
        BadCall{"RateForIntervals", kUsage,
                "--channel hr --intervals {}good.txt --fs 500",
                "--fs: status words and intervals are at the channel's own "
                "rate; --fs applies to --times and --wfdb"},
        BadCall{"TwoInputsFromStandardInput", kUsage,
                "--channel rr --times - --channel hr --status -",
                "--status -: standard input is the input of another channel "
                "already"},
        BadCall{"AnnotationsFromStandardInputWithoutRate", kUsage,
                "--channel hr --wfdb - </dev/null",
                "--wfdb -: standard input has no .hea beside it: give --fs"},
        BadCall{"TwoInputsForAChannel", kUsage,
                "--channel hr --intervals {}good.txt --times {}good.txt",
                "--times: --channel hr has an input already"},
        // A later input's fault stops everything, the earlier one included.
        BadCall{"SecondInputBad", kBadInput,
                "--channel rr --status {}good.txt --channel hr --status "
                "{}bad.txt",
                "{}bad.txt:3: not a 16-bit status word: '0x1FFFF'"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

TEST(Cli, MissingValueAndHelp) {
  RecordProperty("requirements", "TOOL-REPLAY-EXIT-STATUS");
  TempDir dir;
  // Run on its own, with nothing after --svg that could be taken for its value.
  const test::ToolRun missing = run_tool(dir, "--svg");
  EXPECT_EQ(missing.exit_code, kUsage);
  EXPECT_EQ(missing.err, stderr_for(kUsage, "--svg: needs a value"));
  const test::ToolRun help = run_tool(dir, "--help");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Usage: physiorate-replay", 0), 0U);
}

// The first run of the characters `kept` after the first `after` in
// `text`, or "" if none.
std::string word_after(const std::string &text, const std::string &after,
                       const char *kept = "0123456789") {
  const size_t at = text.find(after);
  if (at == std::string::npos) {
    return "";
  }
  // Skips whatever lies between `after` and the first kept character, even across lines: after "x
  // " in "x (default 30)" the result is "30". If the expected value were absent, a number further
  // on would be returned instead.
  const size_t begin = text.find_first_of(kept, at + after.size());
  if (begin == std::string::npos) {
    return "";
  }
  // If the run reaches the end of the text, find_first_not_of gives npos; the count is then huge
  // and substr cuts it at the end. With the default `kept` a value of 2.5 would come back as "2".
  return text.substr(begin, text.find_first_not_of(kept, begin) - begin);
}

// The defaults --help states are the ones a run without the options uses
// (given here also in the --option=value form), and every exit status is
// listed.
TEST(Cli, HelpStatesTheDefaultsInForceAndEveryExitStatus) {
  TempDir dir;
  const test::ToolRun help = run_tool(dir, "--help");
  ASSERT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.err, "");
  const std::string seed = word_after(help.out, "--seed N ");
  const std::string stale = word_after(help.out, "--stale-after SECONDS ");
  // An empty value would turn the second command into "--seed=" and hide the real cause, so stop
  // here and show the help text.
  ASSERT_NE(seed, "") << help.out;
  ASSERT_NE(stale, "") << help.out;
  const test::ToolRun plain = run_tool(dir, "--csv " + (dir / "a.csv"));
  // Spells out the documented defaults, mixing --seed=N with the two-word --stale-after N, so both
  // ways of giving a value are used.
  ASSERT_EQ(run_tool(dir, "--seed=" + seed + " --stale-after " + stale +
                              " --csv=" + (dir / "b.csv"))
                .exit_code,
            0);
  EXPECT_EQ(read_text(dir / "a.csv"), read_text(dir / "b.csv"));
  // Equal CSVs alone would not settle the stale limit if no rate aged far enough to tell two
  // limits apart, so the summary's own statement is checked too.
  EXPECT_NE(plain.out.find("a rate is stale after " + stale + " s"),
            std::string::npos)
      << plain.out;
  // The line break, two spaces, number and two spaces match only an entry in a list, not a digit
  // that happens to occur in running text.
  for (int status = 0; status <= 5; ++status) {
    EXPECT_NE(help.out.find("\n  " + std::to_string(status) + "  "),
              std::string::npos)
        << "exit status " << status << " not in --help";
  }
}

// --version states the version the build's project() line declares.
TEST(Cli, VersionIsTheProjectVersion) {
  // Read from the source tree when the test runs, so a version bump needs no edit here. The text
  // searched for below must match the project() line exactly; otherwise word_after returns "" and
  // the assertion stops the test.
  const std::string cmake =
      read_text(std::string(PHYSIORATE_SOURCE_DIR) + "/CMakeLists.txt");
  const std::string version =
      word_after(cmake, "project(physiorate VERSION ", "0123456789.");
  ASSERT_NE(version, "");
  TempDir dir;
  // The unknown option after --version must not turn the run into a usage error: --version answers
  // first and exits 0.
  const test::ToolRun r = run_tool(dir, "--version --no-such-option");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "physiorate-replay (physiorate) " + version + "\n");
}

// Each kind of failure has its exit status; only a library mismatch is 3
// (not any std::logic_error), and only a usage error points to --help.
struct Failure {
  const char *name;
  // Throws the failure under test. It is a function, not a stored exception, so that rows can
  // throw unrelated types, even a plain int.
  std::function<void()> raise;
  int status;
  std::string err;
};

// Within this unnamed namespace the fixture's name hides common::ExitStatus, imported above, so
// from here on ExitStatus means this class.
class ExitStatus : public testing::TestWithParam<Failure> {};

// Calls report_failure directly instead of running the tool, since failures such as running out of
// memory are hard to provoke from a command line.
TEST_P(ExitStatus, MessageAndStatusPerFailure) {
  RecordProperty("requirements", "TOOL-REPLAY-EXIT-STATUS");
  std::exception_ptr error;
  try {
    GetParam().raise();
  } catch (...) {
    // The catch-all is needed for the row that throws 7, which is no std::exception. The pointer
    // keeps the exception alive after the handler ends, so it can be reported outside it.
    error = std::current_exception();
  }
  std::ostringstream err;
  EXPECT_EQ(report_failure(error, err, "physiorate-replay"), GetParam().status);
  EXPECT_EQ(err.str(), GetParam().err);
}

// std::out_of_range derives from std::logic_error, so OtherLogicError shows that such an error
// gets 5 and not the 3 of a library mismatch. The int carries no text, so its message ends at
// "internal fault".
INSTANTIATE_TEST_SUITE_P(
    Failures, ExitStatus,
    testing::Values(
        Failure{"Usage", [] { throw UsageError("--x: bad"); }, 2,
                "physiorate-replay: --x: bad\nTry 'physiorate-replay --help' "
                "for more information.\n"},
        Failure{"BadInput", [] { throw InputError("a.txt:3: bad"); }, 1,
                "physiorate-replay: a.txt:3: bad\n"},
        Failure{"Output", [] { throw OutputError("o.csv: cannot write"); }, 4,
                "physiorate-replay: o.csv: cannot write\n"},
        Failure{"Mismatch", [] { throw LibraryMismatch("HR: 60, shadow 61"); },
                3, "physiorate-replay: library mismatch: HR: 60, shadow 61\n"},
        Failure{"OtherLogicError", [] { throw std::out_of_range("at"); }, 5,
                "physiorate-replay: internal fault: at\n"},
        Failure{"OutOfMemory", [] { throw std::bad_alloc(); }, 5,
                "physiorate-replay: out of memory\n"},
        Failure{"NotAnException", [] { throw 7; }, 5,
                "physiorate-replay: internal fault\n"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

using CliRecords = test::PhysionetRecords;

// Two annotation files of one record feed HR and PR side by side. No --fs is given, so the sample
// rate has to come from the record's header.
TEST_F(CliRecords, ReplaysARealRecord) {
  TempDir dir;
  const test::ToolRun r =
      run_tool(dir, "--channel hr --wfdb " + physionet +
                        "/12726.wqrs --channel pr --wfdb " + physionet +
                        "/12726.wabp --csv " + (dir / "tilt.csv"));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Only the presence of each channel's summary line is checked; no rate is pinned for real data.
  EXPECT_NE(r.out.find("HR       "), std::string::npos);
  EXPECT_NE(r.out.find("PR       "), std::string::npos);
  const std::string csv = read_text(dir / "tilt.csv");
  // One row per second makes 55 minutes about 3300 lines; 3000 leaves room for annotations that
  // end early yet still catches a replay that stops well short.
  EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 3000); // 55 minutes
}

} // namespace
} // namespace replay
