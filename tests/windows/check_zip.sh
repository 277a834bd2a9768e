#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks a Windows zip as an integrator receives it, using nothing from the
# build but the zip itself:
#   - it unpacks into one top folder that holds exactly bin/physiorate.dll,
#     lib/physiorate.lib, lib/libphysiorate.dll.a, lib/physiorate.def,
#     include/physiorate.h with every header it includes, and README.md,
#     LICENSE and CHANGELOG.md (each of these three that the source has);
#   - the .def file is the source's, the DLL exports exactly the six at
#     ordinals 1 to 6, imports only system DLLs and has no debug sections;
#   - a C host compiled against the zip's header and linked against each of
#     its import libraries runs under Wine beside the zip's DLL.
# Usage: check_zip.sh ZIP SOURCE_DIR OBJDUMP CC WINE
. "$(dirname "$0")/../prelude.sh"
zip=$1
source=$2
objdump=$3
cc=$4
wine=$5
here=$(cd "$(dirname "$0")" && pwd)

[ -f "$zip" ] || { say "no zip at $zip"; exit 1; }
unzip -q "$zip" -d "$work/unpacked"
top=$(basename "$zip" .zip)
root=$work/unpacked/$top
[ -d "$root" ] || { say "the zip has no top folder $top"; ls -R "$work/unpacked" >&2; exit 1; }

# The headers: physiorate.h and, transitively, each header it includes in
# quotes (system headers are in angle brackets).
headers=()
pending=(physiorate.h)
while [ "${#pending[@]}" -gt 0 ]; do
  h=${pending[0]}
  pending=("${pending[@]:1}")
  case " ${headers[*]:-} " in *" $h "*) continue ;; esac
  headers+=("$h")
  if [ -f "$root/include/$h" ]; then
    while read -r inc; do pending+=("$inc"); done < <(
      sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$root/include/$h")
  fi
done
want=(bin/physiorate.dll lib/physiorate.lib lib/libphysiorate.dll.a lib/physiorate.def README.md)
for h in "${headers[@]}"; do want+=("include/$h"); done
for doc in LICENSE CHANGELOG.md; do
  [ ! -f "$source/$doc" ] || want+=("$doc")
done
want_list=$(printf '%s\n' "${want[@]}" | sort)
got_list=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
if [ "$got_list" != "$want_list" ]; then
  say "files differ from the package's list (< wanted, > found):"
  say "$(diff <(echo "$want_list") <(echo "$got_list") || true)"
fi
extra=$(cd "$work/unpacked" && find . -mindepth 1 -maxdepth 1 ! -name "$top")
[ -z "$extra" ] || { say "beside the top folder: $extra"; }

cmp -s "$root/lib/physiorate.def" "$source/src/boundary/physiorate.def" ||
  { say "lib/physiorate.def differs from the source's"; }
dll=$root/bin/physiorate.dll
if [ -f "$dll" ]; then
  "$here/check_dll.sh" "$objdump" "$dll" || fail=1
  if "$objdump" -h "$dll" | grep -q '\.debug'; then
    say "bin/physiorate.dll carries debug information:"
    "$objdump" -h "$dll" | grep '\.debug' >&2; fail=1
  fi
fi
[ "$fail" -eq 0 ] || exit "$fail"

# A host per import library, built from the zip alone, beside its DLL.
mkdir "$work/run"
cp "$dll" "$work/run/"
for lib in physiorate.lib libphysiorate.dll.a; do
  exe=$work/run/host_${lib%%.*}.exe
  "$cc" -std=c99 -Wall -Wextra -Werror -I "$root/include" -o "$exe" \
    "$here/linked_host.c" "$root/lib/$lib" -static-libgcc
done
"$here/run_under_wine.sh" "$wine" "$work/run/host_physiorate.exe" "$work/run/host_libphysiorate.exe"
echo "$top: contents as listed, DLL stripped with the six exports, hosts linked against both import libraries run"
