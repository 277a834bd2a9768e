#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# Each release package works from where it is unpacked, alone: the
# .tar.gz, and the three .deb files extracted with dpkg-deb -x as an
# installation would lay them.  From each tree the example consumer is
# built through its CMake package and through pkg-config and run (its rates
# compared), and physiorate-replay runs on the library beside it.
# Usage: check_package_consumers.sh PACKAGE_DIR VERSION LIBDIR SOURCE_DIR
. "$(dirname "$0")/../prelude.sh"
dir=$1
version=$2
libdir=$3
source=$4
expected="0 0 0 20 20 20"

mkdir -p "$work/tgz" "$work/deb"
tar -xzf "$dir/physiorate-$version-Linux.tar.gz" -C "$work/tgz"
for f in "$dir"/*_"$version"_*.deb; do dpkg-deb -x "$f" "$work/deb"; done

# consume NAME PREFIX
consume() {
  local name=$1 prefix=$2 out
  [ -e "$prefix/$libdir/libphysiorate.so.$version" ] ||
    { say "$name: no $libdir/libphysiorate.so.$version"; return; }
  # Through the CMake package, found in this tree and nowhere else.
  if cmake -S "$source/examples/consumer" -B "$work/$name-cmake" \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF \
      -DCMAKE_BUILD_RPATH="$prefix/$libdir" >"$work/$name-cmake.log" 2>&1 &&
     cmake --build "$work/$name-cmake" >>"$work/$name-cmake.log" 2>&1; then
    found=$(sed -n 's/^physiorate_DIR:PATH=//p' "$work/$name-cmake/CMakeCache.txt")
    [ "$found" = "$prefix/$libdir/cmake/physiorate" ] || say "$name: CMake found the package in $found"
    out=$("$work/$name-cmake/consumer") || say "$name: the CMake consumer failed"
    [ "$out" = "$expected" ] || say "$name: the CMake consumer printed '$out', want '$expected'"
  else
    cat "$work/$name-cmake.log" >&2; say "$name: the CMake consumer did not build"
  fi
  # Through pkg-config, with this tree's .pc file alone.
  local flags
  if flags=$(PKG_CONFIG_LIBDIR="$prefix/$libdir/pkgconfig" pkg-config --cflags --libs physiorate); then
    # shellcheck disable=SC2086
    cc -std=c99 -Wall -Wextra -Werror -o "$work/$name-pc" "$source/examples/consumer/consumer.c" \
      $flags -Wl,-rpath,"$prefix/$libdir" || { say "$name: the pkg-config consumer did not build"; return; }
    out=$("$work/$name-pc") || say "$name: the pkg-config consumer failed"
    [ "$out" = "$expected" ] || say "$name: the pkg-config consumer printed '$out', want '$expected'"
  else
    say "$name: pkg-config does not find physiorate"
  fi
  # The replay host runs on the library beside it.
  if [ -x "$prefix/bin/physiorate-replay" ]; then
    "$prefix/bin/physiorate-replay" --channel rr --times /dev/stdin >/dev/null \
      <<<$'0\n3\n6\n9\n12' || say "$name: physiorate-replay fails"
  else
    say "$name: no bin/physiorate-replay"
  fi
}

consume tgz "$work/tgz/physiorate-$version-Linux"
consume deb "$work/deb/usr"

finish "consumers built and run from the .tar.gz and the .deb files: $expected"
