// SPDX-License-Identifier: MIT
// The frame of every host program's main(): the arguments after the
// program's name, standard output through a stream that keeps its write
// error (flushed and checked before the exit, so that a full disk or a
// closed pipe is reported and never exits 0), and every failure turned
// into its message and exit status (common/errors.h).
//
// What it does not do: it reads no option; the program's body does.
#ifndef PHYSIORATE_IO_PROGRAM_H
#define PHYSIORATE_IO_PROGRAM_H

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace io {

// The body gets the arguments and standard output, and returns the exit
// status of a run that did not throw.
using ProgramBody = int (*)(const std::vector<std::string> &args,
                            std::ostream &out);

int run_program(int argc, char **argv, std::string_view program,
                ProgramBody body);

} // namespace io

#endif
