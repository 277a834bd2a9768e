// SPDX-License-Identifier: MIT
// How often a text holds a piece: what the tests of drawn charts and
// written tables count (elements, labels, rows).
#ifndef PHYSIORATE_TESTS_TEXT_COUNT_H
#define PHYSIORATE_TESTS_TEXT_COUNT_H

#include <cstddef>
#include <string>

namespace physiorate::test {

// Overlapping occurrences count each.
inline std::size_t count(const std::string &text, const std::string &what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

} // namespace physiorate::test

#endif
