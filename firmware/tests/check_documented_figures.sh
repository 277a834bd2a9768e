#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails unless the document holds the table of figures as this build
# measured it, line for line, between its two marker comments.
# Usage: check_documented_figures.sh TABLE.md DOCUMENT.md
set -eu
documented=$(sed -n '/^<!-- figures: begin -->$/,/^<!-- figures: end -->$/p' "$2" | sed '1d;$d')
measured=$(cat "$1")
if [ "$documented" != "$measured" ]; then
  echo "$2 does not hold the figures measured here ($1):"
  printf '%s\n' "$measured" >"$1.documented-diff"
  printf '%s\n' "$documented" | diff "$1.documented-diff" - || true
  rm -f "$1.documented-diff"
  exit 1
fi
echo "$2 holds the figures measured here"
