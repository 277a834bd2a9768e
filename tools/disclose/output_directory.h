// SPDX-License-Identifier: MIT
// The output directory is precious: the report goes into a fresh temporary
// directory beside it, which is renamed onto the target only when every
// file is complete.  A target that exists must be an empty directory (the
// rename replaces it atomically, and refuses if something was put into it
// meanwhile); anything else is refused and left as it is.  On any failure
// the temporary directory and what was written into it are removed.
#ifndef PHYSIORATE_DISCLOSE_OUTPUT_DIRECTORY_H
#define PHYSIORATE_DISCLOSE_OUTPUT_DIRECTORY_H

#include <stdexcept>
#include <string>

#include "disclose/report.h"

namespace disclose {

class OutputError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Throws OutputError, naming the path, when the target cannot take the
// report; `files` names plain files inside the directory.
void write_directory(const std::string &target, const Files &files);

} // namespace disclose

#endif
