// SPDX-License-Identifier: MIT
// A staged output directory: a new or empty one takes the files; anything
// else is refused and left exactly as it was, with no temporary left
// beside it; files and directory get a new one's modes under the umask.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <map>
#include <sys/stat.h>

#include "common/errors.h"
#include "io/safe_output.h"
#include "unnamed.h"

namespace io {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

void write_directory(const std::string &target, const Files &files) {
  OutputDirectory output(target);
  for (const auto &[name, content] : files) {
    output.write(name, content);
  }
  output.commit();
}

mode_t mode_of(const fs::path &path) {
  struct stat st = {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777U;
}

class StagedDirectory : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "disclose-XXXXXX");
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  static std::string read(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in),
            std::istreambuf_iterator<char>()};
  }
  // Everything in root, to see that a refusal changed nothing.
  std::string listing() const {
    std::string text;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
      text += entry.path().string() + "\n";
    }
    return text;
  }
  // The tests' own folder and report, shared with each TEST_F.
  // NOLINTNEXTLINE(cppcoreguidelines-non-private-member-variables-in-classes)
  fs::path root;
  // NOLINTNEXTLINE(cppcoreguidelines-non-private-member-variables-in-classes)
  const Files files = {{"disclosure.md", "# report\n"}, {"a.csv", "x,y\n"}};
};

TEST_F(StagedDirectory, NewOrEmptyDirectoryTakesTheReport) {
  RecordProperty("requirements", "TOOL-DISCLOSE-OUTDIR");
  for (const bool exists : {false, true}) {
    const fs::path target = root / (exists ? "empty" : "new");
    if (exists) {
      fs::create_directory(target);
    }
    write_directory(target.string(), files);
    EXPECT_EQ(read(target / "disclosure.md"), "# report\n");
    EXPECT_EQ(read(target / "a.csv"), "x,y\n");
  }
  // Nothing but the two targets is left in root.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(root), fs::directory_iterator()), 2);
}

TEST_F(StagedDirectory, AnythingElseIsRefusedAndLeftAsItWas) {
  RecordProperty("requirements", "TOOL-DISCLOSE-OUTDIR");
  const fs::path full = root / "full";
  fs::create_directory(full);
  std::ofstream(full / "precious.txt") << "keep me";
  std::ofstream(root / "file") << "a file";
  fs::create_directory_symlink(root / "elsewhere", root / "link");
  const std::string before = listing();
  for (const char *name : {"full", "file", "link"}) {
    EXPECT_THROW(write_directory((root / name).string(), files),
                 common::OutputError)
        << name;
  }
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(read(full / "precious.txt"), "keep me");
}

TEST_F(StagedDirectory, ModesAreANewFilesUnderTheUmask) {
  for (const mode_t mask : {mode_t{002}, mode_t{027}}) {
    const mode_t before = ::umask(mask);
    const fs::path target = root / ("umask" + std::to_string(mask));
    write_directory(target.string(), files);
    ::umask(before);
    EXPECT_EQ(mode_of(target), 0777U & ~mask);
    EXPECT_EQ(mode_of(target / "disclosure.md"), 0666U & ~mask);
  }
}

TEST_F(StagedDirectory, EmptyNameIsAUsageError) {
  EXPECT_THROW(OutputDirectory(""), common::UsageError);
}

// A directory left unfinished (the run failed before commit()) is removed
// with what was written into it.
TEST_F(StagedDirectory, UncommittedDirectoryIsRemoved) {
  RecordProperty("requirements", "TOOL-DISCLOSE-OUTDIR");
  const std::string before = listing();
  {
    OutputDirectory output((root / "out").string());
    output.write("disclosure.md", "text");
    // Unnamed files have no staged directory until the commit.
    EXPECT_EQ(listing() == before, test::makes_unnamed_files(root));
  }
  EXPECT_EQ(listing(), before);
}

// A signal that ends the run removes the staged files and directory, and
// still ends the run.
TEST_F(StagedDirectory, EndingSignalLeavesNothingBehind) {
  RecordProperty("requirements", "TOOL-DISCLOSE-OUTDIR");
  const std::string before = listing();
  for (const int signal : {SIGINT, SIGTERM}) {
    EXPECT_EXIT(
        {
          OutputDirectory output((root / "out").string());
          output.write("disclosure.md", "text");
          output.write("a.csv", "x,y\n");
          (void)std::raise(signal);
        },
        testing::KilledBySignal(signal), "")
        << signal;
    EXPECT_EQ(listing(), before) << signal;
  }
}

TEST_F(StagedDirectory, FailedWriteLeavesNoTemporaryBehind) {
  RecordProperty("requirements", "TOOL-DISCLOSE-OUTDIR");
  const Files bad = {{"disclosure.md", "text"}, {"../escape", "x"}};
  const std::string before = listing();
  EXPECT_THROW(write_directory((root / "out").string(), bad),
               common::OutputError);
  EXPECT_EQ(listing(), before);
  EXPECT_FALSE(fs::exists(root / "escape"));
}

} // namespace
} // namespace io
