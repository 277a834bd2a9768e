#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks physiorate.dll as the Windows loader sees it: exactly the six
# functions exported, undecorated, with ordinals 1 to 6 in alphabetical
# order, and nothing imported but Windows system DLLs (no C++ runtime, no
# libgcc, no winpthread).  Usage: check_dll.sh OBJDUMP DLL
. "$(dirname "$0")/../prelude.sh"
objdump=$1
dll=$2
dump=$("$objdump" -p "$dll")

# The name table lists "[index] name" under "[Ordinal/Name Pointer] Table";
# an export's ordinal is its index plus the ordinal base.  The address table
# must hold the same six entries and no export by ordinal alone.
base=$(printf '%s\n' "$dump" | sed -n 's/.*Ordinal Base \([0-9]*\).*/\1/p')
exports=$(printf '%s\n' "$dump" | awk -v base="${base:-0}" '
  /\[Ordinal\/Name Pointer\] Table/ {on = 1; next}
  on && /^[ \t]*\[/ {gsub(/[\[\]]/, "", $0); print $1 + base " " $2; next}
  on {on = 0}')
addresses=$(printf '%s\n' "$dump" | grep -c '+base\[' || true)
want=$'1 CalcHR\n2 CalcPR\n3 CalcRR\n4 MRI_HR_Cal\n5 MRI_PR_Cal\n6 MRI_RR_Cal'
if [ "$exports" != "$want" ] || [ "$addresses" != 6 ]; then
  say "exports differ from the six functions at ordinals 1 to 6 ($addresses addresses):"
  say "$exports"
fi

imports=$(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: \(.*\)$/\1/p' | tr 'A-Z' 'a-z' | sort -u)
for d in $imports; do
  case "$d" in
    kernel32.dll|msvcrt.dll) ;;
    *) say "imports $d" ;;
  esac
done

finish "exports and ordinals as expected; imports: $(echo $imports)"
