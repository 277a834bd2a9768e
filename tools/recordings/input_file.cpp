// SPDX-License-Identifier: MIT
// Opening of input files.
#include "recordings/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ios>

#include "common/errors.h"
#include "common/printable.h"

namespace recordings {

using common::InputError;
using common::shown_path;

std::unique_ptr<std::istream> open_input(const std::string &path) {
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
      throw InputError(shown_path(path) + ": read error");
    }
    bytes.resize(had + static_cast<std::size_t>(in->gcount()));
  }
  if (bytes.size() > limit) {
    throw InputError(shown_path(path) + ": larger than " +
                     std::to_string(limit) + " bytes");
  }
  bytes.shrink_to_fit();
  return bytes;
}

} // namespace recordings
