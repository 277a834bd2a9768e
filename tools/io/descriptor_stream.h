// SPDX-License-Identifier: MIT
// An output stream over a file descriptor that keeps the first write error
// (its errno), so that a full disk or a closed pipe is reported with its
// cause instead of being lost in a stream's state bits or in stdio's
// buffer.  It neither opens nor closes the descriptor.
#ifndef PHYSIORATE_IO_DESCRIPTOR_STREAM_H
#define PHYSIORATE_IO_DESCRIPTOR_STREAM_H

#include <array>
#include <cstddef>
#include <ostream>
#include <streambuf>

namespace io {

class DescriptorBuffer : public std::streambuf {
public:
  explicit DescriptorBuffer(int fd);
  // The errno of the first write that failed, 0 while none has.
  int error() const { return error_; }

protected:
  int_type overflow(int_type ch) override;
  int sync() override;

private:
  void reset();
  bool drain();

  static constexpr std::size_t kBufferSize = std::size_t{1} << 16U;
  int fd_;
  int error_ = 0;
  std::array<char, kBufferSize> buffer_{};
};

class DescriptorStream : public std::ostream {
public:
  explicit DescriptorStream(int fd) : std::ostream(nullptr), buffer_(fd) {
    rdbuf(&buffer_);
  }
  // Flushes, and returns the errno of the first failed write, or 0.
  int finish() {
    flush();
    return buffer_.error();
  }

private:
  DescriptorBuffer buffer_;
};

} // namespace io

#endif
