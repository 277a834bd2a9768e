#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the two import libraries of physiorate.dll and the hosts linked
# against them:
#   - each library defines, for each of the six functions, its call thunk
#     and its __imp_ pointer under the C names of the architecture (on x86
#     with the leading underscore: _CalcHR and __imp__CalcHR, which is what
#     a cdecl caller links against), and no other symbol but the import
#     descriptors;
#   - each linked host's import table names physiorate.dll with exactly the
#     six plain names, and imports nothing else but system DLLs.
# Usage: check_import_libraries.sh OBJDUMP NM x64|x86 BUILD_DIR
. "$(dirname "$0")/../prelude.sh"
objdump=$1
nm=$2
arch=$3
dir=$4
six=(CalcHR CalcPR CalcRR MRI_HR_Cal MRI_PR_Cal MRI_RR_Cal)
prefix=""
[ "$arch" = x86 ] && prefix=_

want_symbols=$(for f in "${six[@]}"; do echo "$prefix$f"; echo "__imp_$prefix$f"; done | sort)
for lib in physiorate.lib libphysiorate.dll.a; do
  [ -f "$dir/$lib" ] || { say "missing: $dir/$lib"; continue; }
  symbols=$("$nm" --defined-only "$dir/$lib" | awk 'NF >= 3 {print $3}' |
    grep -Ev '^[.@]|^__IMPORT_DESCRIPTOR_|^__NULL_IMPORT_DESCRIPTOR$|_NULL_THUNK_DATA$|^_*head_|_iname$' |
    sort -u)
  if [ "$symbols" != "$want_symbols" ]; then
    say "$lib: symbols differ from the six thunks and __imp_ pointers:"
    say "$(diff <(echo "$want_symbols") <(echo "$symbols") || true)"
  fi
done

want_imports=$(printf '%s\n' "${six[@]}")
for host in linked_host_mingw.exe linked_host_msvc_lib.exe; do
  dump=$("$objdump" -p "$dir/$host")
  # The member names listed under "DLL Name: physiorate.dll", up to the
  # next blank line.
  names=$(printf '%s\n' "$dump" | awk '
    /DLL Name:/ {on = (tolower($3) == "physiorate.dll"); next}
    on && /^[ \t]*$/ {on = 0}
    on && /^[ \t]*[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_]/ {print $3}' | sort)
  if [ "$names" != "$want_imports" ]; then
    say "$host: imports from physiorate.dll differ from the six:"; say "$names"
  fi
  for d in $(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: \(.*\)$/\1/p' | tr 'A-Z' 'a-z'); do
    case "$d" in
      physiorate.dll|kernel32.dll|msvcrt.dll|api-ms-win-*.dll) ;;
      *) say "$host imports $d" ;;
    esac
  done
done

finish "$arch: both import libraries hold the six, both hosts import the six from physiorate.dll"
