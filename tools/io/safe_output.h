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
//   target, and the link itself is kept): written to a new unnamed file
//   (O_TMPFILE) in the target's directory, which takes the target's mode
//   (or a new file's, under the umask) and is put in the target's place
//   only at commit(), once every output has been written whole and synced.
//   Where no target was, linkat(2) gives it the target's name in one step;
//   over an existing target, which linkat never replaces, it is linked to a
//   new name of its own beside the target (".NAME.XXXXXX", one that nothing
//   had) and renamed over the target at once.
//
// Targets are checked before anything is read or written: an empty name,
// and a target that is the same file as an input or as another target
// (same device and inode, or the same resolved path for a file not yet
// there) are refused.
//
// A staged directory: the target must not be there or be an empty
// directory.  Each file is an unnamed file in the target's parent, created
// new with a new file's mode under the umask, written whole and synced.
// Only at commit() is the staging directory made beside the target
// (mkdtemp, ".NAME.XXXXXX"), the files linked into it, the directory given
// a new directory's mode under the umask, synced and renamed onto the
// target (the rename refuses if something was put into the target
// meanwhile); the parent is synced after.
//
// What a kill leaves: until commit() an output has no name at all, so a
// run ended in any way, SIGKILL, a crash or a power loss included, leaves
// every target as it was and nothing beside it.  SIGINT, SIGTERM, SIGHUP
// and SIGPIPE are held back during commit(), so that they end the run only
// once it is done.  What nothing can hold back (SIGKILL, a crash, a power
// loss) can still strike inside commit() itself, and then leaves a whole,
// synced new file under its ".NAME.XXXXXX" name (between the link and the
// rename of a target that existed), or the staged directory with some of
// its files (between its mkdtemp and its rename, a few system calls and a
// sync of the directory); a power loss may also keep such a name if the
// file system had not written the rename yet.  The targets themselves are
// old or whole even then.  Nothing ever removes such a leftover later: it
// may be another run's.
//
// Where the file system makes no unnamed files (O_TMPFILE refused with
// EOPNOTSUPP, EISDIR or EINVAL; or no /proc to link them through), named
// temporaries take their place from the start, as the fallback: a new file
// beside the target (mkstemp, so neither a name such as FILE.partial nor a
// concurrent run's temporary file is ever touched), and the staging
// directory from the constructor on.  A failed run removes them, and so
// does SIGINT, SIGTERM, SIGHUP or SIGPIPE (the signal then still ends the
// run); SIGKILL, a crash or a power loss while the run writes leaves them.
//
// What it does not do: it cannot make several renames one atomic step (a
// rename that fails after an earlier one succeeded leaves that earlier
// target new), and replacing a file gives it a new inode, so other hard
// links to it keep the old contents.  It never removes a file the run did
// not make, stale temporaries of earlier runs included.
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
