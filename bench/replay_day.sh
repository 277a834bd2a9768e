#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Peak memory and speed of physiorate-replay on long recordings: three
# channels of per-sample status words (HR 500/s with a beat every second,
# PR 200/s likewise, RR 100/s with a breath every 4 s), one hour and a
# whole day, generated into a temporary folder and replayed with the CSV
# and the event log written.  Prints the peak resident set size that
# /usr/bin/time -v reports and the samples replayed per second of wall
# time; the day must stay within the same memory as the hour.
# Not part of the tests: the figures depend on the machine and its load.
# Usage: bench/replay_day.sh PHYSIORATE_REPLAY [HOURS...]   (default 1 24)
. "$(dirname "$0")/../tests/prelude.sh"
tool=$1
shift
hours=("$@")
[ ${#hours[@]} -eq 0 ] && hours=(1 24)
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (scripts/setup.sh counts installs it)" >&2; exit 1; }

# FILE gets SAMPLES lines: PERIOD - 1 plain words, then a trigger mark.
status_file() {
  local file=$1 period=$2 samples=$3 block="" k
  for ((k = 1; k < period; k++)); do block+="0"$'\n'; done
  block+="0x8000"
  { yes "$block" || true; } | head -n "$samples" >"$file"
}

printf '%-6s %14s %12s %10s %16s\n' hours samples "peak RSS" seconds "samples/s"
for h in "${hours[@]}"; do
  status_file "$work/hr.txt" 500 $((500 * 3600 * h))
  status_file "$work/pr.txt" 200 $((200 * 3600 * h))
  status_file "$work/rr.txt" 400 $((100 * 3600 * h))
  samples=$((800 * 3600 * h))
  /usr/bin/time -v -o "$work/time.txt" "$tool" \
    --channel hr --status "$work/hr.txt" --channel pr --status "$work/pr.txt" \
    --channel rr --status "$work/rr.txt" --csv "$work/out.csv" \
    --events "$work/out.events" >/dev/null
  rss_kib=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/time.txt" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  awk -v h="$h" -v n="$samples" -v kib="$rss_kib" -v s="$wall" 'BEGIN {
    printf "%-6s %14d %8.1f MiB %10.2f %16.0f\n", h, n, kib / 1024, s, n / s }'
done
