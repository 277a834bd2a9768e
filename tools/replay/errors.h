// SPDX-License-Identifier: MIT
// The replay host's failures, one type for each way a run can fail, so that
// main() maps each to its own exit status and nothing else is mistaken for
// one of them (a stray std::logic_error is not a library mismatch, a full
// disk is not bad input).
//
// Every message names its file (and line or byte offset where there is
// one); offending input text goes through printable() first.
#ifndef PHYSIORATE_REPLAY_ERRORS_H
#define PHYSIORATE_REPLAY_ERRORS_H

#include <stdexcept>

namespace replay {

// An input file or value that cannot be replayed.
class InputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A command line that names no valid run: an unknown or incomplete option,
// or outputs that would overwrite an input or each other.  Bad input too,
// so that whoever checks for InputError still sees it.
class UsageError : public InputError {
public:
  using InputError::InputError;
};

// An output that could not be written whole; the message names the target.
class OutputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The library's exported answer and the tool's shadow of it disagree: a
// fault in one of them, never in the input.
class LibraryMismatch : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

} // namespace replay

#endif
