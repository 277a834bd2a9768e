// SPDX-License-Identifier: MIT
// Quoting input text and names in messages and outputs: nothing a
// terminal acts on gets through, a long text is cut, and a name in
// markdown renders as the messages show it.
#include "text/printable.h"
#include "text/shell_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace text {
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

struct Markdown {
  const char *name;
  std::string text;
  std::string markdown;
};

class MarkdownText : public testing::TestWithParam<Markdown> {};

TEST_P(MarkdownText, EveryPunctuationEscaped) {
  EXPECT_EQ(markdown_text(GetParam().text), GetParam().markdown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, MarkdownText,
    testing::Values(Markdown{"Plain", "record100", "record100"},
                    Markdown{"TableAndEmphasis", "a|b*c_d", "a\\|b\\*c\\_d"},
                    Markdown{"LinkAndHtml", "[x](y)<b>",
                             "\\[x\\]\\(y\\)\\<b\\>"},
                    // The escape of a shown name stays visible.
                    Markdown{"ShownEscape", "e\\x1b", "e\\\\x1b"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

class MarkdownCode : public testing::TestWithParam<Markdown> {};

TEST_P(MarkdownCode, FenceOutlastsEveryBacktickRun) {
  EXPECT_EQ(markdown_code(GetParam().text), GetParam().markdown);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MarkdownCode,
    testing::Values(Markdown{"Plain", "physiorate-disclose OUTDIR",
                             "`physiorate-disclose OUTDIR`"},
                    Markdown{"Backticks", "a ``b` c", "```a ``b` c```"},
                    Markdown{"BacktickAtAnEnd", "`x", "`` `x ``"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

TEST(ShownPath, EscapedAndCutAtItsLength) {
  const std::string shown = shown_path(std::string(300, 'a') + "\n");
  EXPECT_EQ(shown, std::string(256, 'a') + "...");
  EXPECT_EQ(shown_path("dir/\x1b.atr"), "dir/\\x1b.atr");
}

} // namespace
} // namespace text

TEST(ShellCommand, QuotesWhatAShellWouldRead) {
  EXPECT_EQ(text::shell_command(
                {"tool", "--csv", "out/x.csv", "", "a b", "$(rm)", "it's"}),
            "tool --csv out/x.csv '' 'a b' '$(rm)' 'it'\\''s'");
}
