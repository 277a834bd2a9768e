#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a call of the library costs more instructions than the
# ceilings below, the counts of this build's compiler and flags (g++,
# RelWithDebInfo) when they were last lowered.  The per-sample path above
# all must not grow: it runs 800 times a second per channel.  Counts come
# from count_instructions.sh (valgrind's callgrind; exact, not timed).
# Exits 77 (skipped) without valgrind.
# Usage: check_instruction_counts.sh INSTRUCTION_DRIVER
set -eu
command -v valgrind >/dev/null 2>&1 || { echo "valgrind is not installed (scripts/setup.sh counts installs it)"; exit 77; }
here=$(dirname "$0")
table=$("$here/count_instructions.sh" "$1")
echo "$table"
# call name (as in the table) and its ceiling, total per call, loop included
echo "$table" | awk -F' *\\| *' '
  BEGIN {
    ceiling["plain sample, MRI_HR_Cal"] = 19
    ceiling["plain sample, MRI_PR_Cal"] = 19
    ceiling["plain sample, MRI_RR_Cal"] = 19
    ceiling["trigger sample, MRI_HR_Cal (every 500)"] = 222
    ceiling["trigger sample, MRI_PR_Cal (every 200)"] = 222
    ceiling["trigger sample, MRI_RR_Cal (every 300)"] = 87
    ceiling["CalcHR, steady 500"] = 201
    ceiling["CalcPR, steady 200"] = 201
    ceiling["CalcRR, steady 300"] = 69
  }
  $2 in ceiling {
    seen[$2] = 1
    if ($3 + 0 > ceiling[$2]) {
      printf "%s: %s instructions, more than %d\n", $2, $3, ceiling[$2]
      failed = 1
    }
  }
  END {
    for (name in ceiling) {
      if (!(name in seen)) { printf "no count for %s\n", name; failed = 1 }
    }
    exit failed
  }'
