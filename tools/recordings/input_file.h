// SPDX-License-Identifier: MIT
// Opening of every input file, in one place: a name that does not open, or
// that names a directory, is refused here with a message naming it, and a
// binary input is read whole only up to a size limit.  "-" is standard
// input.
#ifndef PHYSIORATE_RECORDINGS_INPUT_FILE_H
#define PHYSIORATE_RECORDINGS_INPUT_FILE_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace recordings {

// The name an input goes by in messages (before they escape it): the path,
// or "standard input" for "-".
std::string input_name(const std::string &path);

// The file opened for reading, or standard input for "-"; throws
// InputError.
std::unique_ptr<std::istream> open_input(const std::string &path);

// The whole file, or InputError when it holds more than `limit` bytes (a
// device that never ends included).
std::vector<uint8_t> read_bytes(const std::string &path, std::size_t limit);

} // namespace recordings

#endif
