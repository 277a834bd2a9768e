#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A bounded run of one reader fuzz target: the committed seeds, and real
# files given after them where they exist (PhysioNet records beside the
# project), go into one temporary seed folder for fuzz/run_fuzzer.sh.
# Usage: run_reader_fuzzer.sh FUZZER SEED_DIR SECONDS [SEED_FILE...]
. "$(dirname "$0")/../../tests/prelude.sh"
fuzzer=$1
seeds=$2
seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
cp "$seeds"/* "$work"/
for file in "$@"; do
  [ -f "$file" ] && cp "$file" "$work"/
done
"$here/../run_fuzzer.sh" "$fuzzer" "$work" "$seconds"
