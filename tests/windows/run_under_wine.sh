#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs Windows programs under Wine in one throwaway prefix, each from the
# folder that holds it (where physiorate.dll lies too), one after the other;
# fails with the exit code of the first that fails.
# Usage: run_under_wine.sh WINE PROGRAM.exe...
. "$(dirname "$0")/../prelude.sh"
wine=$1
shift
prefix=$work
on_exit 'WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1'
for program in "$@"; do
  echo "== $(basename "$program")"
  (cd "$(dirname "$program")" &&
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
      "$wine" "$(basename "$program")" </dev/null)
done
