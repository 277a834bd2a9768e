// SPDX-License-Identifier: MIT
// Where physiorate-replay writes: one table of output targets, each run on
// the same folder, checking what every file there holds afterwards (and
// that nothing else in it was created or changed), the exit status and the
// message; and two runs writing one file at once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "recordings/readers.h"
#include "replay/options.h"
#include "replay/outputs.h"
#include "replay/replay.h"
#include "replay/simulation.h"

namespace replay {

using recordings::read_status_words;

namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::TempDir;

constexpr int kUsage = 2;
constexpr int kOutput = 4;

// What one entry of a folder is: its kind, and a file's contents and mode
// or a link's target.
struct Entry {
  char kind = 0; // f file, l link, d folder, p pipe
  std::string content;
  unsigned mode = 0;
  bool operator==(const Entry &) const = default;
};
using Snapshot = std::map<std::string, Entry>;

void PrintTo(const Entry &entry, std::ostream *out) {
  *out << entry.kind << " mode " << std::oct << entry.mode << std::dec << " \""
       << entry.content.substr(0, 60) << "\"";
}

Snapshot snapshot(const std::string &folder) {
  Snapshot entries;
  for (const auto &entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).string();
    const fs::file_status status = entry.symlink_status();
    const auto mode = static_cast<unsigned>(status.permissions());
    if (fs::is_symlink(status)) {
      entries[name] = {'l', fs::read_symlink(entry.path()).string()};
    } else if (fs::is_regular_file(status)) {
      entries[name] = {'f', read_text(entry.path().string()), mode};
    } else {
      entries[name] = {fs::is_directory(status) ? 'd' : 'p', ""};
    }
  }
  return entries;
}

std::string five_breaths() {
  std::string text;
  for (unsigned k = 1; k <= 1500; ++k) {
    text += k % 300 == 0 ? "32768\n" : "0\n";
  }
  return text;
}

// The folder each case starts from: an input with other names for it, a
// WFDB record, an existing output, links, a user's own FILE.partial, a
// pipe and a subfolder.
void lay_out(const std::string &work) {
  fs::create_directory(work);
  const auto put = [&](const std::string &name, const std::string &text) {
    std::ofstream(work + "/" + name, std::ios::binary) << text;
  };
  put("in.txt", five_breaths());
  put("rec.hea", "rec 1 360 3600\n");
  put("rec.atr", std::string("\x64\x04\x64\x04\0\0", 6));
  put("old.csv", "old\n");
  fs::permissions(work + "/old.csv", fs::perms(0640));
  put("out.csv.partial", "mine\n");
  fs::create_symlink("old.csv", work + "/link.csv");
  fs::create_symlink("in.txt", work + "/alias.txt");
  fs::create_hard_link(work + "/in.txt", work + "/hard.txt");
  fs::create_symlink("missing.csv", work + "/dangling.csv");
  fs::create_symlink("/proc/self/fd/1", work + "/to-stdout");
  ASSERT_EQ(mkfifo((work + "/fifo").c_str(), 0600), 0);
  fs::create_directory(work + "/sub");
}

// The words of a command without quotes.
std::vector<std::string> words(const std::string &command) {
  std::vector<std::string> out;
  std::istringstream in(command);
  for (std::string word; in >> word;) {
    out.push_back(word);
  }
  return out;
}

const char *const kReplayIn = "--channel rr --status in.txt";

// The CSV, SVG or event log ("{csv}", "{svg}", "{events}") that replaying
// in.txt with `options` gives, as the tool names it (the chart records the
// command line).
std::string expected_output(const std::string &work, const std::string &kind,
                            const std::string &options) {
  Session session;
  session[Channel::RR] = read_status_words(work + "/in.txt", Channel::RR);
  session[Channel::RR]->source = "in.txt";
  std::ostringstream events;
  const Replay result = run(session, kDefaultStaleAfter, &events);
  if (kind == "{events}") {
    return events.str();
  }
  return kind == "{csv}"
             ? csv(result)
             : svg(result,
                   chart_info(words(std::string(kReplayIn) + " " + options)));
}

unsigned new_file_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666U & ~static_cast<unsigned>(mask);
}

struct TargetCase {
  const char *name;
  // Run in the folder: options after the replay of in.txt, or, when it
  // names {tool} or {run} itself, the whole shell command.
  std::string command;
  int status;
  std::string message; // a part of stderr
  // Files of the folder that change or appear ("../x": beside it), and
  // what they hold: a text, "{csv}" or "{svg}".
  std::map<std::string, std::string> written;
  std::string out; // stdout: "{csv}", "{table}" (the summary) or ""
};

std::string replaced(std::string text, const std::string &from,
                     const std::string &to) {
  for (size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string shell_line(const TargetCase &c, const std::string &work) {
  const std::string tool = PHYSIORATE_REPLAY_TOOL;
  const std::string run = tool + " " + kReplayIn;
  std::string command = c.command;
  if (command.find("{tool}") == std::string::npos &&
      command.find("{run}") == std::string::npos) {
    command = "{run} " + command;
  }
  return "cd " + work + " || exit 1\n" +
         replaced(replaced(command, "{run}", run), "{tool}", tool);
}

class OutputTargets : public testing::TestWithParam<TargetCase> {};

TEST_P(OutputTargets, HoldWhatTheRunWroteAndNothingElseChanges) {
  RecordProperty("requirements", "TOOL-REPLAY-OUTPUTS");
  const TargetCase &c = GetParam();
  TempDir dir;
  const std::string work = dir / "work";
  lay_out(work);
  Snapshot expected = snapshot(work);
  const test::ToolRun r = test::run_shell(dir, shell_line(c, work));

  EXPECT_EQ(r.exit_code, c.status) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  if (c.status == kUsage) {
    EXPECT_NE(r.err.find("Try 'physiorate-replay --help'"), std::string::npos);
  }
  if (c.out == "{table}") {
    EXPECT_EQ(r.out.rfind("channel  first rate", 0), 0U) << r.out;
  } else {
    EXPECT_EQ(r.out, c.out.starts_with("{")
                         ? expected_output(work, c.out, c.command)
                         : c.out);
  }
  for (const auto &[name, text] : c.written) {
    const std::string holds =
        text.starts_with("{") ? expected_output(work, text, c.command) : text;
    if (name.starts_with("../")) {
      EXPECT_EQ(read_text(work + "/" + name), holds) << name;
      continue;
    }
    // A replaced file keeps its mode; a new one gets the umask's.
    const unsigned mode =
        expected.contains(name) ? expected[name].mode : new_file_mode();
    expected[name] = {'f', holds, mode};
  }
  EXPECT_EQ(snapshot(work), expected);
  // Written through, never replaced, even when run as root.
  EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, OutputTargets,
    testing::Values(
        // Standard output: the output alone, the summary on stderr.
        TargetCase{"Dash", "--csv -", 0, "channel  first rate", {}, "{csv}"},
        TargetCase{"StandardInputToStandardOutput",
                   "{tool} --channel rr --status - <in.txt --csv -",
                   0,
                   "standard input",
                   {},
                   "{csv}"},
        TargetCase{"DevStdout",
                   "--csv /dev/stdout",
                   0,
                   "channel  first rate",
                   {},
                   "{csv}"},
        TargetCase{"LinkToStandardOutput",
                   "--csv to-stdout",
                   0,
                   "channel  first rate",
                   {},
                   "{csv}"},
        TargetCase{
            "Pipe",
            "timeout 10 cat fifo >../piped & {run} --csv fifo; s=$?; wait; "
            "exit $s",
            0,
            "",
            {{"../piped", "{csv}"}},
            "{table}"},
        // Regular files, whole at the end.
        TargetCase{"EventLogOnStandardOutput",
                   "--events -",
                   0,
                   "channel  first rate",
                   {},
                   "{events}"},
        TargetCase{"EventLogBesideTheCsv",
                   "--csv new.csv --events sub/events.csv",
                   0,
                   "",
                   {{"new.csv", "{csv}"}, {"sub/events.csv", "{events}"}},
                   "{table}"},
        TargetCase{"NewFiles",
                   "--csv new.csv --svg sub/new.svg",
                   0,
                   "",
                   {{"new.csv", "{csv}"}, {"sub/new.svg", "{svg}"}},
                   "{table}"},
        TargetCase{"ExistingFileKeepsItsMode",
                   "--csv old.csv",
                   0,
                   "",
                   {{"old.csv", "{csv}"}},
                   "{table}"},
        TargetCase{"SymlinkWrittenThroughAndKept",
                   "--csv link.csv",
                   0,
                   "",
                   {{"old.csv", "{csv}"}},
                   "{table}"},
        TargetCase{"UsersPartialFileUntouched",
                   "--csv out.csv",
                   0,
                   "",
                   {{"out.csv", "{csv}"}},
                   "{table}"},
        // Refused before anything is read or written.
        TargetCase{"InputSpelledWithDot",
                   "--csv ./in.txt",
                   kUsage,
                   "--csv ./in.txt: the same file as the input in.txt",
                   {},
                   ""},
        TargetCase{"InputThroughSymlink",
                   "--csv alias.txt",
                   kUsage,
                   "--csv alias.txt: the same file as the input in.txt",
                   {},
                   ""},
        TargetCase{"InputThroughHardLink",
                   "--svg hard.txt",
                   kUsage,
                   "--svg hard.txt: the same file as the input in.txt",
                   {},
                   ""},
        TargetCase{"HeaderBesideWfdbInput",
                   "{tool} --channel hr --wfdb rec.atr --csv rec.hea",
                   kUsage,
                   "--csv rec.hea: the same file as the input rec.hea",
                   {},
                   ""},
        TargetCase{"EventLogIsAnInput",
                   "--events ./alias.txt",
                   kUsage,
                   "--events ./alias.txt: the same file as the input in.txt",
                   {},
                   ""},
        TargetCase{"InputOnStandardInput",
                   "{tool} --channel rr --status - <in.txt --csv hard.txt",
                   kUsage,
                   "--csv hard.txt: the same file as the input /dev/stdin",
                   {},
                   ""},
        TargetCase{"TwoOutputsOneFile",
                   "--csv out.csv --svg ./out.csv",
                   kUsage,
                   "--svg ./out.csv: the same file as --csv out.csv",
                   {},
                   ""},
        TargetCase{"StandardOutputTwice",
                   "--csv - --svg /dev/stdout",
                   kUsage,
                   "--svg /dev/stdout: the same file as --csv -",
                   {},
                   ""},
        TargetCase{"EmptyName",
                   "--csv ''",
                   kUsage,
                   "--csv: needs a file name ('-' for standard output)",
                   {},
                   ""},
        // A name is shown escaped, whatever bytes it holds.
        TargetCase{"NameShownEscaped",
                   "--csv \"$(printf 'no\\033[2J/x')\"",
                   kOutput,
                   "no\\x1b[2J/x: cannot write: No such file or directory",
                   {},
                   ""},
        // Cannot be written: the other targets stay as they were.
        TargetCase{"SecondOutputUnwritable",
                   "--csv old.csv --svg nodir/x.svg",
                   kOutput,
                   "nodir/x.svg: cannot write: No such file or directory",
                   {},
                   ""},
        TargetCase{"Folder",
                   "--csv old.csv --svg sub",
                   kOutput,
                   "sub: cannot write: Is a directory",
                   {},
                   ""},
        TargetCase{"DanglingSymlinkKept",
                   "--csv dangling.csv",
                   kOutput,
                   "dangling.csv: cannot write: a symlink to a file that is "
                   "not there",
                   {},
                   ""},
        TargetCase{"FullDevice",
                   "--csv old.csv --svg /dev/full",
                   kOutput,
                   "/dev/full: cannot write: No space left on device",
                   {},
                   ""},
        TargetCase{"FullStandardOutput",
                   "--csv - >/dev/full",
                   kOutput,
                   "standard output: cannot write: No space left on device",
                   {},
                   ""},
        // The summary cannot be written: the files are whole, the run is
        // not a success.
        TargetCase{"SummaryOnFullStandardOutput",
                   "--csv new.csv >/dev/full",
                   kOutput,
                   "standard output: cannot write: No space left on device",
                   {{"new.csv", "{csv}"}},
                   ""},
        TargetCase{"HelpOnFullStandardOutput",
                   "{tool} --help >/dev/full",
                   kOutput,
                   "standard output: cannot write: No space left on device",
                   {},
                   ""}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// Runs writing one file at once each write a temporary file of their own:
// every run succeeds, and each file ends up whole from one of them, with
// nothing left beside it.
TEST(OutputTargets, ConcurrentRunsDoNotMix) {
  RecordProperty("requirements", "TOOL-REPLAY-OUTPUTS");
  TempDir dir;
  fs::create_directory(dir / "work");
  const std::string tool = PHYSIORATE_REPLAY_TOOL;
  constexpr int kRuns = 8;
  std::string command = "cd " + (dir / "work") + " || exit 1\n";
  std::string all_succeeded;
  for (int k = 0; k < kRuns; ++k) {
    command += "{ " + tool + " --seed " + std::to_string(1 + k % 2) +
               " --csv out.csv --svg out.svg >/dev/null; echo $? >>../ended; "
               "} &\n";
    all_succeeded += "0\n";
  }
  ASSERT_EQ(test::run_shell(dir, command + "wait").exit_code, 0);
  EXPECT_EQ(read_text(dir / "ended"), all_succeeded);

  const auto of_seed = [](uint64_t seed) {
    const Replay result = run(simulate(seed), kDefaultStaleAfter);
    const std::string options =
        "--seed " + std::to_string(seed) + " --csv out.csv --svg out.svg";
    return std::pair{replay::csv(result),
                     replay::svg(result, chart_info(words(options)))};
  };
  const auto one = of_seed(1);
  const auto two = of_seed(2);
  const std::string csv = read_text(dir / "work/out.csv");
  const std::string svg = read_text(dir / "work/out.svg");
  EXPECT_TRUE(csv == one.first || csv == two.first);
  EXPECT_TRUE(svg == one.second || svg == two.second);
  EXPECT_EQ(snapshot(dir / "work").size(), 2U);
}

// A run ended by a signal (Ctrl-C, kill) while it reads leaves its
// temporary files behind no more than a run that fails: the targets stay
// as they were, and the signal still ends it.  The input is a pipe that
// nothing writes to, so the run waits in it, with its outputs open: two
// descriptors into the folder, unnamed files ("#N (deleted)") or named
// temporaries (".NAME.XXXXXX").
TEST(OutputTargets, SignalLeavesNoTemporaryFile) {
  RecordProperty("requirements", "TOOL-REPLAY-OUTPUTS");
  TempDir dir;
  const std::string work = dir / "work";
  fs::create_directory(work);
  ASSERT_EQ(mkfifo((work + "/fifo").c_str(), 0600), 0);
  std::ofstream(work + "/old.csv") << "old\n";
  const std::string command =
      "cd " + work + " || exit 1\n" + PHYSIORATE_REPLAY_TOOL +
      " --channel rr --status fifo --csv out.csv --svg old.csv & pid=$!\n"
      "open() { ls -l /proc/$pid/fd | grep -c -e \"$(pwd -P)/[.#]\"; }\n"
      "i=0; while [ $i -lt 250 ] && [ $(open) -lt 2 ]; do "
      "sleep 0.02; i=$((i+1)); done\n"
      "open; kill -TERM $pid; wait $pid; echo $?";
  const test::ToolRun r = test::run_shell(dir, command);
  EXPECT_EQ(r.out, "2\n143\n") << r.err; // both were open; ended by SIGTERM
  const Snapshot after = snapshot(work);
  EXPECT_EQ(after.size(), 2U);
  EXPECT_TRUE(after.contains("fifo"));
  EXPECT_EQ(read_text(work + "/old.csv"), "old\n");
}

} // namespace
} // namespace replay
