#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails unless the symbols that an archive leaves undefined are exactly
# the expected ones: on a core without a divide instruction the compiler's
# division helpers, elsewhere none.  Anything else would be a call out of
# the library (memset, memcpy, a C library function, a C++ runtime hook).
# Usage: check_undefined.sh NM ARCHIVE [EXPECTED-SYMBOL...]
set -eu
nm=$1
archive=$2
shift 2
found=$("$nm" --undefined-only --format=just-symbols "$archive" | sed '/^$/d; /:$/d' | sort -u)
expected=$(for s in "$@"; do echo "$s"; done | sort -u)
if [ "$found" != "$expected" ]; then
  echo "undefined symbols of $archive:"
  echo "${found:-(none)}"
  echo "expected:"
  echo "${expected:-(none)}"
  exit 1
fi
echo "undefined symbols of $archive: ${found:-none}, as expected"
