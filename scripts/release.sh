#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# Makes a release with one command, from a clean checkout: runs every
# workflow preset of the project (`cmake --workflow --list-presets`), each
# of which must pass, then gathers into build/dist/ the packages of the
# workflows that make shipped files (`release` and every `release-*`,
# `release-cortex-m` among them), the Python wheel
# (scripts/python-wheel.sh over the release build) and one SHA256SUMS over
# them all.
# Beside the packages, and in SHA256SUMS: the verification record of this
# run (physiorate-VERSION-verification.md, by scripts/verification_record.py)
# and the trace it refers to (physiorate-VERSION-traceability.md).  The
# record is made from the run of every workflow; for each shipped file it
# lists the requirements that apply to it and their result on its
# platform, and any that did not pass is a fault that stops the release.
# The record names the commit and the tree digest tested, and is refused
# when HEAD or the tree changed after the workflows started.
# What it does not do: skip a workflow, or ship anything when one fails.
# Usage: scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/parallel.sh

if [ -n "$(git status --porcelain)" ]; then
  echo "release: the working tree has changes that are not committed; a release is made from a commit" >&2
  exit 1
fi
state=build/release-state.json
mkdir -p build
/usr/bin/python3 scripts/verification_record.py state "$state"

mapfile -t workflows < <(cmake --workflow --list-presets | sed -n 's/^ *"\([^"]*\)".*/\1/p')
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
  results+=("$workflow=passed")
  case $workflow in
    release | release-*)
      [ -f "$packages/SHA256SUMS" ] || { echo "no $packages/SHA256SUMS after the $workflow workflow" >&2; exit 1; }
      find "$packages" -maxdepth 1 -type f ! -name SHA256SUMS -exec cp {} "$dist/" \; ;;
  esac
done
echo "==== python wheel"
scripts/python-wheel.sh build/release "$dist"
echo "==== verification record"
version=$(sed -n 's/^project(physiorate VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "no version in CMakeLists.txt's project()" >&2; exit 1; }
record=build/release-verification
rm -rf "$record"
/usr/bin/python3 scripts/verification_record.py record "$record" "$state" \
  --artefacts "$dist" --every-workflow "${results[@]}"
cp "$record/verification.md" "$dist/physiorate-$version-verification.md"
cp docs/traceability.md "$dist/physiorate-$version-traceability.md"
rm -f "$dist/SHA256SUMS"
(cd "$dist" && sha256sum -- * >SHA256SUMS)
echo "==== packages in $dist"
ls -l "$dist"
