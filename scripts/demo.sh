#!/usr/bin/env bash
# Builds the library and physiorate-replay, and replays the built-in
# simulated session through it: prints the table and writes the per-second
# CSV and the trend chart to build/demo/.  Arguments go to the replay, for
# example --seed 7 or --stale-after 5.
# Usage: scripts/demo.sh [REPLAY OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset demo >/dev/null
cmake --build --preset demo >/dev/null
build/demo/tools/replay/physiorate-replay "$@" \
  --csv build/demo/session.csv --svg build/demo/session.svg
echo "open build/demo/session.svg in a browser to see the chart"
