#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# Builds the Python package's wheel from a build's native libraries, offline
# with Debian's pip, setuptools and wheel (/usr/bin/python3), from a copy of
# python/ so that the source tree gets no build folders.  The wheel is
# physiorate-VERSION-py3-none-linux_x86_64.whl, its version the build's.
# Usage: scripts/python-wheel.sh BUILD_DIR OUT_DIR
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
python=/usr/bin/python3
for module in pip setuptools wheel; do
  "$python" -c "import $module" 2>/dev/null ||
    { echo "$0: $python has no $module (scripts/setup.sh python installs it)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -R "$root/python/physiorate" "$root/python/setup.py" "$root/python/pyproject.toml" "$tmp/"
rm -rf "$tmp/physiorate/__pycache__"
# The same bytes from the same commit: the zip's times are the commit's.
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH
PHYSIORATE_BUILD=$build "$python" -m pip wheel --quiet --no-build-isolation \
  --no-deps --no-index --wheel-dir "$out" "$tmp"
ls "$out"/physiorate-*.whl
