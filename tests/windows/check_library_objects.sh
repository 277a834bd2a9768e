#!/bin/sh
# SPDX-License-Identifier: MIT
# The library state check (tests/check_library_state.sh) over the object
# files of a Windows build of physiorate.dll, found in its CMake target
# folder; fails when there are none.
# Usage: check_library_objects.sh NM OBJDUMP TARGET-DIR
set -eu
objects=$(find "$3" -name '*.cpp.obj' | sort)
[ -n "$objects" ] || { echo "no object files in $3"; exit 1; }
# shellcheck disable=SC2086 # one path per word; the build's paths have no spaces
exec "$(dirname "$0")/../check_library_state.sh" "$1" "$2" $objects
