#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the library and physiorate-replay, and replays the built-in
# simulated session through it: prints the table and writes the per-second
# CSV and the trend chart to build/demo/.  Arguments go to the replay, for
# example --seed 7 or --stale-after 5.
#
# With --update-docs alone, it rewrites instead the chart of docs/replay.md,
# docs/simulated-session.svg, with the command line the chart records and
# the guide gives: physiorate-replay --seed 1 --svg simulated-session.svg,
# run in docs/.
# Usage: scripts/demo.sh [REPLAY OPTION...] | scripts/demo.sh --update-docs
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/parallel.sh
cmake --preset demo >/dev/null
cmake --build --preset demo >/dev/null
replay=$PWD/build/demo/tools/replay/physiorate-replay
if [ "$#" -eq 1 ] && [ "$1" = --update-docs ]; then
  (cd docs && "$replay" --seed 1 --svg simulated-session.svg >/dev/null)
  echo "rewrote docs/simulated-session.svg"
  exit 0
fi
"$replay" "$@" --csv build/demo/session.csv --svg build/demo/session.svg
echo "open build/demo/session.svg in a browser to see the chart"
