#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the seeded stream (tests/cases/stream.c) on the DLL under Wine, and
# on the build machine over the reference model, and fails unless the two
# print the same lines: the digest of every checkpoint and the counts of
# nonzero results.  A stream in which a channel never returned a rate fails
# too: it would prove nothing.
# Usage: compare_stream_under_wine.sh WINE STREAM.exe MODEL-STREAM
set -eu
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$here/run_under_wine.sh" "$1" "$2" >"$work/raw" ||
  { echo "the stream did not end well under $1"; exit 1; }
target=$(tr -d '\r' <"$work/raw" | sed '/^== /d')
host=$("$3")
if [ "$target" != "$host" ]; then
  echo "the stream differs under Wine from the reference model's (< model, > DLL):"
  printf '%s\n' "$host" >"$work/host"
  printf '%s\n' "$target" | diff "$work/host" - | head -20
  exit 1
fi
echo "$host" | tail -1
echo "$host" | awk '/^nonzero/ { if ($4 == 0 || $6 == 0 || $8 == 0) { print "a channel returned no rate"; exit 1 } }'
echo "$(echo "$host" | grep -c '^calls') checkpoints equal under Wine"
