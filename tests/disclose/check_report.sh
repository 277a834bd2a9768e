#!/bin/sh
# SPDX-License-Identifier: MIT
# The committed disclosure is what physiorate-disclose writes now, file for
# file.  Usage: check_report.sh PHYSIORATE_DISCLOSE DOCS_DISCLOSURE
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
