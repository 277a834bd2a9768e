// SPDX-License-Identifier: MIT
// Fixtures for the host layer's tests: a temporary folder, files written
// into it, and WFDB annotation files built byte by byte.
#ifndef PHYSIORATE_TESTS_FILES_H
#define PHYSIORATE_TESTS_FILES_H

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/errors.h"

namespace test {

class TempDir {
public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "replay-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      ADD_FAILURE() << "mkdtemp failed";
    }
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  TempDir(TempDir &&) = delete;
  TempDir &operator=(TempDir &&) = delete;

  std::string operator/(const std::string &name) const {
    return (path_ / name).string();
  }
  std::string write(const std::string &name, const std::string &text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return *this / name;
  }
  std::string write(const std::string &name,
                    const std::vector<uint8_t> &bytes) const {
    std::ofstream(path_ / name, std::ios::binary)
        << std::string(bytes.begin(), bytes.end());
    return *this / name;
  }
  // Names of the files in the folder.
  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

private:
  std::filesystem::path path_;
};

// The message of the InputError that `read()` throws, or "accepted" when it
// throws none.
template <typename Read> std::string error_of(Read read) {
  try {
    read();
  } catch (const common::InputError &error) {
    return error.what();
  }
  return "accepted";
}

inline std::string read_text(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ToolRun {
  int exit_code;
  std::string out;
  std::string err;
};

// Runs a shell command with its standard output and error caught in files
// of `dir` (which the command's own redirections override).
inline ToolRun run_shell(const TempDir &dir, const std::string &command) {
  const std::string out = dir / "stdout";
  const std::string err = dir / "stderr";
  const std::string line = "{ " + command + "\n} >" + out + " 2>" + err;
  // The tools are run as a user runs them, through the shell.
  const int status = std::system(line.c_str()); // NOLINT(cert-env33-c)
  ToolRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_text(out),
            read_text(err)};
  std::error_code ignored;
  std::filesystem::remove(out, ignored);
  std::filesystem::remove(err, ignored);
  return r;
}

// MIT-format annotation bytes: each annotation is a 16-bit little-endian
// word, code in the upper 6 bits, time since the previous one in the lower
// 10.
class Annotations {
public:
  Annotations &add(unsigned code, unsigned field) {
    word(code << 10U | field);
    return *this;
  }
  Annotations &beat(unsigned after) { return add(1, after); }
  // A SKIP: the long interval follows as two words, the high one first.
  Annotations &skip(uint32_t interval) {
    add(59, 0);
    word(interval >> 16U);
    word(interval & 0xFFFFU);
    return *this;
  }
  Annotations &aux(const std::string &text) {
    add(63, static_cast<unsigned>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    if (text.size() % 2 != 0) {
      bytes_.push_back(0);
    }
    return *this;
  }
  std::vector<uint8_t> end() const {
    std::vector<uint8_t> out = bytes_;
    out.push_back(0);
    out.push_back(0);
    return out;
  }
  std::vector<uint8_t> unterminated() const { return bytes_; }

private:
  void word(unsigned w) {
    bytes_.push_back(static_cast<uint8_t>(w & 0xFFU));
    bytes_.push_back(static_cast<uint8_t>(w >> 8U & 0xFFU));
  }
  std::vector<uint8_t> bytes_;
};

// The folder of real PhysioNet records (PHYSIORATE_PHYSIONET_DIR), when
// the workplace provides it.
inline std::string physionet_dir() {
  const std::filesystem::path dir = PHYSIORATE_PHYSIONET_DIR;
  return std::filesystem::is_directory(dir) ? dir.string() : std::string();
}

// Tests of real records: skipped, and saying why, where the workplace
// provides none; `physionet` is their folder.
class PhysionetRecords : public testing::Test {
protected:
  void SetUp() override {
    if (physionet.empty()) {
      GTEST_SKIP() << "no PhysioNet folder at " << PHYSIORATE_PHYSIONET_DIR
                   << " (set PHYSIORATE_PHYSIONET_DIR at configure: "
                   << "docs/replay.md)";
    }
  }
  // The folder, for the tests of the fixture.
  // NOLINTNEXTLINE(cppcoreguidelines-non-private-member-variables-in-classes)
  const std::string physionet = physionet_dir();
};

} // namespace test

#endif
