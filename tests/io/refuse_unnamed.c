/* SPDX-License-Identifier: MIT */
/* Loaded with LD_PRELOAD, makes a process see a file system that has no
 * unnamed files: every open(2) with O_TMPFILE fails with EOPNOTSUPP, as on
 * such a file system, and every other open goes on to the kernel
 * unchanged.  So the named temporaries of safe output, its fallback, are
 * tested on any machine.
 *
 * What it does not do: it changes no other call, and the openat(2) family
 * is left alone (safe output opens its unnamed files with open). */
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <unistd.h>

static int refused_or_opened(const char *file, int oflag, va_list rest) {
  mode_t mode = 0;
  if ((oflag & O_CREAT) != 0 || (oflag & O_TMPFILE) == O_TMPFILE) {
    mode = (mode_t)va_arg(rest, int);
  }
  if ((oflag & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return (int)syscall(SYS_openat, AT_FDCWD, file, oflag, mode);
}

int open(const char *file, int oflag, ...) {
  va_list rest;
  va_start(rest, oflag);
  const int fd = refused_or_opened(file, oflag, rest);
  va_end(rest);
  return fd;
}

int open64(const char *file, int oflag, ...) {
  va_list rest;
  va_start(rest, oflag);
  const int fd = refused_or_opened(file, oflag, rest);
  va_end(rest);
  return fd;
}
