#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The README's host, built against a build tree exactly as the README says:
# the C block marked `<!-- readme_host: monitor.c -->` is written to
# monitor.c, and each shell block marked `<!-- readme_host: run -->` runs
# as it stands in a folder where `build/default` (the test command's build
# tree, which the README names) is the build tree and `examples` the
# source tree's.  The first block must print `HR 75`, the second the
# example consumer's rates, and neither may write anything to standard
# error (a compiler warning, a CMake warning).  Then the host guide's
# blocks marked `<!-- readme_host: install -->` run in the same folder, in
# order: an install into a prefix of its own beside them, the host built
# against it through pkg-config, and the consumer, in a build folder of its
# own, through CMake; they must print the same.
# Usage: check_readme_host.sh README BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/../prelude.sh"
readme=$1
build=$2
source=$3

# block NAME N [DOCUMENT]: the N-th fenced block after a line
# <!-- readme_host: NAME --> of DOCUMENT (the README)
block() {
  awk -v name="$1" -v want="$2" '
    $0 == "<!-- readme_host: " name " -->" { seen++; armed = (seen == want); next }
    armed && /^```/ { if (inside) exit; inside = 1; next }
    armed && inside { print }
  ' "${3:-$readme}"
}

# run NAME N DOCUMENT EXPECTED: runs the block in the folder; its last line
# of output must be EXPECTED, and nothing may go to standard error.
run() {
  local out=$work/$1$2
  block "$1" "$2" "$3" >"$out.sh"
  [ -s "$out.sh" ] || { say "no shell block $2 marked readme_host: $1 in $3"; return; }
  if ! (cd "$work" && bash -e "$out.sh") >"$out.out" 2>"$out.err"; then
    say "block $2 ($1) of $3 failed:"; cat "$out.sh" "$out.err" >&2; return
  fi
  [ ! -s "$out.err" ] || { say "block $2 ($1) of $3 wrote to standard error:"; cat "$out.err" >&2; }
  last=$(tail -n 1 "$out.out")
  [ "$last" = "$4" ] || say "block $2 ($1) of $3 printed '$last', want '$4'"
}

block monitor.c 1 >"$work/monitor.c"
[ -s "$work/monitor.c" ] || { echo "no C block marked readme_host: monitor.c in $readme" >&2; exit 1; }
mkdir "$work/build"
ln -s "$build" "$work/build/default"
ln -s "$source/examples" "$work/examples"

expected=("HR 75" "0 0 0 20 20 20")
for n in 1 2; do
  run run "$n" "$readme" "${expected[n - 1]}"
done
# The guide installs build/default, whose libraries go to lib/ under any
# prefix; a tree configured for /usr (the release build) puts them in
# lib/<multiarch>/, where the guide's pkg-config path does not look.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
if [ "$libdir" != lib ]; then
  finish "the README's host built against the build tree: ${expected[0]}; its consumer: ${expected[1]} (the host guide's install is run from the default build: this tree installs its libraries to $libdir)"
fi
guide=$source/docs/host-guide.md
for n in 1 2; do
  run install "$n" "$guide" "${expected[n - 1]}"
done

finish "the README's host built against the build tree, and the host guide's against an install: ${expected[0]}; its consumer: ${expected[1]}"
