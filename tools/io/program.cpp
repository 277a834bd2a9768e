// SPDX-License-Identifier: MIT
// Running a host program's body with its arguments, standard output and
// failures handled alike.
#include "io/program.h"

#include <unistd.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <iterator>
#include <span>

#include "common/errors.h"
#include "io/descriptor_stream.h"

namespace io {

int run_program(int argc, char **argv, std::string_view program,
                ProgramBody body) {
  DescriptorStream out(STDOUT_FILENO);
  try {
    // An exec with no arguments at all (argc 0) gives no program name
    // to skip.
    const std::span<char *> given(argv, argc > 0 ? static_cast<size_t>(argc)
                                                 : size_t{0});
    const auto first = given.empty() ? given.end() : std::next(given.begin());
    const int status = body(std::vector<std::string>(first, given.end()), out);
    if (const int error = out.finish(); error != 0) {
      throw common::OutputError(std::string("standard output: cannot write: ") +
                                std::strerror(error));
    }
    return status;
  } catch (...) {
    return common::report_failure(std::current_exception(), std::cerr, program);
  }
}

} // namespace io
