// SPDX-License-Identifier: MIT
// What every host program's command line shares: reading the arguments
// over the program's table of options, the options every program takes
// (-h, --help, --version), the parsing of a seed, and the --version line
// and the exit statuses of --help.
//
// A long option takes its value as the next argument or after '='
// (--csv=out.csv); an argument that does not start with '-' is an operand.
// Reading stops at -h, --help or --version: the rest is not read.
//
// What it does not do: it knows no program's options or operands; each
// program gives its own table of rules (OptionRule) and says what they
// mean.
#ifndef PHYSIORATE_CLI_OPTIONS_H
#define PHYSIORATE_CLI_OPTIONS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Option {
  std::string_view name; // "--seed"
  bool takes_value;
};

// One argument as read: an option and its value ("" for one that takes
// none), or an operand (option empty).
struct Argument {
  std::string_view option;
  std::string value;
};

struct Arguments {
  enum class Request { run, help, version } request = Request::run;
  std::vector<Argument> items; // in the order given
};

// Throws UsageError for an unknown option, a missing value, a value given
// to an option that takes none, and an empty operand.
Arguments read_arguments(const std::vector<std::string> &args,
                         std::span<const Option> options);

// A program's rule for one of its options: the option, and what its value
// does to the program's reading of its command line, `State`.  Each
// program states its options as a table of these.
template <typename State> struct OptionRule {
  Option option;
  void (*apply)(State &, std::string_view option,
                const std::string &value) = nullptr;
};

// The options of a table of rules, for read_arguments.
template <typename State, std::size_t N>
constexpr std::array<Option, N>
options_of(const std::array<OptionRule<State>, N> &rules) {
  std::array<Option, N> options{};
  for (std::size_t k = 0; k < N; ++k) {
    options.at(k) = rules.at(k).option;
  }
  return options;
}

// Applies the rule of the argument's option to `state`; false for an
// operand, which has none.
template <typename State, std::size_t N>
bool apply_rule(const std::array<OptionRule<State>, N> &rules, State &state,
                const Argument &argument) {
  for (const OptionRule<State> &rule : rules) {
    if (!argument.option.empty() && rule.option.name == argument.option) {
      rule.apply(state, argument.option, argument.value);
      return true;
    }
  }
  return false;
}

// A seed: a whole number from 0 to 2^64 - 1.  Throws UsageError naming
// `option`.
uint64_t parse_seed(std::string_view option, const std::string &text);

// "NAME (physiorate) X.Y.Z" and a line end.
std::string version_line(std::string_view program);

// The lines of --help for -h, --help and --version, aligned at `column`.
std::string help_and_version_lines(std::size_t column);

// The "Exit status:" part of --help: the statuses the program can end
// with, `done` saying what 0 means for it.
std::string exit_status_help(std::string_view done, bool mismatch);

} // namespace cli

#endif
