#!/bin/sh
# SPDX-License-Identifier: MIT
# The release zip holds, under its one top folder, the library and the
# compile flags of every core, the header, the table of figures, the guide
# and the licence, and nothing else; SHA256SUMS beside it has its line,
# and the line is right.
# Usage: check_zip.sh PACKAGE_DIRECTORY NAME "CORE..."
set -eu
dir=$1 name=$2 cores=$3
zip=$dir/$name.zip
[ -f "$zip" ] || { echo "no $zip"; exit 1; }
expected=$( {
  for core in $cores; do
    echo "$name/$core/libphysiorate.a"
    echo "$name/$core/compile-flags"
  done
  for f in include/physiorate.h include/physiorate_version.h figures.md firmware.md LICENSE; do
    echo "$name/$f"
  done
} | sort)
found=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
if [ "$found" != "$expected" ]; then
  echo "$zip holds:"; echo "$found"; echo "expected:"; echo "$expected"
  exit 1
fi
grep -q "  $name.zip\$" "$dir/SHA256SUMS" || { echo "no line for $name.zip in SHA256SUMS"; exit 1; }
(cd "$dir" && grep "  $name.zip\$" SHA256SUMS | sha256sum -c -)
