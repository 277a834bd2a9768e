// SPDX-License-Identifier: MIT
// Writing a stream's buffer to its descriptor, whole or with the error.
#include "io/descriptor_stream.h"

#include <unistd.h>

#include <cerrno>
#include <span>

namespace io {

DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) { reset(); }

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type ch) {
  if (!drain()) {
    return traits_type::eof();
  }
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

void DescriptorBuffer::reset() {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// A write may take part of the buffer, or be interrupted before it takes
// any; after a failure everything further is dropped, and the first
// error is kept.
bool DescriptorBuffer::drain() {
  std::span<const char> pending(pbase(), pptr());
  while (error_ == 0 && !pending.empty()) {
    const ssize_t n = ::write(fd_, pending.data(), pending.size());
    if (n > 0) {
      pending = pending.subspan(static_cast<size_t>(n));
    } else if (n == 0) {
      error_ = EIO;
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  reset();
  return error_ == 0;
}

} // namespace io
