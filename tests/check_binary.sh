#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the built shared library as a loader sees it: exactly the six
# functions exported under plain names, no library named at all (not even
# libc), no undefined symbol but the toolchain's start-up weak ones, and
# the SONAME.  Usage: check_binary.sh LIBRARY
. "$(dirname "$0")/prelude.sh"
lib=$1

exports=$(nm -D --defined-only "$lib" | awk '{print $3}' | sort)
want=$(printf '%s\n' CalcHR CalcPR CalcRR MRI_HR_Cal MRI_PR_Cal MRI_RR_Cal)
if [ "$exports" != "$want" ]; then
  say "exports differ from the six functions:"; say "$exports"
fi
# Each of the six is a function.
if nm -D --defined-only "$lib" | awk '$2 != "T" {bad=1} END {exit !bad}'; then
  say "an export is not a text symbol:"; nm -D --defined-only "$lib" >&2
fi

needed=$(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for n in $needed; do
  say "names $n (NEEDED): the library must name no library"
done

soname=$(readelf -d "$lib" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
if [ "$soname" != "libphysiorate.so.1" ]; then
  say "SONAME is '$soname', want libphysiorate.so.1"
fi

# Undefined symbols: only the weak start-up hooks of the toolchain's crt
# files may appear (a weak reference needs nothing at run time).
undefined=$(nm -D --undefined-only "$lib" | awk '{print $1 " " $2}')
while read -r kind name; do
  [ -n "$kind" ] || continue
  case "$kind:$name" in
    w:__cxa_finalize*|w:__gmon_start__|w:_ITM_deregisterTMCloneTable|w:_ITM_registerTMCloneTable) ;;
    *) say "undefined symbol: $kind $name" ;;
  esac
done <<< "$undefined"

finish "exports, NEEDED, undefined symbols and SONAME as expected"
