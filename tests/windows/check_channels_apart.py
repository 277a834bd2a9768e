#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Fails when two channels' records share a cache line in physiorate.dll.

PE/COFF symbols carry no size, so each record is taken to reach up to the
next symbol's address in the DLL's symbol table (`nm -n`): more than its
size, never less, so the check can only be stricter than the records' own
extent.  The line is 64 bytes, or this machine's first data cache's
coherency line where that is longer.  A DLL without the three records'
symbols fails: nothing could be checked.

Usage: check_channels_apart.py NM DLL
"""
import re
import subprocess
import sys

SYSFS = "/sys/devices/system/cpu/cpu0/cache/index0/coherency_line_size"
RECORD = re.compile(r"\(anonymous namespace\)::(hr|pr|rr)_channel$")


def line_size():
    try:
        with open(SYSFS, encoding="ascii") as f:
            return max(64, int(f.read()))
    except (OSError, ValueError):
        return 64


def main(nm, dll):
    listed = subprocess.run([nm, "-n", "-C", dll], capture_output=True,
                            text=True, check=True).stdout.splitlines()
    symbols = []
    for text in listed:
        address, _, rest = text.partition(" ")
        if re.fullmatch(r"[0-9a-fA-F]+", address):
            symbols.append((int(address, 16), rest.split(" ", 1)[-1]))
    line = line_size()
    spans = {}
    for index, (address, name) in enumerate(symbols):
        found = RECORD.search(name)
        if not found:
            continue
        after = [a for a, _ in symbols[index + 1:] if a > address]
        end = after[0] if after else address + 1
        spans[found.group(1)] = (address // line, (end - 1) // line)
        print("%s_channel: bytes 0x%x to at most 0x%x, lines %d to %d of %d "
              "bytes" % (found.group(1), address, end - 1, address // line,
                         (end - 1) // line, line))
    if len(spans) != 3:
        print("found %d of the three channel records" % len(spans))
        return 1
    failed = 0
    names = sorted(spans)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if spans[a][0] <= spans[b][1] and spans[b][0] <= spans[a][1]:
                print("%s and %s may share a cache line" % (a, b))
                failed = 1
    return failed


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
