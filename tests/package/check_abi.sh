#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The built library's ABI against the committed baseline: abidiff (from
# libabigail) finds any change to the six functions' names, parameter and
# result types, or to the set of exported symbols, and the test fails with
# its report.  The types come from the library's debug information, so the
# library must carry it (the developer presets build with it).
# A new baseline is recorded on purpose with scripts/abi-baseline.sh.
# Usage: check_abi.sh BASELINE LIBRARY HEADERS_DIR...
set -euo pipefail
baseline=$1
lib=$2
shift 2
headers=()
for dir in "$@"; do headers+=(--headers-dir2 "$dir"); done

# readelf's output is read whole first: grep -q leaving a pipe early would
# make readelf fail under pipefail.
sections=$(readelf -S "$lib")
if ! grep -q '\.debug_info' <<<"$sections"; then
  echo "$lib has no debug information: its types cannot be compared" >&2
  exit 1
fi
status=0
# The baseline is recorded from the x86-64 library; the ARM64 one has the
# same six functions with the same types, so the architecture itself is
# left out of the comparison.
report=$(abidiff --no-architecture "${headers[@]}" "$baseline" "$lib" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
  printf 'the ABI of %s differs from %s (abidiff status %d):\n%s\n' \
    "$lib" "$baseline" "$status" "$report" >&2
  echo "if the change is meant, record it with scripts/abi-baseline.sh (see docs/packaging.md)" >&2
  exit 1
fi
echo "ABI of $(basename "$lib") as in $(basename "$baseline")"
