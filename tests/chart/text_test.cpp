// SPDX-License-Identifier: MIT
//
// Text into XML, and numbers written alike everywhere.
#include "chart/text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace chart {
namespace {

struct EscapeCase {
  std::string raw;
  std::string escaped;
};

// GoogleTest finds this overload by its name and uses it to describe a parameter. It prints the
// escaped form, so the raw control bytes of a case stay out of that description.
void PrintTo(const EscapeCase &c, std::ostream *out) { *out << c.escaped; }

class XmlText : public testing::TestWithParam<EscapeCase> {};

TEST_P(XmlText, Escapes) {
  EXPECT_EQ(xml_text(GetParam().raw), GetParam().escaped);
}

// Valid UTF-8 passes unchanged, while a malformed or disallowed sequence comes out byte by byte as
// literal \xNN text. The NUL case needs its explicit length of 3, since a string built from the
// bare literal would end at "a". After a sequence cut short, the next character is still treated
// on its own: '<' becomes &lt;.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlText,
    testing::Values(
        EscapeCase{"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&apos;"},
        EscapeCase{"\x1b[2J\x07", "\\x1b[2J\\x07"},
        EscapeCase{"a\rb\n\tc\x7f", "a\\rb\\n\\tc\\x7f"},
        EscapeCase{std::string("a\0b", 3), "a\\x00b"},
        EscapeCase{"M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80",
                   "M\xc3\xbcller \xe2\x82\xac \xf0\x9f\x98\x80"},
        EscapeCase{"\xff\xfe", "\\xff\\xfe"},
        EscapeCase{"\xc0\xaf", "\\xc0\\xaf"},                   // overlong '/'
        EscapeCase{"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},          // overlong '/'
        EscapeCase{"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate
        EscapeCase{"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // > U+10FFFF
        EscapeCase{"\xe2\x82", "\\xe2\\x82"},                   // cut short
        EscapeCase{"\xe2\x82<", "\\xe2\\x82&lt;"},
        EscapeCase{"\xc2\x85", "\\xc2\\x85"},            // C1 control
        EscapeCase{"\xef\xbf\xbe", "\\xef\\xbf\\xbe"})); // U+FFFE

// The dots come on top of the limit, so a cut text is longer than the limit itself; a text of
// exactly the limit gets none.
TEST(XmlText, CutsAfterTheLimit) {
  EXPECT_EQ(xml_text("abcdef", 3), "abc...");
  EXPECT_EQ(xml_text("abc", 3), "abc");
  // The limit counts characters, not bytes, and never splits one.
  EXPECT_EQ(xml_text("\xc3\xbc\xc3\xbc\xc3\xbc", 2), "\xc3\xbc\xc3\xbc...");
}

// An entity such as &lt; counts as one character and so does a multi-byte one, whereas an escaped
// control byte counts as the four characters it is written with.
TEST(XmlText, ShownLengthCountsWhatABrowserShows) {
  EXPECT_EQ(shown_length(xml_text("a<b>&\"'c")), 8U);
  EXPECT_EQ(shown_length(xml_text("M\xc3\xbcller \xf0\x9f\x98\x80")), 8U);
  EXPECT_EQ(shown_length(xml_text("\x1b")), 4U); // shown as \x1b
}

TEST(Fixed, RoundsWithoutLocaleOrNegativeZero) {
  EXPECT_EQ(fixed(1234.5678, 2), "1234.57");
  EXPECT_EQ(fixed(-0.04, 1), "0.0");
  EXPECT_EQ(fixed(-0.06, 1), "-0.1");
  EXPECT_EQ(fixed(12, 0), "12");
  EXPECT_EQ(fixed(0.3, 1), "0.3");
}

} // namespace
} // namespace chart
