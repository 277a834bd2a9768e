// SPDX-License-Identifier: MIT
// Input text made safe to quote in a message on a terminal.
#ifndef PHYSIORATE_COMMON_PRINTABLE_H
#define PHYSIORATE_COMMON_PRINTABLE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// `raw` with every byte that a terminal could act on or show ambiguously
// written as an escape: \r, \n, \t, \\ and \xNN for the other control bytes
// and for every byte from 0x7f up (so non-ASCII text shows as its bytes).
// At most `limit` characters of the escaped text are kept, never half an
// escape; when some are dropped, "..." follows.
std::string printable(std::string_view raw, std::size_t limit);

} // namespace common

#endif
