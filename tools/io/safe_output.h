// SPDX-License-Identifier: MIT
// Safe output: what a run writes, written so that a failed or interrupted
// run leaves every target as it was and nothing is ever written over an
// input.  Two forms share one set of promises: output files, and a staged
// directory of new files.
//
// Output files: each target is one of three kinds:
// - "-": standard output, written directly;
// - an existing pipe, character device or process substitution (/dev/fd/N):
//   written through directly, never replaced;
// - anything else is a regular file (a symlink is followed to its final
//   target, and the link itself is kept): written to a new temporary file
//   beside the target (mkstemp, so neither a name such as FILE.partial nor
//   a concurrent run's temporary file is ever touched), which takes the
//   target's mode (or a new file's, under the umask) and is renamed over
//   the target only at commit(), once every output has been written whole.
//   A temporary file is removed when the run fails, and also when SIGINT,
//   SIGTERM, SIGHUP or SIGPIPE ends it (the signal then still ends it).
//
// Targets are checked before anything is read or written: an empty name,
// and a target that is the same file as an input or as another target
// (same device and inode, or the same resolved path for a file not yet
// there) are refused.
//
// A staged directory: the target must not be there or be an empty
// directory.  The files go into a new directory beside it (mkdtemp), each
// created new (never through a link), with a new file's mode under the
// umask, written whole and synced; the directory gets a new directory's
// mode under the umask, is synced, and is renamed onto the target only at
// commit() (the rename refuses if something was put into the target
// meanwhile), and the parent is synced after.  On failure, and when one of
// the signals above ends the run, the staged files and directory are
// removed.
//
// What it does not do: it cannot make several renames one atomic step (a
// rename that fails after an earlier one succeeded leaves that earlier
// target new), and replacing a file gives it a new inode, so other hard
// links to it keep the old contents.
#ifndef PHYSIORATE_IO_SAFE_OUTPUT_H
#define PHYSIORATE_IO_SAFE_OUTPUT_H

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace io {

struct OutputTarget {
  std::string option; // the option that named it, for messages
  std::string path;   // as given; "-" is standard output
};

class OutputFiles {
public:
  // Checks every target against `inputs` and the other targets and opens
  // it.  Throws UsageError for a target that is refused, OutputError for one
  // that cannot be opened; either way nothing is left behind.
  OutputFiles(const std::vector<OutputTarget> &targets,
              const std::vector<std::string> &inputs);
  // Removes the temporary files unless commit() succeeded.
  ~OutputFiles();
  OutputFiles(const OutputFiles &) = delete;
  OutputFiles &operator=(const OutputFiles &) = delete;
  OutputFiles(OutputFiles &&) = delete;
  OutputFiles &operator=(OutputFiles &&) = delete;

  // The stream of the target `option` named, or nullptr if none did.
  std::ostream *find(std::string_view option);

  // Whether a target is "-", so that the host keeps standard output for it.
  bool writes_standard_output() const;

  // Flushes every output, and only when all of them are written whole
  // renames the temporary files over their targets.  Throws OutputError
  // naming the target that failed.
  void commit();

  struct Target;

private:
  std::vector<std::unique_ptr<Target>> targets_;
};

class OutputDirectory {
public:
  // Checks the target and creates the staging directory beside it.  Throws
  // UsageError for an empty name, OutputError for a target that is refused
  // or a staging directory that cannot be made.
  explicit OutputDirectory(const std::string &target);
  // Removes the staged files and directory unless commit() succeeded.
  ~OutputDirectory();
  OutputDirectory(const OutputDirectory &) = delete;
  OutputDirectory &operator=(const OutputDirectory &) = delete;
  OutputDirectory(OutputDirectory &&) = delete;
  OutputDirectory &operator=(OutputDirectory &&) = delete;

  // Writes the file `name` (a plain name: no '/', not starting with '.')
  // whole and on disk.  Throws OutputError naming the file.
  void write(const std::string &name, std::string_view content);

  // Puts the directory in the target's place.  Throws OutputError.
  void commit();

  struct Staging;

private:
  std::unique_ptr<Staging> staging_;
};

} // namespace io

#endif
