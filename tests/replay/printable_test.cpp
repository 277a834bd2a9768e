// SPDX-License-Identifier: MIT
// Quoting input text in messages: nothing a terminal acts on gets through,
// and a long text is cut.
#include "common/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace replay {

using common::printable;

namespace {

struct Quote {
  const char *name;
  std::string_view raw;
  std::size_t limit;
  std::string shown;
};

class Printable : public testing::TestWithParam<Quote> {};

TEST_P(Printable, EscapesAndCuts) {
  EXPECT_EQ(printable(GetParam().raw, GetParam().limit), GetParam().shown);
}

using namespace std::string_view_literals;

INSTANTIATE_TEST_SUITE_P(
    Texts, Printable,
    testing::Values(
        Quote{"PlainTextAsItIs", "0x1FFFF", 40, "0x1FFFF"},
        Quote{"ExactlyTheLimit", "abcd", 4, "abcd"},
        Quote{"CutAtTheLimit", "abcde", 4, "abcd..."},
        Quote{"EmptyWithNoRoom", "", 0, ""},
        Quote{"NothingFitsButTheDots", "a", 0, "..."},
        Quote{"CarriageReturnCannotOverwrite", "12\rfile", 40, "12\\rfile"},
        Quote{"LineEndAndTab", "a\nb\tc", 40, "a\\nb\\tc"},
        Quote{"EscapeSequenceShownNotActedOn", "\x1b[2J\x1b]0;x\x07", 40,
              "\\x1b[2J\\x1b]0;x\\x07"},
        Quote{"NulInside", "a\0b"sv, 40, "a\\x00b"},
        Quote{"DeleteAndHighBytes", "\x7f\x80\xff", 40, "\\x7f\\x80\\xff"},
        Quote{"NonAsciiAsBytes", "\xc3\xa9t\xc3\xa9", 40,
              "\\xc3\\xa9t\\xc3\\xa9"},
        // A literal backslash is doubled, so "\x1b" typed in a file does not
        // read as an escape byte.
        Quote{"BackslashDoubled", "\\x1b", 40, "\\\\x1b"},
        Quote{"NoHalfEscapeAtTheCut", "ab\x1b", 4, "ab..."},
        Quote{"EscapeThatJustFits", "a\x1b", 5, "a\\x1b"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// A megabyte line costs no more than its first few characters.
TEST(Printable, LongLineCutShort) {
  const std::string line(1U << 20U, 'z');
  EXPECT_EQ(printable(line, 8), "zzzzzzzz...");
}

} // namespace
} // namespace replay
