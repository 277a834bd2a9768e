#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the seeded stream on an emulated machine, and on the build machine
# over the reference model, and fails unless the two print the same lines:
# the digests of every checkpoint and the counts of nonzero results.  A stream in which a
# channel never returned a rate fails too: it would prove nothing.
# Usage: compare_stream.sh MACHINE STREAM.elf MODEL-STREAM
set -eu
here=$(dirname "$0")
target=$(sh "$here/run_on_qemu.sh" "$1" "$2") ||
  { echo "the stream did not end well on $1"; exit 1; }
host=$("$3")
if [ "$target" != "$host" ]; then
  echo "the stream differs on $1 from the reference model's (< model, > $1):"
  work=$(mktemp -d)
  printf '%s\n' "$host" >"$work/host"
  printf '%s\n' "$target" | diff "$work/host" - | head -20
  rm -rf "$work"
  exit 1
fi
echo "$host" | tail -1
echo "$host" | awk '/^nonzero/ { if ($4 == 0 || $6 == 0 || $8 == 0) { print "a channel returned no rate"; exit 1 } }'
echo "$(echo "$host" | grep -c '^calls') checkpoints equal on $1"
