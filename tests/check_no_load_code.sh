#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Loading and unloading the library run nothing of its own: its object
# files carry no table of constructors or destructors (.init_array,
# .fini_array, .ctors, .dtors, .preinit_array), so the loader has nothing of
# the library's to call.  The toolchain's own start-up files, linked in
# around them, are not the library's and are not looked at.  Not for
# instrumented builds, whose runtimes register constructors of their own.
# Usage: check_no_load_code.sh READELF OBJECT...
set -euo pipefail
readelf=$1
shift
fail=0
for object in "$@"; do
  tables=$("$readelf" -SW "$object" |
    sed -n 's/.*\] \(\.\(preinit_array\|init_array\|fini_array\|ctors\|dtors\)[^ ]*\) .*/\1/p')
  if [ -n "$tables" ]; then
    printf '%s holds %s: code that runs at load or unload\n' "$object" "$tables" >&2
    fail=1
  fi
done
[ "$fail" -eq 0 ] && echo "no constructor or destructor table in the library's objects ($#)"
exit "$fail"
