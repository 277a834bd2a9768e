// SPDX-License-Identifier: MIT
#include "disclose/output_directory.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace disclose {
namespace {

// Reads errno, so it must be called before anything else that could change it, such as close.
std::string failure(const std::string &path, const std::string &what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

bool is_empty_directory(const std::string &path) {
  DIR *dir = opendir(path.c_str());
  if (dir == nullptr) {
    throw OutputError(failure(path, "cannot read the directory"));
  }
  bool empty = true;
  while (const dirent *entry = readdir(dir)) {
    const std::string name = static_cast<const char *>(entry->d_name);
    if (name != "." && name != "..") {
      empty = false;
      break;
    }
  }
  closedir(dir);
  return empty;
}

// lstat does not follow a final symbolic link, so a link named without a trailing slash is refused
// even if it leads to an empty directory. A target that does not exist is fine, as the rename
// creates it.
void check_target(const std::string &target) {
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      return;
    }
    throw OutputError(failure(target, "cannot look at it"));
  }
  if (!S_ISDIR(info.st_mode)) {
    throw OutputError(target + ": exists and is not a directory; not touched");
  }
  if (!is_empty_directory(target)) {
    throw OutputError(target +
                      ": directory is not empty; not touched (give a new "
                      "or an empty directory)");
  }
}

// Trailing slashes go first, or "a/b/" would yield "a/b" instead of "a". A bare name gives "." and
// "/out" gives "/". Staging beside the target matters because rename cannot cross file systems.
std::string parent_of(const std::string &target) {
  std::string path = target;
  while (path.size() > 1 && path.back() == '/') {
    path.pop_back();
  }
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary directory and the files in it, removed unless kept.
class Staging {
public:
  explicit Staging(const std::string &target) {
    std::string pattern = parent_of(target) + "/.physiorate-disclose-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
      throw OutputError(
          failure(pattern, "cannot create a temporary directory"));
    }
    path_ = name.data();
  }
  Staging(const Staging &) = delete;
  Staging &operator=(const Staging &) = delete;
  Staging(Staging &&) = delete;
  Staging &operator=(Staging &&) = delete;
  // Also runs when write or rename_to throws. rmdir removes only an empty directory, so the files
  // are unlinked first; errors here are ignored.
  ~Staging() {
    if (kept_) {
      return;
    }
    for (const std::string &file : written_) {
      unlink(file.c_str());
    }
    rmdir(path_.c_str());
  }

  void write(const std::string &name, const std::string &content) {
    // Keeps every file directly inside the staging directory; the leading-dot test also covers "."
    // and "..".
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') {
      throw OutputError(path_ + ": refusing the file name '" + name + "'");
    }
    const std::string file = path_ + "/" + name;
    // open(2) is declared variadic; this call passes the mode that
    // O_CREAT needs and nothing else.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
      throw OutputError(failure(file, "cannot create"));
    }
    // Recorded before any content is written, so that a half-written file is removed too.
    written_.push_back(file);
    size_t done = 0;
    // write may take fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from what is done. Empty content skips it and leaves an empty file.
    while (done < content.size()) {
      const std::string_view rest = std::string_view(content).substr(done);
      const ssize_t n = ::write(fd, rest.data(), rest.size());
      if (n < 0 && errno == EINTR) {
        continue;
      }
      if (n <= 0) {
        // Built before close, which could overwrite errno.
        const std::string message = failure(file, "cannot write");
        close(fd);
        throw OutputError(message);
      }
      done += static_cast<size_t>(n);
    }
    // Some file systems report a failed write only on close, so its result counts as well.
    if (close(fd) != 0) {
      throw OutputError(failure(file, "cannot write"));
    }
  }

  void rename_to(const std::string &target) {
    // Readable like any directory mkdir makes, not only by its owner.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so the old value is put back at once.
    umask(mask);
    // mkdtemp makes the directory with mode 0700; a mask of 022 turns it into 0755.
    chmod(path_.c_str(), 0777 & ~mask);
    if (rename(path_.c_str(), target.c_str()) != 0) {
      throw OutputError(failure(target, "cannot put the report there"));
    }
    // Set only after the rename succeeded; until then the destructor still has to clean up.
    kept_ = true;
  }

private:
  std::string path_;
  std::vector<std::string> written_;
  bool kept_ = false;
};

} // namespace

void write_directory(const std::string &target, const Files &files) {
  if (target.empty()) {
    throw OutputError("the output directory name is empty");
  }
  // Comes before Staging, so a refused target leads to no temporary directory. The target itself
  // is not changed until rename_to, after the last file is closed.
  check_target(target);
  Staging staging(target);
  for (const auto &[name, content] : files) {
    staging.write(name, content);
  }
  staging.rename_to(target);
}

} // namespace disclose
