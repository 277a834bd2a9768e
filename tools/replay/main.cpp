// physiorate-replay: replays a recorded or simulated monitoring session
// through the rate library, sample by sample, as a monitoring host drives
// it, and shows what the host would display.
//
// It prints a summary table, and writes on request a per-second CSV and an
// SVG trend chart.  It reads every input before it writes anything, and
// writes its files whole or not at all.
//
// What it does not do: it detects no beats or breaths in a signal (its
// inputs are marks already detected), and it changes nothing in the
// library's behaviour: marking a rate stale is this host's own rule.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "options.h"
#include "outputs.h"
#include "replay.h"

namespace {

constexpr int kBadInput = 1;
constexpr int kMismatch = 3;

int replay_main(const std::vector<std::string> &args) {
  const replay::Options options = replay::parse_options(args);
  if (options.help) {
    std::cout << replay::kUsage;
    return 0;
  }
  const replay::Session session = replay::load_session(options);
  const replay::Replay result = replay::run(session, options.stale_after);
  std::vector<replay::Output> outputs;
  if (!options.csv_path.empty()) {
    outputs.push_back({options.csv_path, replay::csv(result)});
  }
  if (!options.svg_path.empty()) {
    outputs.push_back(
        {options.svg_path, replay::svg(result, replay::chart_info(args))});
  }
  replay::write_all(outputs);
  replay::print_table(std::cout, session, result);
  for (const replay::Output &output : outputs) {
    std::cout << "wrote " << output.path << "\n";
  }
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  try {
    return replay_main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const replay::InputError &error) {
    std::cerr << "physiorate-replay: " << error.what() << "\n";
    return kBadInput;
  } catch (const replay::LibraryMismatch &error) {
    std::cerr << "physiorate-replay: internal mismatch: " << error.what()
              << "\n";
    return kMismatch;
  } catch (const std::exception &error) {
    std::cerr << "physiorate-replay: " << error.what() << "\n";
    return kBadInput;
  }
}
