// SPDX-License-Identifier: MIT
// A file descriptor that is closed when it goes out of scope, unless it was
// closed (and the close checked) before.
//
// What it does not do: it opens nothing; whoever opens the descriptor
// hands it over.
#ifndef PHYSIORATE_IO_DESCRIPTOR_H
#define PHYSIORATE_IO_DESCRIPTOR_H

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace io {

class Descriptor {
public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  Descriptor(Descriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor &operator=(Descriptor &&other) noexcept {
    if (this != &other) {
      static_cast<void>(close());
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Descriptor() { static_cast<void>(close()); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

  // Closes it now: 0, or the errno of a close that failed (an interrupted
  // close has closed the descriptor all the same on Linux).
  int close() {
    if (fd_ < 0) {
      return 0;
    }
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) {
      return errno;
    }
    return 0;
  }

private:
  int fd_ = -1;
};

} // namespace io

#endif
