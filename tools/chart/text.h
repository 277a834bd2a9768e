// SPDX-License-Identifier: MIT
//
// Text as it goes into the SVG: XML-escaped, with bytes that XML cannot
// hold written out visibly, cut to a length; and numbers written the same
// way on every machine.
#ifndef PHYSIORATE_CHART_TEXT_H
#define PHYSIORATE_CHART_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace chart {

// `raw` escaped for XML text and attribute values: & < > " ' become
// entities; a control byte, DEL, a C1 control, a byte that is not part of
// well-formed UTF-8, and U+FFFE or U+FFFF are written as \xNN (\t, \n, \r
// as such), since XML 1.0 cannot hold them even as references.  Cut after
// `limit` characters of the input with "...".
std::string xml_text(std::string_view raw, std::size_t limit = 200);

// How many characters a browser shows for text escaped by xml_text(): an
// entity is one, a UTF-8 sequence is one.  For estimating text widths.
std::size_t shown_length(std::string_view escaped);

// `value` with `decimals` digits after the point, in the C locale's form,
// never "-0".
std::string fixed(double value, int decimals);

} // namespace chart

#endif
