#!/usr/bin/env bash
# Runs a Windows program under Wine in a throwaway prefix, from the folder
# that holds it (where physiorate.dll lies too), and passes on its exit code.
# Usage: run_under_wine.sh WINE64 PROGRAM.exe
set -euo pipefail
wine=$1
program=$2
prefix=$(mktemp -d)
trap 'WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
cd "$(dirname "$program")"
WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  "$wine" "$(basename "$program")" </dev/null
