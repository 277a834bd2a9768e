// SPDX-License-Identifier: MIT
// Three channels at once: one thread driving the three front ends in turn,
// sample by sample, against three threads each driving one of them, the
// same status words either way (a trigger mark every 400 samples).  Prints
// the wall time of each (the median of the repetitions) and the speed-up;
// channels that shared a cache line would make the threads slower than the
// one thread.  The same with an empty function of the same signature from
// another shared library shows what the machine itself gives three
// threads.  The rates of both ways must agree, or it fails.
//
// What it does not do: it sets no CPU affinity (run it under taskset to
// give it free cores) and checks no speed; timings depend on the machine
// and its load.
//
// Usage: channels_apart [SAMPLES PER CHANNEL [REPETITIONS]]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "empty_calls.h"
#include "physiorate.h"

namespace {

using FrontEnd = int32_t (*)(uint16_t, uint16_t);
using FrontEnds = std::array<FrontEnd, 3>;
constexpr FrontEnds kFrontEnds = {MRI_HR_Cal, MRI_PR_Cal, MRI_RR_Cal};
constexpr FrontEnds kEmpty = {empty_front_end, empty_front_end,
                              empty_front_end};
constexpr uint64_t kMarkEvery = 400;
constexpr uint64_t kDefaultSamples = 200'000'000;
constexpr long kDefaultRepetitions = 3;

// The status words of a stream, one per next(): a mark on every 400th.
// A countdown, so that the loop's own cost per word is the same in one
// thread as in three.
class Stream {
public:
  uint16_t next() {
    if (--left_ == 0) {
      left_ = kMarkEvery;
      return PHYSIORATE_TRIGGER_BIT;
    }
    return 0;
  }

private:
  uint64_t left_ = kMarkEvery;
};

// The sum of every rate returned, so that no call can be left out.
using Sums = std::array<uint64_t, 3>;

void reset_all(const FrontEnds &front_ends) {
  for (const FrontEnd front_end : front_ends) {
    front_end(0, 1);
  }
}

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

double one_thread(const FrontEnds &front_ends, uint64_t samples, Sums &sums) {
  reset_all(front_ends);
  sums = {};
  const auto start = std::chrono::steady_clock::now();
  Stream stream;
  for (uint64_t i = 0; i < samples; ++i) {
    const uint16_t status = stream.next();
    for (size_t c = 0; c < front_ends.size(); ++c) {
      sums.at(c) += static_cast<uint32_t>(front_ends.at(c)(status, 0));
    }
  }
  return seconds_since(start);
}

double three_threads(const FrontEnds &front_ends, uint64_t samples,
                     Sums &sums) {
  reset_all(front_ends);
  sums = {};
  const auto start = std::chrono::steady_clock::now();
  {
    std::vector<std::jthread> threads;
    for (size_t c = 0; c < front_ends.size(); ++c) {
      threads.emplace_back([c, samples, &sums, &front_ends] {
        uint64_t sum = 0;
        const FrontEnd front_end = front_ends.at(c);
        Stream stream;
        for (uint64_t i = 0; i < samples; ++i) {
          sum += static_cast<uint32_t>(front_end(stream.next(), 0));
        }
        sums.at(c) = sum;
      });
    }
  }
  return seconds_since(start);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.at(values.size() / 2);
}

struct Medians {
  double one = 0;
  double three = 0;
};

// One thread and three on `front_ends`, in turn, `repetitions` times: the
// medians of both, or nothing when their rates disagree.
std::optional<Medians> compare(const FrontEnds &front_ends, uint64_t samples,
                               long repetitions) {
  std::vector<double> serial;
  std::vector<double> parallel;
  for (long r = 0; r < repetitions; ++r) {
    Sums serial_sums{};
    Sums parallel_sums{};
    serial.push_back(one_thread(front_ends, samples, serial_sums));
    parallel.push_back(three_threads(front_ends, samples, parallel_sums));
    if (serial_sums != parallel_sums) {
      return std::nullopt;
    }
  }
  return Medians{median(serial), median(parallel)};
}

void print_row(const char *what, const Medians &m) {
  std::cout << what << std::setw(8) << m.one << " s  " << std::setw(11)
            << m.three << " s  " << std::setw(8) << m.one / m.three << "\n";
}

} // namespace

int main(int argc, char **argv) {
  const std::span<char *> args(argv, static_cast<size_t>(argc));
  constexpr int kBase = 10;
  const uint64_t samples = args.size() > 1
                               ? std::strtoull(args[1], nullptr, kBase)
                               : kDefaultSamples;
  const long repetitions = args.size() > 2
                               ? std::strtol(args[2], nullptr, kBase)
                               : kDefaultRepetitions;
  if (samples == 0 || repetitions < 1) {
    std::cerr << "usage: channels_apart [SAMPLES PER CHANNEL [REPETITIONS]]\n";
    return 2;
  }
  const std::optional<Medians> library =
      compare(kFrontEnds, samples, repetitions);
  const std::optional<Medians> empty = compare(kEmpty, samples, repetitions);
  if (!library || !empty) {
    std::cerr << "the three threads' rates differ from the one thread's\n";
    return 1;
  }
  std::cout << samples << " status words per channel, a mark every "
            << kMarkEvery << ", median of " << repetitions << "\n"
            << "                        one thread  three threads  speed-up\n"
            << std::fixed << std::setprecision(2);
  print_row("the library's channels  ", *library);
  print_row("empty functions         ", *empty);
  return 0;
}
