#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs on Debian 12 what physiorate's builds and checks need: every
# group of scripts/debian-packages.txt, or only the groups named.  Runs
# apt-get as root directly, or through sudo where the user is not root.
# 32-bit Wine (wine32:i386) needs the i386 architecture, which it adds.
# It installs only packages that are missing and removes nothing; it
# builds nothing and does not touch the working tree.
# Usage: scripts/setup.sh [GROUP...]
set -eu
list=$(dirname "$0")/debian-packages.txt

# The packages of the groups named, or of every group.
packages() {
  sed -e 's/#.*//' "$list" | awk -v want=" $* " '
    /^[a-z0-9-]+:/ {
      group = substr($1, 1, length($1) - 1)
      if (want != "  " && index(want, " " group " ") == 0) next
      for (i = 2; i <= NF; i++) print $i
    }' | sort -u
}

if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "$0: run this as root, or install sudo" >&2
  exit 1
fi

wanted=$(packages "$@")
[ -n "$wanted" ] || { echo "$0: no such group in $list: $*" >&2; exit 1; }
missing=""
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    missing="$missing $p"
done
if [ -z "$missing" ]; then
  echo "every package is installed"
  exit 0
fi

case "$missing" in
  *:i386*)
    dpkg --print-foreign-architectures | grep -qx i386 ||
      $as_root dpkg --add-architecture i386 ;;
esac
echo "installing:$missing"
# Another process may hold the dpkg lock for a while: wait for it.
lock="-o DPkg::Lock::Timeout=600"
# shellcheck disable=SC2086  # one word per package and option
$as_root apt-get $lock update -qq
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get $lock install -y -qq $missing
