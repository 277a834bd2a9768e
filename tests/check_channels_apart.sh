#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when two channels' records share a cache line in the built library,
# as the linker placed them: from the addresses and sizes of the three
# channel records (hr_channel, pr_channel, rr_channel) in its symbol table.
# The line is this machine's (its first data cache's coherency line), at
# least 64 bytes.  A library without those symbols (stripped) fails too:
# nothing could be checked.
# Usage: check_channels_apart.sh NM LIBRARY
set -euo pipefail
nm=$1
lib=$2
sysfs=/sys/devices/system/cpu/cpu0/cache/index0/coherency_line_size
line=64
if [ -r "$sysfs" ] && [ "$(cat "$sysfs")" -gt "$line" ]; then
  line=$(cat "$sysfs")
fi
"$nm" -SC "$lib" | awk -v line="$line" '
  function hex(s,   n, i, d) {
    n = 0
    for (i = 1; i <= length(s); ++i) {
      d = index("0123456789abcdef", tolower(substr(s, i, 1))) - 1
      n = n * 16 + d
    }
    return n
  }
  /\(anonymous namespace\)::(hr|pr|rr)_channel$/ && NF >= 4 {
    name = $NF; sub(/.*::/, "", name)
    first[name] = int(hex($1) / line)
    last[name] = int((hex($1) + hex($2) - 1) / line)
    printf "%s: bytes %d to %d, lines %d to %d of %d bytes\n", name,
      hex($1), hex($1) + hex($2) - 1, first[name], last[name], line
    ++found
  }
  END {
    if (found != 3) { print "found " found + 0 " of the three channel records"; exit 1 }
    for (a in first) for (b in first) {
      if (a < b && first[a] <= last[b] && first[b] <= last[a]) {
        printf "%s and %s share a cache line\n", a, b
        failed = 1
      }
    }
    exit failed
  }'
