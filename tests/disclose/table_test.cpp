// SPDX-License-Identifier: MIT
// The report's table type and its figures over runs: one table written as
// markdown and as CSV, each escaped for its own reader; the median of an
// even and an odd number of runs, kept exact.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "disclose/runs.h"
#include "disclose/table.h"

namespace disclose {
namespace {

Table sample() {
  Table t{{{"Case", "case"}, over_runs_column("Error", "error")}, {}};
  t.add(
      {std::string("a | b, \"c\""), over_runs_cell(over_runs({3, 1, 2, 10}))});
  return t;
}

TEST(Table, WritesOneDefinitionAsMarkdownAndAsCsv) {
  const Table t = sample();
  EXPECT_EQ(t.markdown(), "| Case | Error |\n"
                          "|---|---|\n"
                          "| a \\| b, \"c\" | 2.5 (1–10) |\n");
  EXPECT_EQ(t.csv(), "case,error_median,error_least,error_most\n"
                     "\"a | b, \"\"c\"\"\",2.5,1,10\n");
}

TEST(Table, RefusesARowThatDoesNotFitItsColumns) {
  Table t = sample();
  EXPECT_THROW(t.add({std::string("only one")}), std::logic_error);
  // A figure over runs has three CSV fields; a plain cell has one.
  EXPECT_THROW(t.add({std::string("a"), std::string("b")}), std::logic_error);
  EXPECT_EQ(t.rows.size(), 1U);
}

TEST(OverRuns, MedianLeastAndMost) {
  const OverRuns odd = over_runs({5, 1, 4, 2, 3});
  EXPECT_EQ(odd.least, 1);
  EXPECT_EQ(odd.most, 5);
  EXPECT_EQ(odd.twice_median, 6);
  EXPECT_EQ(over_runs_text(odd), "3 (1–5)");
  // Errors summed over 180 displays, given as means with two decimals.
  EXPECT_EQ(over_runs_text(over_runs({180, 360, 450, 90}), 180, 2),
            "1.50 (0.50–2.50)");
  EXPECT_THROW(over_runs({}), std::logic_error);
  EXPECT_EQ(seed_list(7, 3), (std::vector<uint64_t>{7, 8, 9}));
  EXPECT_EQ(seed_list(UINT64_MAX, 2), (std::vector<uint64_t>{UINT64_MAX, 0}));
}

} // namespace
} // namespace disclose
