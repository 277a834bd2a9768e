// The library against the reference model on a few million calls of
// pseudo-random programs from a fixed seed: the same property that the fuzz
// target checks, on every machine and with every compiler.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/differential.h"

namespace {

// splitmix64: a fixed seed gives the same programs everywhere.
uint64_t next(uint64_t &state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

TEST(Differential, LibraryAgreesWithTheModelOnMillionsOfCalls) {
  constexpr uint64_t kCalls = 30'000'000;
  uint64_t state = 20261222;
  uint64_t calls = 0;
  uint64_t operations = 0;
  int programs = 0;
  while (calls < kCalls) {
    std::vector<uint8_t> program(2048);
    for (uint8_t &byte : program) {
      byte = static_cast<uint8_t>(next(state));
    }
    const model::Outcome outcome =
        model::run_differential(program.data(), program.size());
    ASSERT_TRUE(outcome.agreed) << "program " << programs << ":\n"
                                << outcome.report;
    calls += outcome.calls;
    operations += outcome.operations;
    ++programs;
  }
  EXPECT_GE(calls, kCalls);
  std::printf("%d programs, %llu operations, %llu calls agreed\n", programs,
              static_cast<unsigned long long>(operations),
              static_cast<unsigned long long>(calls));
}

} // namespace
