// SPDX-License-Identifier: MIT
// The bounded line reader.
#include "recordings/line_reader.h"

#include <algorithm>
#include <cstddef>
#include <ios>
#include <span>

#include "common/errors.h"
#include "text/printable.h"

namespace recordings {

using common::InputError;
using text::shown_path;

namespace {

constexpr std::size_t kBlock = 1 << 16;

} // namespace

LineReader::LineReader(std::istream &in, std::string name)
    : in_(in), name_(std::move(name)), buffer_(kBlock + kLongestLine + 1) {}

void LineReader::fail(const std::string &what) const {
  throw InputError(shown_path(name_) + ":" + std::to_string(number_) + ": " +
                   what + ": " + text::quoted(line_));
}

// One line without its LF; the last line may lack one.
bool LineReader::next_raw(std::string_view &line) {
  for (;;) {
    const std::string_view unread = this->unread();
    const std::size_t length = unread.find('\n');
    if (length != std::string_view::npos) {
      line = unread.substr(0, length);
      begin_ += length + 1;
      if (length > kLongestLine) {
        ++number_;
        throw InputError(shown_path(name_) + ":" + std::to_string(number_) +
                         ": line longer than " + std::to_string(kLongestLine) +
                         " bytes");
      }
      return true;
    }
    if (unread.size() > kLongestLine) {
      throw InputError(shown_path(name_) + ":" + std::to_string(number_ + 1) +
                       ": line longer than " + std::to_string(kLongestLine) +
                       " bytes");
    }
    if (!refill()) {
      line = unread;
      begin_ = end_;
      return !unread.empty();
    }
  }
}

// Moves the unread bytes to the front and reads a block after them; false
// when the input has ended and nothing was added.
bool LineReader::refill() {
  if (at_end_) {
    return false;
  }
  // The unread bytes move to the front (the ranges may overlap).
  std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
            buffer_.begin() + static_cast<std::ptrdiff_t>(end_),
            buffer_.begin());
  end_ -= begin_;
  begin_ = 0;
  const std::span<char> space = std::span(buffer_).subspan(end_);
  try {
    in_.read(space.data(), static_cast<std::streamsize>(space.size()));
  } catch (const std::ios_base::failure &) {
    in_.setstate(std::ios::badbit);
  }
  if (in_.bad()) {
    throw InputError(shown_path(name_) + ": read error");
  }
  const auto got = static_cast<std::size_t>(in_.gcount());
  end_ += got;
  at_end_ = in_.eof() || got == 0;
  return got != 0;
}

} // namespace recordings
