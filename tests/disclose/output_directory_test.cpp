// SPDX-License-Identifier: MIT
// The output directory: a new or empty one takes the report; anything
// else is refused and left exactly as it was, with no temporary left
// beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "disclose/output_directory.h"

namespace disclose {
namespace {

namespace fs = std::filesystem;

class OutputDirectory : public ::testing::Test {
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

TEST_F(OutputDirectory, NewOrEmptyDirectoryTakesTheReport) {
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

TEST_F(OutputDirectory, AnythingElseIsRefusedAndLeftAsItWas) {
  const fs::path full = root / "full";
  fs::create_directory(full);
  std::ofstream(full / "precious.txt") << "keep me";
  std::ofstream(root / "file") << "a file";
  fs::create_directory_symlink(root / "elsewhere", root / "link");
  const std::string before = listing();
  for (const char *name : {"full", "file", "link"}) {
    EXPECT_THROW(write_directory((root / name).string(), files), OutputError)
        << name;
  }
  EXPECT_EQ(listing(), before);
  EXPECT_EQ(read(full / "precious.txt"), "keep me");
}

TEST_F(OutputDirectory, FailedWriteLeavesNoTemporaryBehind) {
  const Files bad = {{"disclosure.md", "text"}, {"../escape", "x"}};
  const std::string before = listing();
  EXPECT_THROW(write_directory((root / "out").string(), bad), OutputError);
  EXPECT_EQ(listing(), before);
  EXPECT_FALSE(fs::exists(root / "escape"));
}

} // namespace
} // namespace disclose
