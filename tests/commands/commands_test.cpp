// SPDX-License-Identifier: MIT
// One table of command-line cases, run against both programs: help,
// version, usage errors and their hint, exit statuses, the "wrote" line,
// and the escaping of every name a user gives.  Each row holds for
// physiorate-replay and physiorate-disclose alike; the few rows whose
// arguments differ give each program its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Tool {
  const char *name;
  const char *path;
};

constexpr std::array<Tool, 2> kTools = {{
    {"physiorate-replay", PHYSIORATE_REPLAY_TOOL},
    {"physiorate-disclose", PHYSIORATE_DISCLOSE_TOOL},
}};

// In args, out and err: {} is the test's folder, {T} the program's name,
// {V} the project's version, {hint} the usage error's pointer to --help.
struct Case {
  const char *name;
  std::string replay_args;
  std::string disclose_args; // the same as replay_args when empty
  int status;
  // All of standard output and standard error; "~text": holds text.
  std::string out;
  std::string err;
};

void expect_text(const std::string &got, const std::string &expected) {
  if (expected.starts_with("~")) {
    EXPECT_NE(got.find(expected.substr(1)), std::string::npos) << got;
  } else {
    EXPECT_EQ(got, expected);
  }
  EXPECT_EQ(got.find('\033'), std::string::npos) << "a raw ESC: " << got;
}

std::string substituted(std::string text, const std::string &dir,
                        const std::string &tool) {
  const std::array<std::pair<std::string, std::string>, 4> marks = {{
      {"{hint}", "Try '{T} --help' for more information.\n"},
      {"{}", dir},
      {"{T}", tool},
      {"{V}", PHYSIORATE_VERSION},
  }};
  for (const auto &[mark, value] : marks) {
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + value.size())) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

std::string read_text(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Commands : public testing::TestWithParam<Case> {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "commands-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  struct Run {
    int status;
    std::string out;
    std::string err;
  };

  Run run(const Tool &tool, const std::string &args) const {
    const fs::path out = dir_ / ".out";
    const fs::path err = dir_ / ".err";
    const std::string line = "{ '" + std::string(tool.path) + "' " + args +
                             "\n} >'" + out.string() + "' 2>'" + err.string() +
                             "'";
    // The tools are run as a user runs them, through the shell.
    const int status = std::system(line.c_str()); // NOLINT(cert-env33-c)
    Run r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(out),
          read_text(err)};
    fs::remove(out);
    fs::remove(err);
    return r;
  }

  // The folder of each test, for the tests of the fixture.
  // NOLINTNEXTLINE(cppcoreguidelines-non-private-member-variables-in-classes)
  fs::path dir_;
};

TEST_P(Commands, BothProgramsAlike) {
  const Case &c = GetParam();
  for (const Tool &tool : kTools) {
    SCOPED_TRACE(tool.name);
    const std::string dir = dir_.string() + "/";
    const std::string &args = std::string(tool.name) == "physiorate-disclose" &&
                                      !c.disclose_args.empty()
                                  ? c.disclose_args
                                  : c.replay_args;
    const Run r = run(tool, substituted(args, dir, tool.name));
    EXPECT_EQ(r.status, c.status);
    expect_text(r.out, substituted(c.out, dir, tool.name));
    expect_text(r.err, substituted(c.err, dir, tool.name));
  }
}

// A name holding ESC, which must never reach a terminal as it stands.
std::string esc() { return "\"$(printf 'e\\033')\""; }

INSTANTIATE_TEST_SUITE_P(
    Table, Commands,
    testing::Values(
        Case{"Version", "--version", "", 0, "{T} (physiorate) {V}\n", ""},
        Case{"VersionReadsNoFurther", "--version --no-such-option", "", 0,
             "{T} (physiorate) {V}\n", ""},
        Case{"HelpLong", "--help", "", 0, "~Usage: {T} [", ""},
        Case{"HelpShort", "-h --no-such-option", "", 0, "~Usage: {T} [", ""},
        Case{"UnknownOption", "--no-such-option", "", 2, "",
             "{T}: unknown argument '--no-such-option'\n{hint}"},
        Case{"UnknownOptionEscaped", "--x" + esc(), "", 2, "",
             "{T}: unknown argument '--xe\\x1b'\n{hint}"},
        Case{"ValueForAFlag", "--help=yes", "", 2, "",
             "{T}: --help: takes no value\n{hint}"},
        Case{"MissingValue", "--seed", "", 2, "",
             "{T}: --seed: needs a value\n{hint}"},
        Case{"BadSeed", "--seed x", "--seed x {}out", 2, "",
             "{T}: --seed: not a whole number from 0 to 2^64 - 1: 'x'\n{hint}"},
        Case{"EmptyOperandFirst", "'' --seed 1", "'' {}out", 2, "",
             "{T}: an empty operand: give a name\n{hint}"},
        Case{"EmptyOperandLast", "--seed 1 ''", "{}out ''", 2, "",
             "{T}: an empty operand: give a name\n{hint}"},
        Case{"EmptyInputName", "--channel hr --wfdb '' --fs 360",
             "--wfdb '' {}out", 2, "",
             "{T}: --wfdb: needs a file name\n{hint}"},
        Case{"MissingInputEscaped",
             "--channel hr --wfdb {}" + esc() + ".atr --fs 360",
             "--wfdb {}" + esc() + ".atr {}out", 1, "",
             "~{T}: {}e\\x1b.atr: cannot open"},
        Case{"OutputCannotBeMade", "--csv {}none/out.csv", "{}none/out", 4, "",
             "~{T}: {}none/"},
        Case{"StandardOutputFull", "--version >/dev/full", "", 4, "",
             "{T}: standard output: cannot write: No space left on device\n"},
        Case{"WroteEscaped", "--csv {}{T}" + esc(), "{}{T}" + esc(), 0,
             "~wrote {}{T}e\\x1b\n", ""}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// --help lists every exit status the program can end with, with the
// same words in both.
TEST(Help, ListsTheExitStatuses) {
  for (const Tool &tool : kTools) {
    SCOPED_TRACE(tool.name);
    const std::string help = [&] {
      const std::string line = std::string(tool.path) + " --help";
      std::string text;
      FILE *pipe = popen(line.c_str(), "r"); // NOLINT(cert-env33-c)
      EXPECT_NE(pipe, nullptr);
      for (int ch = 0; pipe != nullptr && (ch = std::fgetc(pipe)) != EOF;) {
        text += static_cast<char>(ch);
      }
      EXPECT_EQ(pipe == nullptr ? -1 : pclose(pipe), 0);
      return text;
    }();
    for (const char *status :
         {"\n  0  ", "\n  1  bad input: ", "\n  2  usage error: ",
          "\n  4  an output could not be written\n",
          "\n  5  any other fault"}) {
      EXPECT_NE(help.find(status), std::string::npos) << status << help;
    }
    EXPECT_NE(help.find("  -h, --help"), std::string::npos) << help;
  }
}

} // namespace
