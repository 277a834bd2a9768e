// SPDX-License-Identifier: MIT
// Lines of a text input, read from a stream in blocks, each cut at a fixed
// length: a file without line ends (a device that never ends, a binary file
// given by mistake) is refused at its first over-long line instead of
// growing memory without bound.
//
// Blank lines and lines whose first non-blank character is '#' are skipped;
// the others come back trimmed of spaces, tabs and a CR before the LF.
// What it does not do: it parses nothing inside a line.
#ifndef PHYSIORATE_RECORDINGS_LINE_READER_H
#define PHYSIORATE_RECORDINGS_LINE_READER_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace recordings {

class LineReader {
public:
  // The longest line accepted, its end excluded: far beyond any value the
  // readers parse, short enough to quote.
  static constexpr std::size_t kLongestLine = 4096;

  // `name` is the file's name for messages.
  LineReader(std::istream &in, std::string name);

  // The next line that is not blank or a comment; false at the end.  The
  // view lasts until the next call.  Throws InputError on an over-long line
  // or a read error.  Inline: it runs once a sample on a status file.
  bool next(std::string_view &line) {
    std::string_view raw;
    while (take_line(raw)) {
      ++number_;
      line_ = trimmed(raw);
      if (!line_.empty() && line_.front() != '#') {
        line = line_;
        return true;
      }
    }
    return false;
  }

  // The number of the line last returned, from 1.
  uint64_t number() const { return number_; }
  const std::string &name() const { return name_; }

  // "name:line: what: 'text'" for the line last returned.
  [[noreturn]] void fail(const std::string &what) const;

private:
  static bool blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r'; }

  static std::string_view trimmed(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && blank(text[first])) {
      ++first;
    }
    while (last > first && blank(text[last - 1])) {
      --last;
    }
    return text.substr(first, last - first);
  }

  // A line already whole in the buffer, found by a plain loop (most lines
  // are a few bytes); anything else goes the slow way.
  bool take_line(std::string_view &line) {
    const std::string_view unread = this->unread();
    const std::size_t window =
        unread.size() < kLongestLine ? unread.size() : kLongestLine;
    for (std::size_t length = 0; length < window; ++length) {
      if (unread[length] == '\n') {
        line = unread.substr(0, length);
        begin_ += length + 1;
        return true;
      }
    }
    return next_raw(line);
  }

  std::string_view unread() const {
    return std::string_view(buffer_.data(), end_).substr(begin_);
  }

  bool next_raw(std::string_view &line);
  bool refill();

  std::istream &in_;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0; // the unread bytes are buffer_[begin_, end_)
  std::size_t end_ = 0;
  bool at_end_ = false;
  uint64_t number_ = 0;
  std::string_view line_;
};

} // namespace recordings

#endif
