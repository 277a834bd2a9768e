#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Flash and RAM that the library costs a program, whole and per channel:
the core's archive is linked alone with the test programs' linker script
and --gc-sections, keeping the exports of the whole library or of one
channel, and the output sections are measured.  So the figures include
what linking adds: alignment padding between records and, on a core
without a divide instruction, the division helpers from libgcc (counted in
each channel that needs them, once in the whole).  Flash is code,
constants and the initial values of initialised records; RAM is the
records, initialised or zeroed.

Prints "flash PART<tab>BYTES" and "ram PART<tab>BYTES" for PART whole, HR,
PR, RR, then "flash division helpers<tab>BYTES": the helpers' part of the
whole (0 on a core with a divide instruction).

Usage: sizes.py CC COMPILE_FLAGS_FILE LINKER_SCRIPT SIZE NM ARCHIVE
"""
import os
import subprocess
import sys
import tempfile

PARTS = {
    "whole": ["CalcHR", "CalcPR", "CalcRR", "MRI_HR_Cal", "MRI_PR_Cal", "MRI_RR_Cal"],
    "HR": ["CalcHR", "MRI_HR_Cal"],
    "PR": ["CalcPR", "MRI_PR_Cal"],
    "RR": ["CalcRR", "MRI_RR_Cal"],
}
FLASH = {".text", ".ARM.exidx", ".data"}
RAM = {".data", ".bss"}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True,
                          text=True).stdout


def link(cc, flags, script, archive, exports, output):
    keep = [f"-Wl,--undefined={name}" for name in exports]
    run(cc, *flags, "-nostdlib", "-T", script, "-Wl,--gc-sections",
        f"-Wl,--entry={exports[0]}", *keep, archive, "-lgcc", "-o", output)


def section_sizes(size, program):
    sizes = {}
    for line in run(size, "-A", program).splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1].isdigit():
            sizes[parts[0]] = int(parts[1])
    return sizes


def helper_bytes(nm, archive, program):
    """Bytes of the program's code at the addresses of the archive's
    undefined symbols (an alias takes the size of the sized symbol at its
    address)."""
    undefined = {line.split()[1] for line in run(nm, archive).splitlines()
                 if line.split()[:1] == ["U"]}
    sized, wanted = {}, set()
    for line in run(nm, "-S", program).splitlines():
        parts = line.split()
        address = int(parts[0], 16) & ~1 if parts else 0
        if len(parts) == 4 and parts[2] in "tTW":
            sized[address] = int(parts[1], 16)
        if parts and parts[-1] in undefined:
            wanted.add(address)
    return sum(sized[address] for address in wanted)


def main():
    cc, flags_file, script, size, nm, archive = sys.argv[1:7]
    with open(flags_file, encoding="utf-8") as f:
        flags = f.read().split()
    with tempfile.TemporaryDirectory() as work:
        lines = []
        for part, exports in PARTS.items():
            program = os.path.join(work, f"{part}.elf")
            link(cc, flags, script, archive, exports, program)
            sizes = section_sizes(size, program)
            lines.append(f"flash {part}\t{sum(sizes.get(s, 0) for s in FLASH)}")
            lines.append(f"ram {part}\t{sum(sizes.get(s, 0) for s in RAM)}")
            if part == "whole":
                helpers = helper_bytes(nm, archive, program)
    print("\n".join(sorted(lines, key=lambda l: not l.startswith("flash"))))
    print(f"flash division helpers\t{helpers}")


if __name__ == "__main__":
    main()
