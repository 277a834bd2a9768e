// SPDX-License-Identifier: MIT
// Repeated seeded runs: the list of seeds, and a figure over the runs as
// its median and its least and most value.
//
// A figure of one run is exact and integral; over the runs its median is
// kept as the sum of the two middle values (an even number of runs has
// no single middle), so that it stays exact too.
//
// What it does not do: it runs nothing; each section runs its own
// stimulus once per seed and hands the figures here.
#ifndef PHYSIORATE_DISCLOSE_RUNS_H
#define PHYSIORATE_DISCLOSE_RUNS_H

#include <cstdint>
#include <string>
#include <vector>

#include "disclose/table.h"

namespace disclose {

// How many seeded runs each randomised figure is taken over.
constexpr int kRuns = 100;

// The seeds of the runs: first, first + 1, ... (modulo 2^64).
std::vector<uint64_t> seed_list(uint64_t first, int runs = kRuns);

struct OverRuns {
  int64_t least = 0;
  int64_t most = 0;
  int64_t twice_median = 0; // the two middle values added up
};

// At least one value.
OverRuns over_runs(std::vector<int64_t> values);

// "median (least–most)" of values that are numerators over `denominator`,
// with `decimals` decimals; a whole-number median halfway between two
// values is given with its half (25.5).
std::string over_runs_text(const OverRuns &runs, int64_t denominator = 1,
                           int decimals = 0);

// A column of figures over runs: NAME_median, NAME_least, NAME_most.
Column over_runs_column(std::string heading, const std::string &csv_name);

// over_runs_text() in the report, the three values in the CSV.
Cell over_runs_cell(const OverRuns &runs, int64_t denominator = 1,
                    int decimals = 0);

} // namespace disclose

#endif
