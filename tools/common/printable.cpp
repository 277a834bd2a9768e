// SPDX-License-Identifier: MIT
// Escaping of input text for messages.
#include "common/printable.h"

namespace common {
namespace {

// Escapes input one byte at a time and joins the pieces until the next one would pass the limit.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7f;

std::string escaped(unsigned char byte) {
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
  // The high four bits pick the first digit, the low four the second: byte 27 becomes \x1b.
  return {'\\', 'x', kDigits[byte >> 4U], kDigits[byte & 0xfU]};
}

} // namespace

std::string printable(std::string_view raw, std::size_t limit) {
  std::string out;
  for (const char ch : raw) {
    const std::string piece = escaped(static_cast<unsigned char>(ch));
    // With limit 4, "abc" and a newline would need 5 characters, so the result is "abc...", its
    // dots beyond the limit.
    if (out.size() + piece.size() > limit) {
      return out + "...";
    }
    out += piece;
  }
  return out;
}

} // namespace common
