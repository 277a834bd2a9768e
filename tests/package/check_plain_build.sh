#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# A packager's plain build on a machine without GoogleTest: configuring
# with no options must say that the tests are off, and building must give
# the library and physiorate-replay, in Release, without debug information,
# and no tests; and `cmake --install --strip` must strip what it installs.
# Configured with GoogleTest as it is here, the plain build still leaves
# the Windows cross builds out and says nothing of MinGW.
# Usage: check_plain_build.sh SOURCE_DIR C_COMPILER CXX_COMPILER
. "$(dirname "$0")/../prelude.sh"
source=$1

# GoogleTest is hidden from find_package, as on a machine that lacks it.
cmake -S "$source" -B "$work/build" -DCMAKE_C_COMPILER="$2" -DCMAKE_CXX_COMPILER="$3" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; echo "configuring failed" >&2; exit 1; }
grep -q 'tests are off' "$work/configure.log" || say "configuring did not say that the tests are off"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/build/CMakeCache.txt" ||
  say "the build type is not Release: $(grep '^CMAKE_BUILD_TYPE' "$work/build/CMakeCache.txt")"

cmake --build "$work/build" -j4 >"$work/build.log" 2>&1 ||
  { tail -30 "$work/build.log" >&2; echo "building failed" >&2; exit 1; }
lib=$work/build/libphysiorate.so.1
[ -e "$lib" ] || say "no $lib"
[ -x "$work/build/tools/replay/physiorate-replay" ] || say "no physiorate-replay"
# readelf's output is read whole before grep: grep -q leaving a pipe early
# would make readelf fail under pipefail, and the test pass unseen.
if [ -e "$lib" ] && grep -q '\.debug_' <<<"$(readelf -S "$lib")"; then
  say "the library carries debug information"
fi
tests=$(ctest --test-dir "$work/build" -N | sed -n 's/^Total Tests: //p')
[ "$tests" = 0 ] || say "$tests tests registered, want none"

# A stripped install: no symbol table left beside the dynamic one.
cmake --install "$work/build" --strip --prefix "$work/prefix" >/dev/null ||
  say "cmake --install --strip failed"
for f in "$work/prefix"/lib*/libphysiorate.so.1 "$work/prefix/bin/physiorate-replay"; do
  if [ ! -e "$f" ]; then
    say "not installed: $f"
  elif grep -q '\.symtab' <<<"$(readelf -S "$f")"; then
    say "not stripped: $f"
  fi
done

# A preset's build is there to run the tests: without GoogleTest it stops
# at configuring, in one line that names what to install from the list.
if cmake -S "$source" -B "$work/preset" -DCMAKE_C_COMPILER="$2" -DCMAKE_CXX_COMPILER="$3" \
     -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DPHYSIORATE_PRESET=default \
     >"$work/configure-preset.log" 2>&1; then
  say "a preset's build without GoogleTest configured, want it to stop"
fi
stop=$(grep 'GoogleTest not found' "$work/configure-preset.log" || true)
packages=$(sed -n 's/^default: *//p' "$source/scripts/debian-packages.txt")
[ "$(printf '%s\n' "$stop" | sed '/^$/d' | wc -l)" = 1 ] ||
  say "a preset's build without GoogleTest did not stop with one line: $(cat "$work/configure-preset.log")"
for p in $packages; do
  case $stop in *"$p"*) ;; *) say "the line that stops the build does not name $p: $stop" ;; esac
done

# With GoogleTest where the machine has it: configuring only.
cmake -S "$source" -B "$work/with-tests" -DCMAKE_C_COMPILER="$2" -DCMAKE_CXX_COMPILER="$3" \
  >"$work/configure-with-tests.log" 2>&1 ||
  { cat "$work/configure-with-tests.log" >&2; echo "configuring with the tests failed" >&2; exit 1; }
if grep -i -E 'mingw|windows|wine' "$work/configure-with-tests.log" >&2; then
  say "a plain configure speaks of the Windows cross builds (above)"
fi
grep -qx 'PHYSIORATE_WINDOWS_TESTS:BOOL=OFF' "$work/with-tests/CMakeCache.txt" ||
  say "the Windows cross builds are not off by default"

finish "plain build: tests off, library and physiorate-replay in Release, stripped when installed with --strip; nothing of MinGW without asking"
