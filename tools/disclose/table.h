// SPDX-License-Identifier: MIT
// A table of the report, written from one definition both as a markdown
// table and as a CSV file: each column has a heading for the report and
// names for the CSV header, and each cell a text for the report and its
// fields for the CSV (a figure over runs is "25 (16–58)" in the report
// and its median, least and most value in three CSV fields).
//
// In markdown a '|' in a cell is escaped; in the CSV a cell holding a
// comma, a double quote or a line break is put in double quotes (RFC 4180).
//
// What it does not do: it formats no numbers; the sections do (format.h).
#ifndef PHYSIORATE_DISCLOSE_TABLE_H
#define PHYSIORATE_DISCLOSE_TABLE_H

#include <string>
#include <utility>
#include <vector>

namespace disclose {

struct Column {
  std::string heading;                // in the report
  std::vector<std::string> csv_names; // in the CSV header: one or more

  Column(std::string column_heading, std::string csv_name)
      : heading(std::move(column_heading)), csv_names{std::move(csv_name)} {}
  Column(std::string column_heading, std::vector<std::string> names)
      : heading(std::move(column_heading)), csv_names(std::move(names)) {}
};

// A cell: its text in the report, and its fields in the CSV (one per
// name of its column), by default the text itself.
struct Cell {
  std::string text;
  std::vector<std::string> fields;
  bool text_is_markdown = false; // escaped already: written as it stands

  Cell(std::string cell_text) // NOLINT(google-explicit-constructor)
      : text(cell_text), fields{std::move(cell_text)} {}
  Cell(std::string cell_text, std::vector<std::string> csv_fields)
      : text(std::move(cell_text)), fields(std::move(csv_fields)) {}

  // A user's text: escaped for markdown in the report, as it is in the CSV.
  static Cell users(const std::string &user_text);
};

struct Table {
  std::vector<Column> columns;
  std::vector<std::vector<Cell>> rows;

  // Throws std::logic_error when a row's cells do not match the columns.
  void add(std::vector<Cell> cells);
  std::string markdown() const;
  std::string csv() const;
};

} // namespace disclose

#endif
