// SPDX-License-Identifier: MIT
// physiorate-replay: replays a recorded or simulated monitoring session
// through the rate library, sample by sample, as a monitoring host drives
// it, and shows what the host would display.
//
// It prints a summary table, and writes on request a per-second CSV and an
// SVG trend chart.  Its outputs are checked and opened before any input is
// read, and files are renamed into place only once everything is written
// (see io/safe_output.h).  Each way a run can fail has its own exit
// status (common/errors.h), listed by --help.
//
// What it does not do: it detects no beats or breaths in a signal (its
// inputs are marks already detected), and it changes nothing in the
// library's behaviour: marking a rate stale is this host's own rule.
#include <unistd.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "common/errors.h"
#include "io/program.h"
#include "io/safe_output.h"
#include "replay/options.h"
#include "replay/outputs.h"
#include "replay/replay.h"
#include "text/printable.h"

namespace {

void write_outputs(io::OutputFiles &files, const replay::Replay &result,
                   const std::vector<std::string> &args) {
  if (std::ostream *out = files.find("--csv")) {
    *out << replay::csv(result);
  }
  if (std::ostream *out = files.find("--svg")) {
    *out << replay::svg(result, replay::chart_info(args));
  }
}

int replay_main(const std::vector<std::string> &args, std::ostream &out) {
  const replay::Options options = replay::parse_options(args);
  if (options.help || options.version) {
    out << (options.help ? replay::usage() : replay::version_line());
    return common::kExitDone;
  }
  const std::vector<io::OutputTarget> targets = replay::output_targets(options);
  io::OutputFiles files(targets, replay::input_paths(options));
  const replay::Session session = replay::load_session(options);
  // The event log is written as the replay runs.
  const replay::Replay result =
      replay::run(session, options.stale_after, files.find("--events"));
  for (const std::string &warning : result.warnings) {
    std::cerr << replay::kProgram << ": warning: " << warning << "\n";
  }
  write_outputs(files, result, args);
  files.commit();
  // Standard output holds an output file's contents alone.
  std::ostream &report = files.writes_standard_output() ? std::cerr : out;
  replay::print_table(report, session, result);
  for (const io::OutputTarget &target : targets) {
    if (target.path != "-") {
      report << "wrote " << text::shown_path(target.path) << "\n";
    }
  }
  return common::kExitDone;
}

} // namespace

int main(int argc, char **argv) {
  return io::run_program(argc, argv, replay::kProgram, replay_main);
}
