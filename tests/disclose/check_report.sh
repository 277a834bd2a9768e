#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed disclosure is what physiorate-disclose writes now, file for
# file; and a second run into the same, now full, directory is refused
# with exit status 4 (an output error) and leaves it as it was; and the
# digest that the report names is the one its own command computes from
# the source tree.
# Usage: check_report.sh PHYSIORATE_DISCLOSE DOCS_DISCLOSURE SOURCE_ROOT
. "$(dirname "$0")/../prelude.sh"
tool=$1
committed=$2
root=$3
"$tool" "$work/out"
if ! diff -r "$work/out" "$committed"; then
  echo "docs/disclosure differs from what physiorate-disclose writes now;" \
    "regenerate it as docs/replay.md's Disclosure section shows (a change" \
    "under include/ or src/ changes the digest that it names)" >&2
  exit 1
fi
digest=$(cd "$root" && find include src -type f | LC_ALL=C sort |
  xargs sha256sum | sha256sum | cut -d' ' -f1)
if ! grep -q "SHA-256 \`$digest\`" "$work/out/disclosure.md"; then
  echo "the report does not name the digest of the sources, $digest" >&2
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
