// SPDX-License-Identifier: MIT
// Input text and names made safe to show in a message on a terminal and
// in what the tools write.
#ifndef PHYSIORATE_TEXT_PRINTABLE_H
#define PHYSIORATE_TEXT_PRINTABLE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// `raw` with every byte that a terminal could act on or show ambiguously
// written as an escape: \r, \n, \t, \\ and \xNN for the other control bytes
// and for every byte from 0x7f up (so non-ASCII text shows as its bytes).
// At most `limit` characters of the escaped text are kept, never half an
// escape; when some are dropped, "..." follows.
std::string printable(std::string_view raw, std::size_t limit);

// Input or argument text quoted in a message: escaped, cut short, in
// single quotes.
std::string quoted(std::string_view text);

// A user's file or directory name as every message and output shows it: a
// name may hold any byte but NUL, and none may reach a terminal or a
// report as it stands.
std::string shown_path(std::string_view path);

// Text for markdown that renders as it stands: every ASCII punctuation
// character backslash-escaped, so that no name makes a table cell, a link
// or emphasis of itself.
std::string markdown_text(std::string_view text);

// `text` as one markdown code span, its fence longer than any run of
// backticks inside.
std::string markdown_code(std::string_view text);

} // namespace text

#endif
