#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A bounded fuzz run: starts from the checked-in seed corpus (left as it
# is), writes new inputs to a temporary folder, and fails on any crash,
# sanitizer report or disagreement with the model.  An input that fails is
# kept in the folder the run started in, as crash-*, for replaying with
# FUZZER FILE.
# Usage: run_fuzzer.sh FUZZER SEED_CORPUS SECONDS
. "$(dirname "$0")/../tests/prelude.sh"
fuzzer=$1
seeds=$2
seconds=$3
artifacts=$(pwd)/
mkdir "$work/corpus"
cd "$work"
"$fuzzer" -max_total_time="$seconds" -max_len=1024 -timeout=20 \
  -print_final_stats=1 -artifact_prefix="$artifacts" "$work/corpus" "$seeds"
