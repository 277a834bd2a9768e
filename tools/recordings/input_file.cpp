// SPDX-License-Identifier: MIT
// Opening of input files.
#include "recordings/input_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ios>
#include <streambuf>

#include "common/errors.h"
#include "recordings/readers.h"
#include "text/printable.h"

namespace recordings {

using common::InputError;
using text::shown_path;

namespace {

// Standard input read through its descriptor, so that a read error is
// reported as one (std::cin would end the input there as if it were whole).
class StandardInputBuffer : public std::streambuf {
protected:
  int_type underflow() override {
    for (;;) {
      const ssize_t got = ::read(STDIN_FILENO, block_.data(), block_.size());
      if (got > 0) {
        setg(block_.data(), block_.data(), block_.data() + got);
        return traits_type::to_int_type(block_.front());
      }
      if (got == 0) {
        return traits_type::eof();
      }
      if (errno != EINTR) {
        // The stream that reads this buffer turns it into its bad state.
        throw std::ios_base::failure(std::strerror(errno));
      }
    }
  }

private:
  static constexpr std::size_t kBlock = 1 << 16;
  std::array<char, kBlock> block_{};
};

class StandardInput : public std::istream {
public:
  StandardInput() : std::istream(nullptr) { rdbuf(&buffer_); }

private:
  StandardInputBuffer buffer_;
};

constexpr const char *kStandardInputName = "standard input";

} // namespace

void check_standard_input() {
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) != 0) {
    throw InputError(std::string(kStandardInputName) +
                     ": cannot read: " + std::strerror(errno));
  }
  if (S_ISDIR(info.st_mode)) {
    throw InputError(std::string(kStandardInputName) +
                     ": is a directory, not a file");
  }
}

std::string input_name(const std::string &path) {
  return path == kStandardInput ? kStandardInputName : path;
}

std::unique_ptr<std::istream> open_input(const std::string &path) {
  if (path == kStandardInput) {
    check_standard_input();
    return std::make_unique<StandardInput>();
  }
  // A directory opens for reading on some systems and fails only at the
  // first read; it is refused by name before that.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    throw InputError(shown_path(path) + ": is a directory, not a file");
  }
  auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*in) {
    throw InputError(shown_path(path) +
                     ": cannot open: " + std::strerror(errno));
  }
  return in;
}

std::vector<uint8_t> read_bytes(const std::string &path, std::size_t limit) {
  constexpr std::size_t kBlock = 1 << 16;
  const std::unique_ptr<std::istream> in = open_input(path);
  std::vector<uint8_t> bytes;
  // Block by block, so that memory follows the file, not the limit.
  while (bytes.size() <= limit && !in->eof()) {
    const std::size_t had = bytes.size();
    bytes.resize(had + kBlock);
    try {
      // istream reads chars; the bytes are the same storage.
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
      in->read(reinterpret_cast<char *>(&bytes[had]), kBlock);
    } catch (const std::ios_base::failure &) {
      in->setstate(std::ios::badbit);
    }
    if (in->bad()) {
      throw InputError(shown_path(input_name(path)) + ": read error");
    }
    bytes.resize(had + static_cast<std::size_t>(in->gcount()));
  }
  if (bytes.size() > limit) {
    throw InputError(shown_path(input_name(path)) + ": larger than " +
                     std::to_string(limit) + " bytes");
  }
  bytes.shrink_to_fit();
  return bytes;
}

} // namespace recordings
