#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The commands of docs/replay.md that replay the PhysioNet records, run as
# they stand: each shell block marked `<!-- run by: replay_guide_commands -->`
# runs in a folder of its own holding the records, with physiorate-replay
# on the PATH, and must print exactly the text block, marked the same,
# that follows it.  Skipped (exit 77), saying why, without the records.
# Usage: check_guide_commands.sh GUIDE PHYSIORATE_REPLAY PHYSIONET_DIR
. "$(dirname "$0")/../prelude.sh"
guide=$1 replay=$2 records=$3
if [ ! -f "$records/100.atr" ]; then
  echo "skipped: no PhysioNet records in $records (set PHYSIORATE_PHYSIONET_DIR at configure: docs/replay.md)"
  exit 77
fi
mkdir "$work/bin"
ln -s "$replay" "$work/bin/physiorate-replay"

# Each marked block into work/N.sh or work/N.text, N counting the blocks.
awk -v dir="$work" '
  $0 == "<!-- run by: replay_guide_commands -->" { armed = 1; next }
  armed && /^```/ && !inside {
    n++; kind = ($0 == "```text") ? "text" : "sh"; file = dir "/" n "." kind
    inside = 1; next
  }
  inside && /^```/ { inside = 0; armed = 0; close(file); next }
  inside { print > file }
' "$guide"

runs=0
for script in "$work"/*.sh; do
  [ -e "$script" ] || break
  n=$(basename "$script" .sh)
  want=$work/$((n + 1)).text
  [ -f "$want" ] || { say "block $n has no text block after it with what it prints"; continue; }
  folder=$work/run$n
  mkdir "$folder"
  cp "$records"/* "$folder"/
  if ! (cd "$folder" && PATH="$work/bin:$PATH" bash -e "$script") >"$work/$n.out" 2>"$work/$n.err"; then
    say "block $n failed:"; cat "$script" "$work/$n.err" >&2; continue
  fi
  if ! diff -u "$want" "$work/$n.out" >&2; then
    say "block $n does not print what the guide says (above)"
  fi
  runs=$((runs + 1))
done
[ "$runs" -gt 0 ] || [ "$fail" -ne 0 ] || die "no block of $guide is marked for this test"
finish "$runs commands of $guide print what it says"
