// SPDX-License-Identifier: MIT
// physiorate-disclose: the disclosure of the library's behaviour as a rate
// meter, generated from the built library.
//
// The report is made whole in memory, then written into a staged directory
// that takes the output directory's place only once every file is on disk
// (io/safe_output.h).  Each way a run can fail has its own exit status
// (common/errors.h), listed by --help.
//
// What it does not do: it changes nothing in the library and reads nothing
// of it but what its exported functions answer and its constants.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "common/errors.h"
#include "disclose/command_line.h"
#include "io/program.h"
#include "io/safe_output.h"
#include "recordings/readers.h"
#include "text/printable.h"

namespace {

int disclose_main(const std::vector<std::string> &args, std::ostream &out) {
  using namespace disclose;
  const Command command = parse_command_line(args);
  if (command.kind == Command::Kind::help) {
    out << usage();
    return common::kExitDone;
  }
  if (command.kind == Command::Kind::version) {
    out << cli::version_line(kProgram);
    return common::kExitDone;
  }
  // Checked before the report is made, so that a refused target or an
  // unreadable recording costs nothing: a recording is read again, whole,
  // when its section is made.
  io::OutputDirectory output(command.output_directory);
  for (const Recording &recording : command.settings.recordings) {
    (void)recordings::read_wfdb_annotations(recording.path, recording.channel,
                                            std::nullopt, "");
  }
  for (const auto &[name, content] : disclosure(command.settings)) {
    output.write(name, content);
  }
  output.commit();
  out << "wrote " << text::shown_path(command.output_directory) << "\n";
  return common::kExitDone;
}

} // namespace

int main(int argc, char **argv) {
  return io::run_program(argc, argv, disclose::kProgram, disclose_main);
}
