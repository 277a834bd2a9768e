// SPDX-License-Identifier: MIT
// physiorate-disclose: the disclosure of the library's behaviour as a rate
// meter, generated from the built library.
#include <exception>
#include <iostream>
#include <iterator>
#include <span>

#include "common/errors.h"
#include "disclose/command_line.h"
#include "disclose/output_directory.h"
#include "physiorate.h"

int main(int argc, char **argv) {
  using namespace disclose;
  try {
    const std::span<char *> given(argv, static_cast<size_t>(argc));
    const Command command = parse_command_line(
        std::vector<std::string>(std::next(given.begin()), given.end()));
    if (command.kind == Command::Kind::help) {
      std::cout << kUsage;
      return 0;
    }
    if (command.kind == Command::Kind::version) {
      std::cout << "physiorate-disclose " << PHYSIORATE_VERSION_STRING << "\n";
      return 0;
    }
    write_directory(command.output_directory, disclosure(command.settings));
    return 0;
  } catch (const UsageError &e) {
    std::cerr << "physiorate-disclose: " << e.what()
              << "\ntry physiorate-disclose --help\n";
    return 1;
  } catch (const common::InputError &e) {
    std::cerr << "physiorate-disclose: " << e.what() << "\n";
    return 1;
  } catch (const OutputError &e) {
    std::cerr << "physiorate-disclose: " << e.what() << "\n";
    return 2;
  } catch (const std::exception &e) {
    std::cerr << "physiorate-disclose: " << e.what() << "\n";
    return 2;
  }
}
