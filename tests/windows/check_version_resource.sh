#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the version resource of physiorate.dll: its fixed part carries
# VERSION as file and product version (major.minor.patch.0), and its
# strings name the product, describe it and repeat the version.
# Usage: check_version_resource.sh WRESTOOL DLL VERSION
. "$(dirname "$0")/../prelude.sh"
wrestool=$1
dll=$2
version=$3

"$wrestool" -x --type=16 --raw "$dll" >"$work/version.bin"
[ -s "$work/version.bin" ] || { say "no version resource in $dll"; exit 1; }

# VS_FIXEDFILEINFO: the signature 0xFEEF04BD, the structure version, then
# file version (most, least significant halves) and product version.
IFS=. read -r major minor patch <<<"$version"
want_ms=$(printf '%08x' $(((major << 16) | minor)))
want_ls=$(printf '%08x' $((patch << 16)))
fixed=$(od -An -v -tx4 -w4 "$work/version.bin" | tr -d ' ' |
  awk 'n && n-- {printf "%s ", $1} $1 == "feef04bd" {n = 5}')
read -r _ file_ms file_ls product_ms product_ls <<<"$fixed"
for got in "${file_ms:-}/${file_ls:-}" "${product_ms:-}/${product_ls:-}"; do
  if [ "$got" != "$want_ms/$want_ls" ]; then
    say "fixed version $got, want $want_ms/$want_ls ($version.0)"
  fi
done

# The strings are UTF-16; a key is followed by its value.
strings=$(iconv -c -f UTF-16LE -t UTF-8 "$work/version.bin" | tr '\0' '\n' | grep -v '^$' || true)
value() { printf '%s\n' "$strings" | awk -v key="$1" 'found {print; exit} $0 ~ key "$" {found = 1}'; }
for pair in "FileVersion=$version" "ProductVersion=$version" "ProductName=physiorate" \
  "OriginalFilename=physiorate.dll"; do
  key=${pair%%=*}
  got=$(value "$key")
  [ "$got" = "${pair#*=}" ] || { say "$key is '$got', want '${pair#*=}'"; }
done
[ -n "$(value FileDescription)" ] || { say "no FileDescription"; }

finish "version resource: $version, $(value ProductName): $(value FileDescription)"
