// SPDX-License-Identifier: MIT
// The host programs' failures, one type for each way a run can fail, so that
// main() maps each to its own exit status and nothing else is mistaken for
// one of them (a stray std::logic_error is not a library mismatch, a full
// disk is not bad input).
//
// Every message names its file (and line or byte offset where there is
// one); offending input text goes through printable() first.
#ifndef PHYSIORATE_COMMON_ERRORS_H
#define PHYSIORATE_COMMON_ERRORS_H

#include <exception>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace common {

// The exit status of each way a run ends, the same for every program;
// --help lists them.
enum ExitStatus : int {
  kExitDone = 0,
  kExitBadInput = 1, // InputError
  kExitUsage = 2,    // UsageError
  kExitMismatch = 3, // LibraryMismatch
  kExitOutput = 4,   // OutputError
  kExitFault = 5,    // anything else: out of memory, an internal error
};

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

// Writes the message for the failure `error` to `err`, after the name of
// `program`, and returns its exit status; a usage error is followed by a
// pointer to --help.
int report_failure(const std::exception_ptr &error, std::ostream &err,
                   std::string_view program);

} // namespace common

#endif
