// SPDX-License-Identifier: MIT
// One table as markdown and as CSV (table.h).
#include "disclose/table.h"

#include <stdexcept>

#include "text/printable.h"

namespace disclose {
namespace {

// Escapes only the pipe, so "a|b" becomes "a\|b"; every other character, line breaks included,
// passes through unchanged.
std::string markdown_cell(const std::string &text) {
  std::string out;
  for (const char ch : text) {
    out += ch == '|' ? std::string("\\|") : std::string(1, ch);
  }
  return out;
}

// Text with no comma, quote or line break comes back bare; otherwise it is wrapped and its inner
// quotes doubled, so 5" becomes "5""".
std::string csv_cell(const std::string &text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    return text;
  }
  std::string out = "\"";
  for (const char ch : text) {
    out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  }
  return out + "\"";
}

// The template parameter hides the struct Cell here: `cell` is the function applied to each string
// before joining.
template <typename Cell>
std::string joined(const std::vector<std::string> &cells, const char *before,
                   const char *between, const char *after, Cell cell) {
  std::string line = before;
  for (size_t i = 0; i < cells.size(); ++i) {
    line += (i == 0 ? "" : between) + cell(cells[i]);
  }
  return line + after;
}

} // namespace

Cell Cell::users(const std::string &user_text) {
  Cell cell(text::markdown_text(user_text), {user_text});
  // The raw text goes to the CSV field, since csv_cell() does its own quoting later.
  cell.text_is_markdown = true;
  return cell;
}

void Table::add(std::vector<Cell> cells) {
  // The count is compared first because the loop indexes `columns` by cell; columns must therefore
  // be filled before rows are added. A column with three CSV names needs a cell with three fields.
  bool fits = cells.size() == columns.size();
  for (size_t i = 0; fits && i < cells.size(); ++i) {
    fits = cells[i].fields.size() == columns[i].csv_names.size();
  }
  if (!fits) {
    throw std::logic_error("a row that does not fit the columns of its table");
  }
  rows.push_back(std::move(cells));
}

std::string Table::markdown() const {
  std::vector<std::string> headings;
  std::vector<std::string> rule;
  for (const Column &c : columns) {
    headings.push_back(c.heading);
    rule.emplace_back("---");
  }
  const auto plain = [](const std::string &text) { return text; };
  std::string out = joined(headings, "| ", " | ", " |\n", markdown_cell) +
                    joined(rule, "|", "|", "|\n", plain);
  for (const std::vector<Cell> &row : rows) {
    std::vector<std::string> texts;
    for (const Cell &cell : row) {
      // Escaping a user's cell again would turn its "\|" into "\\|", so flagged text is taken as
      // it stands.
      texts.push_back(cell.text_is_markdown ? cell.text
                                            : markdown_cell(cell.text));
    }
    out += joined(texts, "| ", " | ", " |\n", plain);
  }
  return out;
}

std::string Table::csv() const {
  std::vector<std::string> names;
  for (const Column &c : columns) {
    names.insert(names.end(), c.csv_names.begin(), c.csv_names.end());
  }
  std::string out = joined(names, "", ",", "\n", csv_cell);
  for (const std::vector<Cell> &row : rows) {
    std::vector<std::string> fields;
    for (const Cell &cell : row) {
      // Fields are flattened without their column, so they line up with the header only through
      // the per-cell match in add().
      fields.insert(fields.end(), cell.fields.begin(), cell.fields.end());
    }
    out += joined(fields, "", ",", "\n", csv_cell);
  }
  return out;
}

} // namespace disclose
