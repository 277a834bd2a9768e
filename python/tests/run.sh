#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the Python package's pytest suite with the interpreter given first,
# or reports it skipped (exit status 77) where that interpreter lacks
# NumPy or pytest.  Usage: run.sh PYTHON [PYTEST ARGUMENT]...
python=$1
shift
for module in numpy pytest; do
  if ! "$python" -c "import $module" 2>/dev/null; then
    echo "skipped: $python has no $module (scripts/setup.sh python installs it)"
    exit 77
  fi
done
exec "$python" -m pytest "$@"
