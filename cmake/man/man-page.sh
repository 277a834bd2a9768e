#!/bin/sh
# SPDX-License-Identifier: MIT
# One tool's manual page, OUT.gz: help2man from the tool's own --help and
# --version, with the EXAMPLES and SEE ALSO of INCLUDE, and the options
# that --help indents under another (the inputs of --channel) nested under
# it again.  It writes OUT.gz alone.
# Usage: man-page.sh HELP2MAN GZIP TOOL SUMMARY INCLUDE OUT
set -eu
help2man=$1 gzip=$2 tool=$3 summary=$4 include=$5 out=$6
here=$(dirname "$0")
"$help2man" --no-info --section=1 --name="$summary" --include="$include" \
  --output="$out.flat" "$tool"
# Options listed with four spaces before them, under one listed with two.
nested=$("$tool" --help | sed -n 's/^    \(--[a-z-]*\).*/\1/p' | tr '\n' ' ')
awk -v nested="$nested" -f "$here/nest-options.awk" "$out.flat" >"$out"
rm -f "$out.flat"
"$gzip" -9 -n -f "$out"
