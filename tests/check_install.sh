#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and builds the example consumer
# against it twice, through find_package and through pkg-config, and runs
# both, comparing what each prints with the expected rates.  A cross
# build hands over its toolchain file, C compiler and emulator in
# PHYSIORATE_TOOLCHAIN, CC and PHYSIORATE_EMULATOR, and the consumers are
# built for the target and run under the emulator.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/prelude.sh"
build=$1
source=$2
toolchain=()
[ -z "${PHYSIORATE_TOOLCHAIN:-}" ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE="$PHYSIORATE_TOOLCHAIN")
read -ra run <<<"${PHYSIORATE_EMULATOR:-}"
# An instrumented library needs its runtime in the program that loads it:
# the consumers are built with the build's sanitizer flags.
flags=${PHYSIORATE_CONSUMER_FLAGS:-}
read -ra extra <<<"$flags"
prefix=$work/prefix

# The example consumer prints the respiration rate at each of six breaths.
expected="0 0 0 20 20 20"
# check_consumer NAME PROGRAM: runs it; its exit status and its output must
# both be right.
check_consumer() {
  local output
  if ! output=$("${run[@]}" "$2"); then
    echo "$1 consumer failed (printed: $output)" >&2
    exit 1
  fi
  if [ "$output" != "$expected" ]; then
    echo "$1 consumer printed '$output', expected '$expected'" >&2
    exit 1
  fi
  echo "$1 consumer: $output"
}

version=$(sed -n 's/^project(physiorate VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
cmake --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name 'libphysiorate.so.1' -print -quit)")
for f in libphysiorate.so libphysiorate.so.1 "libphysiorate.so.$version"; do
  [ -e "$libdir/$f" ] || { echo "not installed: $libdir/$f" >&2; exit 1; }
done
[ -f "$prefix/include/physiorate.h" ] || { echo "header not installed" >&2; exit 1; }

cmake -S "$source/examples/consumer" -B "$work/cmake" "${toolchain[@]}" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_RPATH="$libdir" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/cmake" >/dev/null
check_consumer find_package "$work/cmake/consumer"

export PKG_CONFIG_PATH=$libdir/pkgconfig
[ "$(pkg-config --modversion physiorate)" = "$version" ]
# shellcheck disable=SC2046
"${CC:-cc}" -std=c99 -Wall -Wextra -Werror "${extra[@]}" -o "$work/pkgconfig-consumer" \
  "$source/examples/consumer/consumer.c" $(pkg-config --cflags --libs physiorate) \
  -Wl,-rpath,"$libdir"
check_consumer pkg-config "$work/pkgconfig-consumer"

# The replay host, where it is built, finds the installed library beside it.
if [ -e "$prefix/bin/physiorate-replay" ]; then
  "$prefix/bin/physiorate-replay" --channel rr --times /dev/stdin >/dev/null \
    <<<$'0\n3\n6\n9\n12' || { echo "installed physiorate-replay fails" >&2; exit 1; }
  echo "installed physiorate-replay runs"
fi
