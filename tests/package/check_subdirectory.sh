#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# A host project that adds the source tree with add_subdirectory() and
# links physiorate::physiorate: it builds and runs the example consumer,
# and gets the library alone (no tools, no tests of physiorate's own).
# A cross build hands over its toolchain file and emulator in
# PHYSIORATE_TOOLCHAIN and PHYSIORATE_EMULATOR: the host project is built
# for the target and its consumer run under the emulator.
# Usage: check_subdirectory.sh SOURCE_DIR C_COMPILER CXX_COMPILER
. "$(dirname "$0")/../prelude.sh"
source=$1
toolchain=()
[ -z "${PHYSIORATE_TOOLCHAIN:-}" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="$PHYSIORATE_TOOLCHAIN")
read -ra run <<<"${PHYSIORATE_EMULATOR:-}"
expected="0 0 0 20 20 20"

mkdir "$work/host"
cat >"$work/host/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.25)
project(host C)
include(CTest)
add_subdirectory("$source" physiorate)
add_executable(consumer "$source/examples/consumer/consumer.c")
target_link_libraries(consumer PRIVATE physiorate::physiorate)
CM
cmake -S "$work/host" -B "$work/build" "${toolchain[@]}" -DCMAKE_C_COMPILER="$2" -DCMAKE_CXX_COMPILER="$3" \
  >"$work/log" 2>&1 && cmake --build "$work/build" -j4 >>"$work/log" 2>&1 ||
  { cat "$work/log" >&2; echo "the host project did not build" >&2; exit 1; }
out=$("${run[@]}" "$work/build/consumer") || say "the consumer failed"
[ "$out" = "$expected" ] || say "the consumer printed '$out', want '$expected'"
[ ! -e "$work/build/physiorate/tools" ] || say "physiorate's tools were built for the host project"
tests=$(ctest --test-dir "$work/build" -N | sed -n 's/^Total Tests: //p')
[ "$tests" = 0 ] || say "the host project got $tests tests of physiorate's"

finish "add_subdirectory: physiorate::physiorate alone, consumer printed $expected"
