// SPDX-License-Identifier: MIT
// A command line as a POSIX shell reads it back, for the record of how an
// output was made (the charts' and the report's provenance).
//
// What it does not do: it runs nothing and parses nothing; it only writes
// words so that a shell would take them as they are.
#ifndef PHYSIORATE_TEXT_SHELL_WORDS_H
#define PHYSIORATE_TEXT_SHELL_WORDS_H

#include <string>
#include <vector>

namespace text {

// The arguments joined with spaces: each word that holds anything but
// [A-Za-z0-9_@%+=:,./-], and the empty word, is put in single quotes.
std::string shell_command(const std::vector<std::string> &words);

} // namespace text

#endif
