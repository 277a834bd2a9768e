#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Instructions per call on an emulated core, counted exactly: the cost
program (call_cost.c) runs under qemu-system-arm with one instruction per
translation block and every block's execution logged (-singlestep -d
exec,nochain), so that the log holds one line per instruction executed.
Between each probe_begin() and the next probe_end(), the instructions
whose address lies in the library's functions or in the division helpers
that it calls are counted: the call's own instructions from the export's
first to its return, without the caller's argument set-up.

Prints "cost CALL<tab>INSTRUCTIONS" per measured call, in the program's order.

Usage: count_instructions.py RUN_ON_QEMU MACHINE PROGRAM.elf NM ARCHIVE
"""
import os
import re
import subprocess
import sys
import tempfile

from function_symbols import function_symbols


def function_ranges(nm, program, names):
    """Address ranges in the program of the named functions and of their
    aliases; the addresses of probe_begin and probe_end."""
    table = function_symbols(nm, program)
    ranges = []
    for name in names:
        if name not in table:
            sys.exit(f"{name} is not in {program}")
        address, size = table[name]
        ranges.append((address, address + size))
    return ranges, table["probe_begin"][0], table["probe_end"][0]


def library_symbols(nm, archive):
    """The functions the archive defines and the helpers it calls."""
    out = subprocess.run([nm, archive], check=True, capture_output=True,
                         text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "TW":
            names.add(parts[2])
        elif len(parts) == 2 and parts[0] == "U":
            names.add(parts[1])
    return sorted(names)


def main():
    runner, machine, program, nm, archive = sys.argv[1:6]
    ranges, begin, end = function_ranges(nm, program,
                                         library_symbols(nm, archive))
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "trace")
        calls = subprocess.run(
            ["sh", runner, machine, program, "-singlestep", "-d",
             "exec,nochain", "-D", log],
            check=True, capture_output=True, text=True).stdout.splitlines()
        pc = re.compile(r"^Trace \d+: \S+ \[[0-9a-f]+/([0-9a-f]+)/")
        counts, counting = [], None
        with open(log, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = pc.match(line)
                if not m:
                    continue
                address = int(m.group(1), 16)
                if address == begin:
                    counting = 0
                elif address == end and counting is not None:
                    counts.append(counting)
                    counting = None
                elif counting is not None and any(
                        low <= address < high for low, high in ranges):
                    counting += 1
    if len(counts) != len(calls):
        sys.exit(f"{len(calls)} calls named, {len(counts)} counted")
    for name, count in zip(calls, counts):
        print(f"cost {name}\t{count}")


if __name__ == "__main__":
    main()
