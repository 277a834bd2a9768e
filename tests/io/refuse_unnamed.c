/* SPDX-License-Identifier: MIT */
/* Loaded with LD_PRELOAD, makes a process see a file system that has no
 * unnamed files: every open(2) with O_TMPFILE fails with EOPNOTSUPP, as on
 * such a file system, and every other open goes on to the kernel
 * unchanged.  So the named temporaries of safe output, its fallback, are
 * tested on any machine.
 *
 * What it does not do: it changes no other call, and the openat(2) family
 * is left alone (safe output opens its unnamed files with open). */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/syscall.h>
#include <unistd.h>

static int refused_or_opened(const char *path, int flags, va_list rest) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    mode = (mode_t)va_arg(rest, int);
  }
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return (int)syscall(SYS_openat, AT_FDCWD, path, flags, mode);
}

int open(const char *path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int fd = refused_or_opened(path, flags, rest);
  va_end(rest);
  return fd;
}

int open64(const char *path, int flags, ...) {
  va_list rest;
  va_start(rest, flags);
  const int fd = refused_or_opened(path, flags, rest);
  va_end(rest);
  return fd;
}
