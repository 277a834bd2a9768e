// SPDX-License-Identifier: MIT
//
// XML escaping and fixed-point numbers.
#include "chart/text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace chart {
namespace {

// The length of the well-formed UTF-8 sequence of a character XML may
// hold at the start of `s`, or 0.
std::size_t utf8_length(std::string_view s) {
  // Bytes are read unsigned, since char may be signed and the comparisons below would then fail.
  // `s` must not be empty, as its first byte is read at once.
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = byte(0);
  std::size_t length = 0;
  uint32_t code = 0;
  // C0 and C1 could only start overlong forms, and F5 upwards only codes past U+10FFFF, so neither
  // is accepted as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1FU;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0FU;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07U;
  } else {
    return 0;
  }
  if (s.size() < length) {
    return 0;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0U) != 0x80U) {
      return 0;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    code = (code << 6U) | (byte(k) & 0x3FU);
  }
  // Indexed by length, the smallest code that needs that many bytes. E0 80 80 decodes to 0, below
  // 0x800, and is refused.
  constexpr std::array<uint32_t, 5> kSmallest = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < kSmallest[length];
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool unfit = code > 0x10FFFF || code == 0xFFFE || code == 0xFFFF ||
                     (code >= 0x80 && code <= 0x9F);
  return overlong || surrogate || unfit ? 0 : length;
}

void append_hex(std::string &out, uint8_t byte) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4U];
  out += kDigits[byte & 0x0FU];
}

// An ASCII byte, escaped; false when it is not ASCII.
bool append_ascii(std::string &out, char ch) {
  const auto byte = static_cast<uint8_t>(ch);
  switch (ch) {
  case '&':
    out += "&amp;";
    return true;
  case '<':
    out += "&lt;";
    return true;
  case '>':
    out += "&gt;";
    return true;
  case '"':
    out += "&quot;";
    return true;
  case '\'':
    out += "&apos;";
    return true;
  case '\t':
    out += "\\t";
    return true;
  case '\n':
    out += "\\n";
    return true;
  case '\r':
    out += "\\r";
    return true;
  default:
    break;
  }
  if (byte >= 0x80) {
    return false;
  }
  if (byte < 0x20 || byte == 0x7F) {
    append_hex(out, byte);
  } else {
    out += ch;
  }
  return true;
}

} // namespace

std::string xml_text(std::string_view raw, std::size_t limit) {
  std::string out;
  std::size_t characters = 0;
  std::size_t k = 0;
  while (k < raw.size()) {
    // Tested only while input remains, so text of exactly `limit` characters gets no dots: with 3,
    // "abc" stays and "abcd" becomes "abc...". An entity or \xNN counts as one character and is
    // never cut in half.
    if (characters == limit) {
      out += "...";
      break;
    }
    ++characters;
    if (append_ascii(out, raw[k])) {
      ++k;
      continue;
    }
    const std::size_t length = utf8_length(raw.substr(k));
    if (length == 0) {
      append_hex(out, static_cast<uint8_t>(raw[k]));
      // Only the bad byte is skipped, so reading resumes at the very next one: C3 28 gives \xc3
      // and then "(".
      ++k;
    } else {
      out.append(raw.substr(k, length));
      k += length;
    }
  }
  return out;
}

std::size_t shown_length(std::string_view escaped) {
  std::size_t n = 0;
  bool in_entity = false;
  for (const char ch : escaped) {
    const bool continuation = (static_cast<uint8_t>(ch) & 0xC0U) == 0x80U;
    if (!in_entity && !continuation) {
      ++n;
    }
    // The ';' still belongs to the entity and is not counted: "a&amp;b" gives 3. This relies on
    // each '&' having been escaped.
    in_entity = (in_entity || ch == '&') && ch != ';';
  }
  return n;
}

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) {
    return "0";
  }
  std::array<char, 512> buffer{}; // enough for any double in fixed form
  // Rounding first sends halves away from zero: 2.25 to one decimal gives 2.3, where to_chars
  // alone would give 2.2.
  const double rounded = std::round(value * std::pow(10.0, decimals));
  // Adding zero turns a -0 (a small negative rounded to zero) into 0.
  const double shown = rounded / std::pow(10.0, decimals) + 0.0;
  const auto result = std::to_chars(
      buffer.data(), buffer.data() + buffer.size(), rounded == 0 ? 0.0 : shown,
      std::chars_format::fixed, decimals);
  if (result.ec != std::errc{}) {
    return "0";
  }
  return {buffer.data(), result.ptr};
}

} // namespace chart
