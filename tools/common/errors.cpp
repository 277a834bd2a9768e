// SPDX-License-Identifier: MIT
// From a failure to its message and exit status.
#include "common/errors.h"

#include <new>
#include <string>

namespace common {
namespace {

constexpr const char *kName = "physiorate-replay";

int say(std::ostream &err, const std::string &message, int status) {
  err << kName << ": " << message << "\n";
  return status;
}

} // namespace

int report_failure(const std::exception_ptr &error, std::ostream &err) {
  try {
    std::rethrow_exception(error);
  } catch (const UsageError &e) {
    say(err, e.what(), kExitUsage);
    err << "Try '" << kName << " --help' for more information.\n";
    return kExitUsage;
  } catch (const InputError &e) {
    return say(err, e.what(), kExitBadInput);
  } catch (const OutputError &e) {
    return say(err, e.what(), kExitOutput);
  } catch (const LibraryMismatch &e) {
    return say(err, std::string("library mismatch: ") + e.what(),
               kExitMismatch);
  } catch (const std::bad_alloc &) {
    return say(err, "out of memory", kExitFault);
  } catch (const std::exception &e) {
    return say(err, std::string("internal fault: ") + e.what(), kExitFault);
  } catch (...) {
    return say(err, "internal fault", kExitFault);
  }
}

} // namespace common
