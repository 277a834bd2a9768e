#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The one version of project() must be the version of everything that
# carries one: the header's macros, the library's file name and SONAME,
# the .pc file, the CMake package's version file, and the tools' --version.
# Installs the build into a temporary prefix and reads each there.
# Usage: check_versions.sh BUILD_DIR VERSION [TOOL...]
. "$(dirname "$0")/../prelude.sh"
build=$1
version=$2
shift 2
IFS=. read -r major minor patch <<<"$version"
prefix=$work/prefix
differs() { printf '%s is %s, want %s\n' "$1" "'$2'" "'$3'" >&2; fail=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
so=$(find "$prefix" -name "libphysiorate.so.$version" -print -quit)
[ -n "$so" ] || { echo "no libphysiorate.so.$version installed" >&2; exit 1; }
libdir=$(dirname "$so")

# The header's macros, as a C host compiles them from the installed header.
cat >"$work/version.c" <<'C'
#include <stdio.h>
#include <physiorate.h>
int main(void) {
  printf("%d %d %d %s\n", PHYSIORATE_VERSION_MAJOR, PHYSIORATE_VERSION_MINOR,
         PHYSIORATE_VERSION_PATCH, PHYSIORATE_VERSION_STRING);
  return 0;
}
C
cc -std=c99 -Wall -Werror -I"$prefix/include" -o "$work/version" "$work/version.c"
got=$("$work/version")
[ "$got" = "$major $minor $patch $version" ] ||
  differs "the header's PHYSIORATE_VERSION_MAJOR/_MINOR/_PATCH/_STRING" "$got" "$major $minor $patch $version"

soname=$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libphysiorate.so.$major" ] || differs "the SONAME" "$soname" "libphysiorate.so.$major"
link=$(readlink "$libdir/libphysiorate.so.$major" || true)
[ "$link" = "libphysiorate.so.$version" ] ||
  differs "the SONAME link's target" "$link" "libphysiorate.so.$version"

got=$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --modversion physiorate)
[ "$got" = "$version" ] || differs "the .pc file's Version" "$got" "$version"

# The CMake package's version file: its version, and the same-major rule.
verfile=$libdir/cmake/physiorate/physiorateConfigVersion.cmake
ask() { # ask WANTED: prints PACKAGE_VERSION and whether WANTED is compatible
  cat >"$work/ask.cmake" <<CM
set(PACKAGE_FIND_VERSION "$1")
string(REPLACE "." ";" parts "$1")
list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
include("$verfile")
message("\${PACKAGE_VERSION} \${PACKAGE_VERSION_COMPATIBLE}")
CM
  cmake -P "$work/ask.cmake" 2>&1
}
got=$(ask "$major.0")
[ "$got" = "$version TRUE" ] || differs "the CMake package's version for $major.0" "$got" "$version TRUE"
got=$(ask "$((major + 1)).0")
[ "$got" = "$version FALSE" ] ||
  differs "the CMake package's version for $((major + 1)).0" "$got" "$version FALSE"

# The tools say the same version.
for tool in "$@"; do
  name=$(basename "$tool")
  if out=$("$tool" --version 2>&1); then
    grep -qE -- "(^| )${version//./\\.}\$" <<<"$out" || differs "$name --version" "$out" "a line ending in $version"
  else
    printf '%s --version failed: %s\n' "$name" "$out" >&2; fail=1
  fi
done

finish "version $version: header, library, SONAME, .pc, CMake package and $# tools agree"
