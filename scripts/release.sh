#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# Builds every release package with one command: the `release` workflow
# (build, tests, the Linux packages, then the package tests) and every
# other workflow preset whose name begins with `release-` (the Windows
# packages, where their presets exist), then gathers the packages into
# build/dist/ with the Python wheel (scripts/python-wheel.sh) and one
# SHA256SUMS over them all.  Each workflow's own
# package directory (build/PRESET/packages/) keeps its SHA256SUMS too.
# Each such workflow configures the preset of its own name, whose build
# directory is build/NAME (as the presets inheriting `base` have it), and
# ends with its package step and tests.  Stops at the first failure.
# Beside the packages, and in SHA256SUMS: the verification record of this
# run (physiorate-VERSION-verification.md, from the JUnit files of the
# workflows above, by scripts/verification_record.py, which fails when a
# test the trace names did not pass) and the trace it refers to
# (physiorate-VERSION-traceability.md, docs/traceability.md).
# Usage: scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/parallel.sh

workflows=(release)
while read -r name; do
  workflows+=("$name")
done < <(cmake --workflow --list-presets | sed -n 's/^ *"\(release-[^"]*\)".*/\1/p')

dist=build/dist
rm -rf "$dist"
mkdir -p "$dist"
results=()
for workflow in "${workflows[@]}"; do
  echo "==== $workflow"
  packages=build/$workflow/packages
  # Packages and JUnit files of an earlier run would be taken for this one's.
  rm -rf "$packages"
  rm -f build/"$workflow"/junit-*.xml
  cmake --workflow --preset "$workflow"
  [ -f "$packages/SHA256SUMS" ] || { echo "no $packages/SHA256SUMS after the $workflow workflow" >&2; exit 1; }
  find "$packages" -maxdepth 1 -type f ! -name SHA256SUMS -exec cp {} "$dist/" \;
  results+=("$workflow=passed")
done
# The Python package's wheel, over the release build's libraries.
echo "==== python wheel"
scripts/python-wheel.sh build/release "$dist"
echo "==== verification record"
version=$(sed -n 's/^project(physiorate VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt's project()" >&2; exit 1; }
record=build/release-verification
rm -rf "$record"
/usr/bin/python3 scripts/verification_record.py "$record" "${results[@]}"
cp "$record/verification.md" "$dist/physiorate-$version-verification.md"
cp docs/traceability.md "$dist/physiorate-$version-traceability.md"
rm -f "$dist/SHA256SUMS"
(cd "$dist" && sha256sum -- * >SHA256SUMS)
echo "==== packages in $dist"
ls -l "$dist"
