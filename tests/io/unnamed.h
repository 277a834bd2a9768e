// SPDX-License-Identifier: MIT
// Whether a folder's file system makes unnamed files (O_TMPFILE), so that
// a test knows which of the two ways of safe output a run there takes: no
// temporary name at all, or the named temporary beside the target.
#ifndef PHYSIORATE_TESTS_IO_UNNAMED_H
#define PHYSIORATE_TESTS_IO_UNNAMED_H

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace test {

inline bool makes_unnamed_files(const std::string &folder) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    return false;
  }
  ::close(fd);
  return true;
}

} // namespace test

#endif
