#!/bin/sh
# SPDX-License-Identifier: MIT
# The chart shown in docs/replay.md is the simulated session's, as the replay
# writes it now.  The chart records its command line, so it is made with
# the one the guide gives, in the working directory.
# Usage: check_readme_chart.sh PHYSIORATE_REPLAY COMMITTED_SVG
set -eu
replay=$1
committed=$2
"$replay" --seed 1 --svg simulated-session.svg >/dev/null
if ! cmp -s simulated-session.svg "$committed"; then
  echo "docs/simulated-session.svg differs: run scripts/demo.sh --update-docs"
  exit 1
fi
echo "docs/simulated-session.svg is what the replay writes now"
