#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the default preset and runs the benchmarks: Google Benchmark's
# timings with the ratio of each call to an empty call of the same
# signature (medians of five repetitions), then the exact instruction
# counts from callgrind, then three channels on three threads against one
# thread driving all three.  Arguments go to the benchmark program, for
# example --benchmark_filter=plain.  Not part of the tests: timings depend
# on the machine and its load.
# Usage: scripts/bench.sh [BENCHMARK OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/parallel.sh
cmake --preset default >/dev/null
cmake --build --preset default --target physiorate_bench instruction_driver \
  channels_apart >/dev/null
build/default/bench/physiorate_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@"
echo
echo "instructions per call (valgrind --tool=callgrind):"
bench/count_instructions.sh build/default/bench/instruction_driver
echo
echo "three channels on three threads, against one thread driving all three:"
build/default/bench/channels_apart
