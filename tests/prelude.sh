# SPDX-License-Identifier: MIT
# The prelude of the project's shell harnesses, sourced first by each:
#   - strict mode (errexit, nounset, pipefail);
#   - `say MESSAGE` reports a finding on standard error and marks the run
#     failed, and the harness goes on to find the others; `die MESSAGE`
#     reports one and stops; `finish MESSAGE` ends the harness, printing
#     MESSAGE when nothing was found, exiting 1 when something was;
#   - `$work`, a temporary folder of the harness's own, removed when the
#     harness exits however it ends, after the commands given to
#     `on_exit COMMAND` (a server to stop, for example).
# It checks nothing itself, and it removes nothing that it did not make.
# shellcheck shell=bash
set -euo pipefail

fail=0
say() { printf '%s\n' "$*" >&2; fail=1; }
die() { printf '%s\n' "$*" >&2; exit 1; }
finish() {
  [ "$fail" -ne 0 ] || printf '%s\n' "$*"
  exit "$fail"
}

prelude_on_exit=()
on_exit() { prelude_on_exit+=("$1"); }
prelude_exit() {
  local status=$? command
  for command in "${prelude_on_exit[@]}"; do
    eval "$command" || true
  done
  rm -rf "$work"
  exit "$status"
}
work=$(mktemp -d)
trap prelude_exit EXIT
