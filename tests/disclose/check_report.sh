#!/bin/sh
# SPDX-License-Identifier: MIT
# The committed disclosure is what physiorate-disclose writes now, file for
# file; and a second run into the same, now full, directory is refused
# with exit status 4 (an output error) and leaves it as it was.
# Usage: check_report.sh PHYSIORATE_DISCLOSE DOCS_DISCLOSURE
set -eu
tool=$1
committed=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" "$work/out"
if ! diff -r "$work/out" "$committed"; then
  echo "docs/disclosure differs from what physiorate-disclose writes now;" \
    "regenerate it as the README's Disclosure section shows" >&2
  exit 1
fi
status=0
"$tool" --seed 2 "$work/out" 2>"$work/message" || status=$?
if [ "$status" -ne 4 ] || ! grep -q "not empty" "$work/message"; then
  echo "a run into a full directory gave status $status:" >&2
  cat "$work/message" >&2
  exit 1
fi
diff -r "$work/out" "$committed"
if [ "$(ls -A "$work" | wc -l)" -ne 2 ]; then
  echo "something was left beside the output directory:" >&2
  ls -A "$work" >&2
  exit 1
fi
