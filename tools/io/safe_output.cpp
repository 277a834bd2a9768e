// SPDX-License-Identifier: MIT
// Checking, opening, writing and committing output files and staged
// directories.
#include "io/safe_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "common/errors.h"
#include "io/descriptor.h"
#include "io/descriptor_stream.h"
#include "text/printable.h"

namespace io {

using common::OutputError;
using common::UsageError;
using text::shown_path;

namespace {

OutputError cannot_write(const std::string &name, int error) {
  return OutputError(shown_path(name) +
                     ": cannot write: " + std::strerror(error));
}

std::string shown(const OutputTarget &target) {
  return target.path == "-" ? "standard output" : target.path;
}

// The descriptor a path names by itself: /dev/stdin, /dev/stdout and
// /dev/stderr are 0, 1 and 2, /dev/fd/N and /proc/self/fd/N are N.
std::optional<int> descriptor_in_name(const std::string &path) {
  constexpr std::array<std::string_view, 3> kStandard = {
      "/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (size_t fd = 0; fd < kStandard.size(); ++fd) {
    if (path == kStandard[fd]) {
      return static_cast<int>(fd);
    }
  }
  for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.starts_with(prefix)) {
      const std::string_view digits =
          std::string_view(path).substr(prefix.size());
      int fd = 0;
      const char *end = std::to_address(digits.end());
      const auto r = std::from_chars(digits.data(), end, fd);
      if (r.ec == std::errc() && r.ptr == end && !digits.empty()) {
        return fd;
      }
    }
  }
  return std::nullopt;
}

// The descriptor a path stands for: "-" (for an output), a descriptor's
// name, or a symlink that leads to one.  Such a path is written through
// its descriptor, never opened anew or replaced, so that it shares the
// caller's file position and a link such as /dev/stdout stays a link.
std::optional<int> descriptor_named(const std::string &path, bool dash) {
  if (dash && path == "-") {
    return 1;
  }
  constexpr int kMostLinks = 40;
  std::filesystem::path at = path;
  for (int link = 0; link < kMostLinks; ++link) {
    if (const std::optional<int> fd = descriptor_in_name(at.string())) {
      return fd;
    }
    std::error_code error;
    if (!std::filesystem::is_symlink(at, error)) {
      return std::nullopt;
    }
    const std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) {
      return std::nullopt;
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return std::nullopt;
}

// What a path refers to, for telling whether two paths are one file.
struct FileId {
  std::optional<int> descriptor;
  bool exists = false;
  bool device = false; // a terminal or /dev/null may be named twice
  dev_t dev = 0;
  ino_t ino = 0;
  std::string resolved; // symlinks and "." resolved, for a file not there
};

// The path with every symlink and "." or ".." resolved, also for a file
// that is not there yet (empty if it cannot be resolved).
std::filesystem::path resolved(const std::string &path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) {
    return {};
  }
  std::filesystem::path result =
      std::filesystem::weakly_canonical(absolute, error);
  return error ? std::filesystem::path() : result;
}

void take_status(FileId &id, const struct stat &st) {
  id.exists = true;
  id.device = S_ISCHR(st.st_mode);
  id.dev = st.st_dev;
  id.ino = st.st_ino;
}

FileId identify(const std::string &path, bool dash) {
  FileId id;
  id.descriptor = descriptor_named(path, dash);
  struct stat st = {};
  if (id.descriptor) {
    if (::fstat(*id.descriptor, &st) == 0) {
      take_status(id, st);
    }
    return id;
  }
  id.resolved = resolved(path).string();
  if (::stat(path.c_str(), &st) == 0) {
    take_status(id, st);
  }
  return id;
}

bool same_file(const FileId &a, const FileId &b) {
  if (a.descriptor && b.descriptor && *a.descriptor == *b.descriptor) {
    return true;
  }
  if (a.device || b.device) {
    return false;
  }
  if (a.exists && b.exists) {
    return a.dev == b.dev && a.ino == b.ino;
  }
  return !a.exists && !b.exists && !a.resolved.empty() &&
         a.resolved == b.resolved;
}

enum class Kind { descriptor, through, replaced };

// How a target is written, decided before anything is created.
Kind kind_of(const OutputTarget &target) {
  if (descriptor_named(target.path, true)) {
    return Kind::descriptor;
  }
  struct stat st = {};
  if (::stat(target.path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      throw cannot_write(target.path, EISDIR);
    }
    return S_ISREG(st.st_mode) ? Kind::replaced : Kind::through;
  }
  const int error = errno;
  if (error != ENOENT) {
    throw cannot_write(target.path, error);
  }
  // Replacing a dangling symlink would destroy the link, and following it
  // would create a file wherever it points.
  if (::lstat(target.path.c_str(), &st) == 0) {
    throw OutputError(shown_path(target.path) +
                      ": cannot write: a symlink to a file that is not there");
  }
  return Kind::replaced;
}

void refuse_same_files(const std::vector<OutputTarget> &targets,
                       const std::vector<std::string> &inputs) {
  std::vector<FileId> input_ids;
  for (const std::string &input : inputs) {
    input_ids.push_back(identify(input, false));
  }
  std::vector<FileId> ids;
  for (const OutputTarget &target : targets) {
    const std::string named = target.option + " " + shown_path(target.path);
    if (target.path.empty()) {
      throw UsageError(target.option +
                       ": needs a file name ('-' for standard output)");
    }
    const FileId id = identify(target.path, true);
    for (size_t k = 0; k < inputs.size(); ++k) {
      if (same_file(id, input_ids[k])) {
        throw UsageError(named + ": the same file as the input " +
                         shown_path(inputs[k]));
      }
    }
    for (size_t k = 0; k < ids.size(); ++k) {
      if (same_file(id, ids[k])) {
        throw UsageError(named + ": the same file as " + targets[k].option +
                         " " + shown_path(targets[k].path));
      }
    }
    ids.push_back(id);
  }
}

mode_t new_file_mode() {
  constexpr mode_t kReadWrite = 0666;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kReadWrite & ~mask;
}

// The signals that end a run and that the run catches.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP,
                                               SIGPIPE};

// The temporary files and directories a signal must not leave behind
// (Ctrl-C during a long run), in fixed storage, so that the handler does
// only what is safe in a signal handler: unlink(2) and rmdir(2), files
// first, and dying of the signal as it would have.
constexpr size_t kMostPending = 64;
constexpr size_t kLongestPending = 4096;
struct Pending {
  std::array<char, kLongestPending> path{};
  bool directory = false;
  std::atomic<bool> live{false};
};
std::array<Pending, kMostPending> pending_files;

extern "C" void remove_pending_and_die(int signal) {
  for (const bool directories : {false, true}) {
    for (Pending &file : pending_files) {
      if (file.live.load() && file.directory == directories) {
        static_cast<void>(directories ? ::rmdir(file.path.data())
                                      : ::unlink(file.path.data()));
      }
    }
  }
  // Nothing is left to do if either fails; the process ends either way.
  static_cast<void>(::signal(signal, SIG_DFL));
  static_cast<void>(::raise(signal));
}

// Once per process; a signal the caller ignores (nohup) stays ignored.
void catch_ending_signals() {
  static const bool caught = [] {
    for (const int signal : kEndingSignals) {
      // sa_handler is a member of a union in <signal.h>.
      struct sigaction now = {};
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
      const bool ignored =
          ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
      if (!ignored) {
        struct sigaction handler = {};
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
        handler.sa_handler = remove_pending_and_die;
        ::sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
      }
    }
    return true;
  }();
  static_cast<void>(caught);
}

// The slot that holds `path` until it is released, or nullptr when there
// is no room: the file is then only removed at a normal end.
Pending *hold_pending(const std::string &path, bool directory = false) {
  catch_ending_signals();
  if (path.size() >= kLongestPending) {
    return nullptr;
  }
  for (Pending &file : pending_files) {
    if (!file.live.load()) {
      std::copy(path.begin(), path.end(), file.path.begin());
      file.path.at(path.size()) = '\0';
      file.directory = directory;
      file.live.store(true);
      return &file;
    }
  }
  return nullptr;
}

void release_pending(Pending *file) {
  if (file != nullptr) {
    file->live.store(false);
  }
}

// The ending signals held back over a step that gives an output its name:
// one that arrives meanwhile ends the run as soon as the step is done, so
// that its handler never finds a name half given.
class EndingSignalsHeld {
public:
  EndingSignalsHeld() {
    sigset_t held;
    ::sigemptyset(&held);
    for (const int signal : kEndingSignals) {
      ::sigaddset(&held, signal);
    }
    ::pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld &) = delete;
  EndingSignalsHeld &operator=(const EndingSignalsHeld &) = delete;
  EndingSignalsHeld(EndingSignalsHeld &&) = delete;
  EndingSignalsHeld &operator=(EndingSignalsHeld &&) = delete;

private:
  sigset_t before_{};
};

// The name of a temporary for `path`: ".NAME.XXXXXX" beside it, the X's
// for mkstemp, mkdtemp or random_name to replace.
std::string temporary_pattern(const std::filesystem::path &path) {
  std::string name = ".";
  name += path.filename().string();
  name += ".XXXXXX";
  return (path.parent_path() / name).string();
}

// The pattern's X's replaced by letters and digits, as mkstemp does.
std::string random_name(std::string pattern) {
  constexpr std::string_view kLetters =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr size_t kRandom = 6;
  std::array<unsigned char, kRandom> bytes{};
  if (::getrandom(bytes.data(), bytes.size(), GRND_NONBLOCK) !=
      static_cast<ssize_t>(bytes.size())) {
    // Only a name that nobody has is taken (linkat refuses the others), so
    // the clock does where the kernel has no randomness to give.
    auto ticks = static_cast<uint64_t>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (unsigned char &byte : bytes) {
      byte = static_cast<unsigned char>(ticks & 0xFFU);
      ticks >>= 8U;
    }
  }
  for (size_t k = 0; k < kRandom; ++k) {
    pattern.at(pattern.size() - kRandom + k) =
        kLetters.at(bytes.at(k) % kLetters.size());
  }
  return pattern;
}

// An unnamed file (O_TMPFILE) is in no directory until linkat(2) gives it
// a name, so a run that ends before that, by a kill or a crash too, leaves
// nothing.  It is linked through its name under /proc (AT_EMPTY_PATH would
// need a privilege).
std::string self_path(int fd) {
  std::string path = "/proc/self/fd/";
  path += std::to_string(fd);
  return path;
}

// Refusals that mean "no unnamed file here", where a named temporary file
// is made instead: a file system or kernel without O_TMPFILE, or no /proc.
bool unnamed_refused(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// An unnamed file in `dir`, or an invalid descriptor with errno set.
Descriptor open_unnamed(const std::filesystem::path &dir, mode_t mode) {
  constexpr int kFlags = O_TMPFILE | O_WRONLY | O_CLOEXEC;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
  Descriptor fd(::open(dir.c_str(), kFlags, mode));
  if (fd.valid() && ::access(self_path(fd.get()).c_str(), F_OK) != 0) {
    errno = EOPNOTSUPP; // no /proc: it could never be linked
    return {};
  }
  return fd;
}

// Gives the unnamed file `fd` the name `path`: 0, or the errno (EEXIST
// where the name is taken: linkat never replaces a file).
int link_unnamed(int fd, const std::filesystem::path &path) {
  const int linked = ::linkat(AT_FDCWD, self_path(fd).c_str(), AT_FDCWD,
                              path.c_str(), AT_SYMLINK_FOLLOW);
  return linked == 0 ? 0 : errno;
}

// Links the unnamed file `fd` under a name beside `target` that nothing
// had, and returns it.  Throws OutputError naming `shown`.
std::string link_beside(int fd, const std::filesystem::path &target,
                        const std::string &shown) {
  constexpr int kAttempts = 100;
  const std::string pattern = temporary_pattern(target);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const std::string name = random_name(pattern);
    const int error = link_unnamed(fd, name);
    if (error == 0) {
      return name;
    }
    if (error != EEXIST) {
      throw cannot_write(shown, error);
    }
  }
  throw cannot_write(shown, EEXIST);
}

// open(2) and fcntl(2) are declared variadic; every call here passes only
// the fixed arguments its flags need.
Descriptor open_directory(const std::string &dir) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
  return Descriptor(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void sync_directory(const std::filesystem::path &dir) {
  // Best effort: the rename itself has been made; some file systems
  // cannot sync a directory.
  const Descriptor fd = open_directory(dir.string());
  if (fd.valid()) {
    static_cast<void>(::fsync(fd.get()));
  }
}

// Everything written to `fd` through `stream` and, with `sync`, on disk.
void flush_file(DescriptorStream &stream, const Descriptor &fd,
                const std::string &name, bool sync) {
  if (const int error = stream.finish(); error != 0) {
    throw cannot_write(name, error);
  }
  if (sync && ::fsync(fd.get()) != 0 && errno != EINVAL) {
    throw cannot_write(name, errno);
  }
}

void close_file(Descriptor &fd, const std::string &name) {
  if (const int error = fd.close(); error != 0) {
    throw cannot_write(name, error);
  }
}

// A directory stream, closed when it goes out of scope.
struct CloseDirectory {
  void operator()(DIR *dir) const { ::closedir(dir); }
};
using DirectoryStream = std::unique_ptr<DIR, CloseDirectory>;

bool is_empty_directory(const std::string &path) {
  const DirectoryStream dir(::opendir(path.c_str()));
  if (!dir) {
    throw OutputError(shown_path(path) +
                      ": cannot read the directory: " + std::strerror(errno));
  }
  errno = 0;
  while (const dirent *entry = ::readdir(dir.get())) {
    const std::string_view name = static_cast<const char *>(entry->d_name);
    if (name != "." && name != "..") {
      return false;
    }
  }
  if (errno != 0) {
    throw OutputError(shown_path(path) +
                      ": cannot read the directory: " + std::strerror(errno));
  }
  return true;
}

// A staged directory's target must not be there, or be an empty directory
// (a symlink to one is refused: the rename would replace the link).
void check_directory_target(const std::string &target) {
  struct stat st = {};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) {
      return;
    }
    throw OutputError(shown_path(target) +
                      ": cannot look at it: " + std::strerror(errno));
  }
  if (!S_ISDIR(st.st_mode)) {
    throw OutputError(shown_path(target) +
                      ": exists and is not a directory; not touched");
  }
  if (!is_empty_directory(target)) {
    throw OutputError(shown_path(target) +
                      ": directory is not empty; not touched (give a new "
                      "or an empty directory)");
  }
}

std::filesystem::path parent_of(const std::string &target) {
  std::filesystem::path path = std::filesystem::path(target).lexically_normal();
  if (!path.has_filename()) {
    path = path.parent_path();
  }
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

} // namespace

struct OutputFiles::Target {
  OutputTarget named;
  Kind kind = Kind::replaced;
  Descriptor fd;
  std::filesystem::path final_path; // replaced: the resolved target
  bool unnamed = false;             // replaced: an unnamed file
  std::string temporary;            // replaced: a name of ours until renamed
  Pending *pending = nullptr;       // its entry for the signal handler
  bool renamed = false;
  std::optional<DescriptorStream> stream;

  Target(const OutputTarget &target, Kind how) : named(target), kind(how) {}
  Target(const Target &) = delete;
  Target &operator=(const Target &) = delete;
  Target(Target &&) = delete;
  Target &operator=(Target &&) = delete;
  ~Target() {
    stream.reset();
    static_cast<void>(fd.close());
    if (!temporary.empty() && !renamed) {
      ::unlink(temporary.c_str());
    }
    release_pending(pending);
  }

  void open() {
    switch (kind) {
    case Kind::descriptor: {
      // Looked up again: a symlink on the way may have changed since.
      const std::optional<int> source = descriptor_named(named.path, true);
      if (!source) {
        throw OutputError(shown_path(named.path) +
                          ": cannot write: changed during the run");
      }
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
      fd = Descriptor(::fcntl(*source, F_DUPFD_CLOEXEC, 0));
      break;
    }
    case Kind::through: {
      constexpr int kFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
      fd = Descriptor(::open(named.path.c_str(), kFlags));
      break;
    }
    case Kind::replaced:
      create_temporary();
      break;
    }
    if (!fd.valid()) {
      throw cannot_write(shown(named), errno);
    }
    stream.emplace(fd.get());
  }

  // An unnamed file in the final target's directory, or where the file
  // system has none, a new named one beside the target; either with the
  // mode the target has (or a new file would get).
  void create_temporary() {
    final_path = resolved(named.path);
    if (final_path.empty() || !final_path.has_filename()) {
      throw cannot_write(named.path, EISDIR);
    }
    constexpr mode_t kOwnerOnly = 0600;
    fd = open_unnamed(final_path.parent_path(), kOwnerOnly);
    unnamed = fd.valid();
    if (!unnamed) {
      if (!unnamed_refused(errno)) {
        return;
      }
      std::string pattern = temporary_pattern(final_path);
      fd = Descriptor(::mkostemp(pattern.data(), O_CLOEXEC));
      if (!fd.valid()) {
        return;
      }
      temporary = pattern;
      pending = hold_pending(temporary);
    }
    struct stat st = {};
    mode_t mode = new_file_mode();
    if (::stat(final_path.c_str(), &st) == 0) {
      mode = st.st_mode & 07777U;
      // Only root may give a file away; anyone else's replaced file is
      // theirs already.
      static_cast<void>(::fchown(fd.get(), st.st_uid, st.st_gid));
    }
    if (::fchmod(fd.get(), mode) != 0) {
      throw cannot_write(named.path, errno);
    }
  }

  // Everything written and, for a replaced file, on disk; an unnamed file
  // stays open, or it would be gone.
  void finish() {
    flush_file(*stream, fd, shown(named), kind == Kind::replaced);
    if (!unnamed) {
      close_file(fd, shown(named));
    }
  }

  // The target must still be a regular file or not there: a symlink or
  // directory put in its place since the check is not replaced.
  void check_final() const {
    struct stat st = {};
    if (::lstat(final_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      throw OutputError(shown_path(named.path) +
                        ": cannot write: changed to a non-regular file during "
                        "the run");
    }
  }

  // Puts the file in the target's place, with the ending signals held.  An
  // unnamed file takes the target's name at once where there is none;
  // over an existing target it needs a name of its own first, since only
  // rename(2) replaces a file whole in one step.
  void place() {
    if (unnamed) {
      const int error = link_unnamed(fd.get(), final_path);
      if (error == EEXIST) {
        temporary = link_beside(fd.get(), final_path, named.path);
        pending = hold_pending(temporary);
      } else if (error != 0) {
        throw cannot_write(named.path, error);
      }
      // Its contents are on disk (finish), so what close could still
      // report is nothing about them.
      static_cast<void>(fd.close());
    }
    if (!temporary.empty() &&
        ::rename(temporary.c_str(), final_path.c_str()) != 0) {
      throw cannot_write(named.path, errno);
    }
    renamed = true;
    release_pending(pending);
    sync_directory(final_path.parent_path());
  }
};

OutputFiles::OutputFiles(const std::vector<OutputTarget> &targets,
                         const std::vector<std::string> &inputs) {
  refuse_same_files(targets, inputs);
  for (const OutputTarget &target : targets) {
    targets_.push_back(std::make_unique<Target>(target, kind_of(target)));
  }
  for (const std::unique_ptr<Target> &target : targets_) {
    target->open();
  }
}

OutputFiles::~OutputFiles() = default;

std::ostream *OutputFiles::find(std::string_view option) {
  for (const std::unique_ptr<Target> &target : targets_) {
    if (target->named.option == option) {
      return &*target->stream;
    }
  }
  return nullptr;
}

bool OutputFiles::writes_standard_output() const {
  for (const std::unique_ptr<Target> &target : targets_) {
    if (descriptor_named(target->named.path, true) == 1) {
      return true;
    }
  }
  return false;
}

void OutputFiles::commit() {
  for (const std::unique_ptr<Target> &target : targets_) {
    target->finish();
  }
  for (const std::unique_ptr<Target> &target : targets_) {
    if (target->kind == Kind::replaced) {
      target->check_final();
    }
  }
  const EndingSignalsHeld held;
  for (const std::unique_ptr<Target> &target : targets_) {
    if (target->kind == Kind::replaced) {
      target->place();
    }
  }
}

struct OutputDirectory::Staging {
  std::string target;
  std::string pattern;  // of the staged directory beside the target
  bool unnamed = false; // files unnamed until commit, the directory too
  std::vector<std::pair<std::string, Descriptor>> written; // unnamed
  std::string path; // the staged directory, once made
  Pending *pending = nullptr;
  std::vector<std::pair<std::string, Pending *>> files;
  bool renamed = false;

  Staging(const Staging &) = delete;
  Staging &operator=(const Staging &) = delete;
  Staging(Staging &&) = delete;
  Staging &operator=(Staging &&) = delete;

  // Where the file system makes unnamed files, the staged directory is
  // made only at commit(); elsewhere now.
  explicit Staging(std::string named) : target(std::move(named)) {
    std::filesystem::path name = std::filesystem::path(target);
    if (!name.has_filename()) {
      name = name.parent_path();
    }
    pattern = temporary_pattern(parent_of(target) / name.filename());
    constexpr mode_t kOwnerOnly = 0600;
    unnamed = open_unnamed(parent_of(target), kOwnerOnly).valid();
    if (!unnamed) {
      make_directory();
    }
  }

  ~Staging() {
    if (!renamed && !path.empty()) {
      for (const auto &[file, held] : files) {
        ::unlink(file.c_str());
      }
      ::rmdir(path.c_str());
    }
    release_all();
  }

  void make_directory() {
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw OutputError(
          shown_path(pattern) +
          ": cannot create a temporary directory: " + std::strerror(errno));
    }
    path = pattern;
    pending = hold_pending(path, true);
  }

  void release_all() {
    for (const auto &[file, held] : files) {
      release_pending(held);
    }
    release_pending(pending);
  }

  void write(const std::string &name, std::string_view content) {
    if (name.empty() || name.find('/') != std::string::npos ||
        name.front() == '.') {
      throw OutputError(shown_path(target) + ": refusing the file name '" +
                        shown_path(name) + "'");
    }
    const std::string shown_file = target + "/" + name;
    // A new file's mode under the umask; never through a link.
    constexpr mode_t kReadWrite = 0666;
    Descriptor fd;
    if (unnamed) {
      for (const auto &[other, descriptor] : written) {
        if (other == name) {
          throw cannot_write(shown_file, EEXIST);
        }
      }
      fd = open_unnamed(parent_of(target), kReadWrite);
    } else {
      const std::string file = path + "/" + name;
      constexpr int kFlags =
          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
      fd = Descriptor(::open(file.c_str(), kFlags, kReadWrite));
      if (fd.valid()) {
        files.emplace_back(file, hold_pending(file));
      }
    }
    if (!fd.valid()) {
      throw cannot_write(shown_file, errno);
    }
    DescriptorStream stream(fd.get());
    stream << content;
    flush_file(stream, fd, shown_file, true);
    if (unnamed) {
      written.emplace_back(name, std::move(fd));
    } else {
      close_file(fd, shown_file);
    }
  }

  // The unnamed files linked into a new staged directory.
  void link_written() {
    make_directory();
    for (auto &[name, fd] : written) {
      const std::string file = path + "/" + name;
      if (const int error = link_unnamed(fd.get(), file); error != 0) {
        throw cannot_write(target + "/" + name, error);
      }
      files.emplace_back(file, hold_pending(file));
      // On disk already (write), and linked: close can lose nothing.
      static_cast<void>(fd.close());
    }
  }

  // From the staged directory's making (unnamed files) to its rename the
  // ending signals are held, so that no handler runs on a half-made one.
  void commit() {
    const EndingSignalsHeld held;
    if (unnamed) {
      link_written();
    }
    // Readable like any directory mkdir makes, not only by its owner.
    constexpr mode_t kEveryone = 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(path.c_str(), kEveryone & ~mask) != 0) {
      throw cannot_write(target, errno);
    }
    {
      const Descriptor dir = open_directory(path);
      if (!dir.valid() || (::fsync(dir.get()) != 0 && errno != EINVAL)) {
        throw cannot_write(target, errno);
      }
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
      throw OutputError(shown_path(target) + ": cannot put the output there: " +
                        std::strerror(errno));
    }
    renamed = true;
    release_all();
    sync_directory(parent_of(target));
  }
};

OutputDirectory::OutputDirectory(const std::string &target) {
  if (target.empty()) {
    throw UsageError("the output directory's name is empty");
  }
  check_directory_target(target);
  staging_ = std::make_unique<Staging>(target);
}

OutputDirectory::~OutputDirectory() = default;

void OutputDirectory::write(const std::string &name, std::string_view content) {
  staging_->write(name, content);
}

void OutputDirectory::commit() { staging_->commit(); }

} // namespace io
