// SPDX-License-Identifier: MIT
// Cost of the library's calls, each made through the shared library's
// exported functions, side by side with an empty function of the same
// signature in another shared library, and the ratio to it; and the
// throughput of the replay host on a long status-word file.
//
// A trigger sample cannot be timed alone at a realistic interval (the
// count must first reach it), so the beat benchmarks time a whole interval,
// n - 1 plain samples and the trigger that runs the estimator, against the
// same loop of empty calls; count_instructions.sh gives the trigger sample
// alone, exactly.
//
// What it does not do: it checks nothing.  The instruction counts, which
// are exact, come from count_instructions.sh.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "empty_calls.h"
#include "physiorate.h"
#include "recordings/readers.h"
#include "replay/replay.h"

namespace {

constexpr uint16_t kMark = PHYSIORATE_TRIGGER_BIT;

using FrontEnd = int32_t (*)(uint16_t, uint16_t);

void plain_samples(benchmark::State &state, FrontEnd front_end) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(front_end(0, 0));
  }
}

// One interval of `samples` samples ending in a trigger mark.
void beats(benchmark::State &state, FrontEnd front_end, uint32_t samples) {
  front_end(0, 1);
  for (auto _ : state) {
    for (uint32_t i = 1; i < samples; ++i) {
      benchmark::DoNotOptimize(front_end(0, 0));
    }
    benchmark::DoNotOptimize(front_end(kMark, 0));
  }
}

template <typename Rate, typename Interval, typename Reset>
void estimator_calls(benchmark::State &state,
                     Rate (*estimator)(Interval, Reset), Interval interval) {
  estimator(0, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(estimator(interval, 0));
  }
}

BENCHMARK_CAPTURE(plain_samples, empty, empty_front_end);
BENCHMARK_CAPTURE(plain_samples, MRI_HR_Cal, MRI_HR_Cal);
BENCHMARK_CAPTURE(plain_samples, MRI_PR_Cal, MRI_PR_Cal);
BENCHMARK_CAPTURE(plain_samples, MRI_RR_Cal, MRI_RR_Cal);
BENCHMARK_CAPTURE(beats, empty_500, empty_front_end, 500);
BENCHMARK_CAPTURE(beats, MRI_HR_Cal_500, MRI_HR_Cal, 500);
BENCHMARK_CAPTURE(beats, empty_200, empty_front_end, 200);
BENCHMARK_CAPTURE(beats, MRI_PR_Cal_200, MRI_PR_Cal, 200);
BENCHMARK_CAPTURE(beats, empty_300, empty_front_end, 300);
BENCHMARK_CAPTURE(beats, MRI_RR_Cal_300, MRI_RR_Cal, 300);
BENCHMARK_CAPTURE(estimator_calls, empty_beat, empty_beat_estimator,
                  uint16_t{500});
BENCHMARK_CAPTURE(estimator_calls, CalcHR, CalcHR, uint16_t{500});
BENCHMARK_CAPTURE(estimator_calls, CalcPR, CalcPR, uint16_t{200});
BENCHMARK_CAPTURE(estimator_calls, empty_breath, empty_breath_estimator,
                  uint16_t{300});
BENCHMARK_CAPTURE(estimator_calls, CalcRR, CalcRR, uint16_t{300});

// The replay host on a status-word file: half an hour of HR at 500/s.
void replay_status_file(benchmark::State &state) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "physiorate-bench-hr.txt";
  constexpr uint64_t kSamples = 30ULL * 60 * 500;
  {
    std::ofstream out(path);
    for (uint64_t i = 0; i < kSamples; ++i) {
      out << (i % 500 == 499 ? "0x8000\n" : "0\n");
    }
  }
  for (auto _ : state) {
    replay::Session session;
    session[replay::Channel::HR] =
        recordings::read_status_words(path.string(), replay::Channel::HR);
    benchmark::DoNotOptimize(replay::run(session, 10).rows.size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSamples));
  std::filesystem::remove(path);
}
BENCHMARK(replay_status_file)->Unit(benchmark::kMillisecond);

// Keeps the median (or, without repetitions, the only) time per run.
class Collector : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      const bool median =
          run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || run.run_type == Run::RT_Iteration) {
        nanoseconds[run.run_name.str()] =
            run.GetAdjustedRealTime() /
            benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        if (run.counters.contains("items_per_second")) {
          per_second[run.run_name.str()] = run.counters.at("items_per_second");
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
  std::map<std::string, double> per_second;
};

void print_table(const Collector &c) {
  auto ns = [&](const std::string &name) {
    const auto it = c.nanoseconds.find(name);
    return it == c.nanoseconds.end() ? 0.0 : it->second;
  };
  std::cout << std::fixed;
  auto row = [](const char *what, double time, double baseline) {
    std::cout << "| " << std::left << std::setw(46) << what << " | "
              << std::right << std::setw(6) << std::setprecision(2)
              << (baseline > 0 ? time / baseline : 0.0) << " |\n";
  };
  std::cout << "\n| call, through the exported function            | ratio  |\n"
               "|------------------------------------------------|--------|\n";
  const double empty = ns("plain_samples/empty");
  row("plain sample, MRI_HR_Cal", ns("plain_samples/MRI_HR_Cal"), empty);
  row("plain sample, MRI_PR_Cal", ns("plain_samples/MRI_PR_Cal"), empty);
  row("plain sample, MRI_RR_Cal", ns("plain_samples/MRI_RR_Cal"), empty);
  row("interval of 500 samples with its trigger, HR",
      ns("beats/MRI_HR_Cal_500"), ns("beats/empty_500"));
  row("interval of 200 samples with its trigger, PR",
      ns("beats/MRI_PR_Cal_200"), ns("beats/empty_200"));
  row("interval of 300 samples with its trigger, RR",
      ns("beats/MRI_RR_Cal_300"), ns("beats/empty_300"));
  row("CalcHR, steady 500", ns("estimator_calls/CalcHR"),
      ns("estimator_calls/empty_beat"));
  row("CalcPR, steady 200", ns("estimator_calls/CalcPR"),
      ns("estimator_calls/empty_beat"));
  row("CalcRR, steady 300", ns("estimator_calls/CalcRR"),
      ns("estimator_calls/empty_breath"));
  const auto replay = c.per_second.find("replay_status_file");
  if (replay != c.per_second.end()) {
    std::cout << "\nphysiorate-replay on a status-word file: "
              << std::setprecision(1) << replay->second / 1e6
              << " million samples per second\n";
  }
  for (const char *channel : {"HR", "PR", "RR"}) {
    const double ratio =
        ns(std::string("plain_samples/MRI_") + channel + "_Cal") / empty;
    std::cout << "goal, a plain sample within 1.3 times an empty call, "
              << channel << ": " << (ratio <= 1.3 ? "met" : "NOT met") << " ("
              << std::setprecision(2) << ratio << ")\n";
  }
}

} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  print_table(collector);
  benchmark::Shutdown();
  return 0;
}
