// SPDX-License-Identifier: MIT
// Seeds and figures over runs (runs.h).
#include "disclose/runs.h"

#include <algorithm>
#include <stdexcept>

#include "disclose/format.h"

namespace disclose {

// Supplies the seeds for repeated runs and condenses their integer figures into a least, a most
// and a doubled median. Values stay integral until the text is made, where the denominator is
// doubled to undo the doubled median.
std::vector<uint64_t> seed_list(uint64_t first, int runs) {
  std::vector<uint64_t> seeds;
  for (int i = 0; i < runs; ++i) {
    seeds.push_back(first + static_cast<uint64_t>(i));
  }
  return seeds;
}

OverRuns over_runs(std::vector<int64_t> values) {
  if (values.empty()) {
    throw std::logic_error("a figure over no runs");
  }
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // With an even count the two indices differ: 10, 25, 26, 40 gives 25 + 26 = 51. With an odd
  // count both name the middle value, which is added twice.
  return {values.front(), values.back(), values[(n - 1) / 2] + values[n / 2]};
}

namespace {

std::string median_text(const OverRuns &runs, int64_t denominator,
                        int decimals) {
  // A whole-number figure whose median falls between two values, 25.5,
  // keeps its half.
  const bool half =
      denominator == 1 && decimals == 0 && runs.twice_median % 2 != 0;
  // A doubled median of 51 is written as 51 over 2 with one decimal, 25.5.
  return decimal(runs.twice_median, 2 * denominator, decimals + (half ? 1 : 0));
}

} // namespace

std::string over_runs_text(const OverRuns &runs, int64_t denominator,
                           int decimals) {
  return median_text(runs, denominator, decimals) + " (" +
         decimal(runs.least, denominator, decimals) + "–" +
         decimal(runs.most, denominator, decimals) + ")";
}

Column over_runs_column(std::string heading, const std::string &csv_name) {
  return {std::move(heading),
          {csv_name + "_median", csv_name + "_least", csv_name + "_most"}};
}

// The fields must keep the order of the names in over_runs_column, since Table::add checks only
// their number.
Cell over_runs_cell(const OverRuns &runs, int64_t denominator, int decimals) {
  return {over_runs_text(runs, denominator, decimals),
          {median_text(runs, denominator, decimals),
           decimal(runs.least, denominator, decimals),
           decimal(runs.most, denominator, decimals)}};
}

} // namespace disclose
