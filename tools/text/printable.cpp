// SPDX-License-Identifier: MIT
// Escaping of input text for messages.
#include "text/printable.h"

namespace text {
namespace {

constexpr std::size_t kShownPath = 256;
constexpr std::size_t kQuoted = 40;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7f;

// A byte as a message shows it: printable ASCII as it is, the rest as an
// escape that names it.
std::string shown_byte(unsigned char byte) {
  switch (byte) {
  case '\r':
    return "\\r";
  case '\n':
    return "\\n";
  case '\t':
    return "\\t";
  case '\\':
    return "\\\\";
  default:
    break;
  }
  if (byte >= kFirstPrintable && byte < kDelete) {
    return {static_cast<char>(byte)};
  }
  constexpr std::string_view kDigits = "0123456789abcdef";
  return {'\\', 'x', kDigits[byte >> 4U], kDigits[byte & 0xfU]};
}

} // namespace

std::string printable(std::string_view raw, std::size_t limit) {
  std::string out;
  for (const char ch : raw) {
    const std::string piece = shown_byte(static_cast<unsigned char>(ch));
    if (out.size() + piece.size() > limit) {
      return out + "...";
    }
    out += piece;
  }
  return out;
}

std::string quoted(std::string_view text) {
  std::string out = "'";
  out += printable(text, kQuoted);
  out += '\'';
  return out;
}

std::string shown_path(std::string_view path) {
  return printable(path, kShownPath);
}

std::string markdown_text(std::string_view text) {
  constexpr std::string_view kPunctuation =
      "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  std::string out;
  for (const char ch : text) {
    if (kPunctuation.find(ch) != std::string_view::npos) {
      out += '\\';
    }
    out += ch;
  }
  return out;
}

std::string markdown_code(std::string_view text) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (const char ch : text) {
    run = ch == '`' ? run + 1 : 0;
    longest = run > longest ? run : longest;
  }
  const std::string fence(longest + 1, '`');
  // A space inside the fence keeps a backtick at either end apart from it.
  const bool padded = text.starts_with('`') || text.ends_with('`');
  const std::string pad = padded ? " " : "";
  return fence + pad + std::string(text) + pad + fence;
}

} // namespace text
