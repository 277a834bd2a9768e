// SPDX-License-Identifier: MIT
// The bounded line reader.
#include "line_reader.h"

#include <cstring>
#include <ios>

#include "errors.h"
#include "printable.h"

namespace replay {
namespace {

// Bytes asked of the stream beyond the longest line; refill() relies on this much room always
// being free.
constexpr std::size_t kBlock = 1 << 16;
constexpr std::size_t kQuotedLength = 40;

} // namespace

std::string quoted_input(std::string_view text) {
  return "'" + printable(text, kQuotedLength) + "'";
}

// Besides a block, the buffer has room for a line of kLongestLine bytes and its LF. next_raw()
// calls refill() with at most kLongestLine bytes unread, so the read has space for at least kBlock
// + 1 bytes and a count of 0 cannot mean a full buffer.
LineReader::LineReader(std::istream &in, std::string name)
    : in_(in), name_(std::move(name)), buffer_(kBlock + kLongestLine + 1) {}

void LineReader::fail(const std::string &what) const {
  throw InputError(name_ + ":" + std::to_string(number_) + ": " + what + ": " +
                   quoted_input(line_));
}

// One line without its LF; the last line may lack one.
bool LineReader::next_raw(std::string_view &line) {
  // Each pass returns, throws or reads more and searches again. The view handed out points into
  // buffer_, so it holds only until a later refill moves the bytes.
  for (;;) {
    const char *start = buffer_.data() + begin_;
    const std::size_t unread = end_ - begin_;
    const void *lf = std::memchr(start, '\n', unread);
    if (lf != nullptr) {
      const auto length =
          static_cast<std::size_t>(static_cast<const char *>(lf) - start);
      line = std::string_view(start, length);
      begin_ += length + 1;
      if (length > kLongestLine) {
        ++number_;
        throw InputError(name_ + ":" + std::to_string(number_) +
                         ": line longer than " + std::to_string(kLongestLine) +
                         " bytes");
      }
      return true;
    }
    // No LF in more than kLongestLine bytes: the line is too long however it ends, so reading
    // stops here instead of outgrowing the buffer.
    if (unread > kLongestLine) {
      throw InputError(name_ + ":" + std::to_string(number_ + 1) +
                       ": line longer than " + std::to_string(kLongestLine) +
                       " bytes");
    }
    if (!refill()) {
      // What is left is a last line without LF. With nothing left the result is false, so a file
      // ending in LF yields no extra empty line.
      line = std::string_view(start, unread);
      begin_ = end_;
      return unread != 0;
    }
  }
}

// Moves the unread bytes to the front and reads a block after them; false
// when the input has ended and nothing was added.
bool LineReader::refill() {
  if (at_end_) {
    return false;
  }
  std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  try {
    in_.read(buffer_.data() + end_,
             static_cast<std::streamsize>(buffer_.size() - end_));
  } catch (const std::ios_base::failure &) {
    in_.setstate(std::ios::badbit);
  }
  if (in_.bad()) {
    throw InputError(name_ + ": read error");
  }
  const auto got = static_cast<std::size_t>(in_.gcount());
  end_ += got;
  // A short final read sets eof yet brings bytes, so true is still returned for them and the next
  // call stops at at_end_.
  at_end_ = in_.eof() || got == 0;
  return got != 0;
}

} // namespace replay
