// SPDX-License-Identifier: MIT
// A command line as a shell reads it back (shell_words.h).
#include "text/shell_words.h"

#include <algorithm>
#include <string_view>

namespace text {

namespace {

bool needs_no_quotes(std::string_view word) {
  constexpr std::string_view kSafe = "_@%+=:,./-";
  return !word.empty() && std::ranges::all_of(word, [&](char ch) {
    const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                       (ch >= '0' && ch <= '9');
    return alnum || kSafe.find(ch) != std::string_view::npos;
  });
}

// In single quotes nothing is special but the quote itself, which is
// closed, escaped and reopened.
std::string single_quoted(std::string_view word) {
  std::string out = "'";
  for (const char ch : word) {
    out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  }
  return out + "'";
}

} // namespace

std::string shell_command(const std::vector<std::string> &words) {
  std::string out;
  for (const std::string &word : words) {
    if (!out.empty()) {
      out += ' ';
    }
    out += needs_no_quotes(word) ? word : single_quoted(word);
  }
  return out;
}

} // namespace text
