// SPDX-License-Identifier: MIT
// From a failure to its message and exit status.
#include "common/errors.h"

#include <new>
#include <string>

namespace common {

// Rethrows the captured failure so that the catch clauses can sort it by type, then writes one
// message and returns the matching status. Derived types must stay ahead of their bases:
// UsageError is also an InputError, and std::exception would take all the named types. `error`
// must hold an exception.
int report_failure(const std::exception_ptr &error, std::ostream &err,
                   std::string_view program) {
  const auto say = [&err, program](const std::string &message, int status) {
    err << program << ": " << message << "\n";
    return status;
  };
  try {
    std::rethrow_exception(error);
  } catch (const UsageError &e) {
    // The status say() returns is dropped here because the --help hint still has to follow the
    // message.
    say(e.what(), kExitUsage);
    err << "Try '" << program << " --help' for more information.\n";
    return kExitUsage;
  } catch (const InputError &e) {
    return say(e.what(), kExitBadInput);
  } catch (const OutputError &e) {
    return say(e.what(), kExitOutput);
  } catch (const LibraryMismatch &e) {
    return say(std::string("library mismatch: ") + e.what(), kExitMismatch);
  } catch (const std::bad_alloc &) {
    return say("out of memory", kExitFault);
  } catch (const std::exception &e) {
    return say(std::string("internal fault: ") + e.what(), kExitFault);
  } catch (...) {
    return say("internal fault", kExitFault);
  }
}

} // namespace common
