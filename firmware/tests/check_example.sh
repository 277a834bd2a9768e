#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds examples/firmware/ against this build installed as the zip lays
# it out, by make or by CMake, and runs it on the core's emulated machine:
# it must end well (its own check of the three rates and of the ring).
# Usage: check_example.sh make|cmake CORE MACHINE BUILD_DIR SOURCE_DIR
set -eu
route=$1 core=$2 machine=$3 build=$4 source=$5
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/physiorate" --component firmware >/dev/null
example=$source/examples/firmware
case "$route" in
  make)
    make -s -C "$example" PHYSIORATE="$work/physiorate" CORE="$core" \
      STARTUP="$source/firmware/startup" BUILD="$work/out"
    program=$work/out/example.elf ;;
  cmake)
    cmake -S "$example" -B "$work/out" -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DCMAKE_TOOLCHAIN_FILE="$source/cmake/arm-none-eabi.cmake" \
      -DPHYSIORATE_ROOT="$work/physiorate" -DPHYSIORATE_CORE="$core" >/dev/null
    cmake --build "$work/out" >/dev/null
    program=$work/out/example.elf ;;
  *) echo "no such route: $route"; exit 2 ;;
esac
sh "$here/run_on_qemu.sh" "$machine" "$program"
