#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# Records the ABI of the library as the committed baseline abi/SONAME.abi
# (abi/libphysiorate.so.1.abi for the major version 1), from the default preset's build (which
# carries the debug information the types are read from), restricted to
# the public headers.  Run it only when the ABI changes on purpose, and
# commit the baseline with that change (see docs/packaging.md: The ABI baseline).
# Usage: scripts/abi-baseline.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/parallel.sh
command -v abidw >/dev/null || { echo "abidw is missing (scripts/setup.sh abi installs it)" >&2; exit 1; }
cmake --preset default >/dev/null
cmake --build --preset default --target physiorate >/dev/null
lib=build/default/libphysiorate.so
soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
abidw --headers-dir include --headers-dir build/default/include \
  --no-show-locs --no-comp-dir-path --no-corpus-path \
  "$lib" |
  # The source file's path is the checkout's; the baseline names it from
  # the root of the tree.
  sed "s|path='$PWD/|path='|" >"abi/$soname.abi"
echo "wrote abi/$soname.abi"
