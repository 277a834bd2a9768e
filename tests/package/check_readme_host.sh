#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The README's host, built against a build tree exactly as the README says:
# the C block marked `<!-- readme_host: monitor.c -->` is written to
# monitor.c, and each shell block marked `<!-- readme_host: run -->` runs
# as it stands in a folder where `build` is the build tree and `examples`
# the source tree's.  The first block must print `HR 75`, the second the
# example consumer's rates, and neither may write anything to standard
# error (a compiler warning, a CMake warning).
# Usage: check_readme_host.sh README BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/../prelude.sh"
readme=$1
build=$2
source=$3

# block NAME N: the N-th fenced block after a line <!-- readme_host: NAME -->
block() {
  awk -v name="$1" -v want="$2" '
    $0 == "<!-- readme_host: " name " -->" { seen++; armed = (seen == want); next }
    armed && /^```/ { if (inside) exit; inside = 1; next }
    armed && inside { print }
  ' "$readme"
}

block monitor.c 1 >"$work/monitor.c"
[ -s "$work/monitor.c" ] || { echo "no C block marked readme_host: monitor.c in $readme" >&2; exit 1; }
ln -s "$build" "$work/build"
ln -s "$source/examples" "$work/examples"

expected=("HR 75" "0 0 0 20 20 20")
for n in 1 2; do
  block run "$n" >"$work/run$n.sh"
  [ -s "$work/run$n.sh" ] || { say "no shell block $n marked readme_host: run"; continue; }
  if ! (cd "$work" && bash -e run$n.sh) >"$work/out$n" 2>"$work/err$n"; then
    say "block $n failed:"; cat "$work/run$n.sh" "$work/err$n" >&2; continue
  fi
  [ ! -s "$work/err$n" ] || { say "block $n wrote to standard error:"; cat "$work/err$n" >&2; }
  last=$(tail -n 1 "$work/out$n")
  [ "$last" = "${expected[n - 1]}" ] || say "block $n printed '$last', want '${expected[n - 1]}'"
done

finish "the README's host built against the build tree: ${expected[0]}; its consumer: ${expected[1]}"
