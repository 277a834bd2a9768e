#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Exact instruction counts per call, from valgrind's callgrind: each call is
# run N and 2N times by instruction_driver, and the difference of the two
# totals divided by N is the count of one call (start-up, loading and the
# first calls' warm-up cancel out).  Counts include the call, the arguments
# and the return; the "over empty" column subtracts a call of an empty
# function of the same signature from another shared library.
# Usage: count_instructions.sh INSTRUCTION_DRIVER
. "$(dirname "$0")/../tests/prelude.sh"
driver=$1
command -v valgrind >/dev/null 2>&1 || { echo "valgrind is not installed"; exit 1; }

# Total instructions of one run: count_of WHAT CALLS
total() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$driver" "$1" "$2" \
    >/dev/null 2>&1
  sed -n 's/^summary: *//p' "$work/out"
}
# Instructions per call: per_call WHAT N
per_call() {
  a=$(total "$1" "$2")
  b=$(total "$1" $(( $2 * 2 )))
  awk -v a="$a" -v b="$b" -v n="$2" 'BEGIN { printf "%g", (b - a) / n }'
}

n=100000
beats=2000
empty=$(per_call empty $n)
printf '| call | instructions | over the empty call |\n|---|---|---|\n'
printf '| empty function, same signature | %s | 0 |\n' "$empty"
for ch in hr pr rr; do
  c=$(per_call "$ch" $n)
  name=$(echo "$ch" | tr a-z A-Z)
  printf '| plain sample, MRI_%s_Cal | %s | %s |\n' "$name" "$c" \
    "$(awk -v c="$c" -v e="$empty" 'BEGIN { printf "%g", c - e }')"
  eval "plain_$ch=$c"
done
for channel in hr:500 pr:200 rr:300; do
  ch=${channel%:*}
  samples=${channel#*:}
  beat=$(per_call "$ch-beat" $beats)
  eval "plain=\$plain_$ch"
  trigger=$(awk -v b="$beat" -v p="$plain" -v s="$samples" \
    'BEGIN { printf "%g", b - (s - 1) * p }')
  name=$(echo "$ch" | tr a-z A-Z)
  printf '| trigger sample, MRI_%s_Cal (every %s) | %s | %s |\n' "$name" \
    "$samples" "$trigger" \
    "$(awk -v c="$trigger" -v e="$empty" 'BEGIN { printf "%g", c - e }')"
done
empty_beat=$(per_call empty-beat $n)
empty_breath=$(per_call empty-breath $n)
for channel in hr:500:$empty_beat pr:200:$empty_beat rr:300:$empty_breath; do
  ch=${channel%%:*}
  rest=${channel#*:}
  steady=${rest%%:*}
  base=${rest#*:}
  c=$(per_call "calc-$ch" $n)
  name=$(echo "$ch" | tr a-z A-Z)
  printf '| Calc%s, steady %s | %s | %s |\n' "$name" "$steady" "$c" \
    "$(awk -v c="$c" -v e="$base" 'BEGIN { printf "%g", c - e }')"
done
