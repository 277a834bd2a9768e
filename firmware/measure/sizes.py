#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Flash and RAM of a core's library, whole and per channel, from the
sizes of its sections (the library is compiled with one section per
function and per record): flash is code, constants and the initial
values of initialised records; RAM is the records, initialised or
zeroed.  A section belongs to the channel whose estimator type or
exported names it carries; the whole is the sum of the three and of
anything that belongs to none (there is none today: the check fails if
a section fits no channel or more than one, so that the split stays
honest).

Prints "flash PART<tab>BYTES" and "ram PART<tab>BYTES" for PART whole, HR,
PR, RR, then "flash division helpers<tab>BYTES": the code of the helpers
that the library leaves undefined, as linked into PROGRAM (0 on a core
with a divide instruction; their 2-byte division-by-zero hook aside).

Usage: sizes.py SIZE NM ARCHIVE PROGRAM.elf
"""
import re
import subprocess
import sys

# The marks of each channel in section names: its exports, its records,
# its estimator type's template arguments (mangled).
CHANNELS = {
    "HR": re.compile(r"CalcHR|MRI_HR_Cal|hr_averager|hr_counter|Lt98ELt1200E"),
    "PR": re.compile(r"CalcPR|MRI_PR_Cal|pr_averager|pr_counter|Lt39ELt480E"),
    "RR": re.compile(r"CalcRR|MRI_RR_Cal|rr_estimator|rr_counter|BreathIntervalEstimator"),
}
FLASH = re.compile(r"^\.(text|rodata|data)(\.|$)")
RAM = re.compile(r"^\.(data|bss)(\.|$)")


def main():
    size, nm, archive, program = sys.argv[1:5]
    out = subprocess.run([size, "-A", archive], check=True,
                         capture_output=True, text=True).stdout
    totals = {(kind, part): 0 for kind in ("flash", "ram")
              for part in ("whole", *CHANNELS)}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) != 3 or not parts[1].isdigit():
            continue
        section, bytes_ = parts[0], int(parts[1])
        kinds = [k for k, rule in (("flash", FLASH), ("ram", RAM))
                 if rule.match(section)]
        if not kinds or bytes_ == 0:
            continue
        owners = [c for c, rule in CHANNELS.items() if rule.search(section)]
        if len(owners) != 1:
            sys.exit(f"{section}: belongs to {owners or 'no channel'}")
        for kind in kinds:
            totals[(kind, "whole")] += bytes_
            totals[(kind, owners[0])] += bytes_
    for (kind, part), value in totals.items():
        print(f"{kind} {part}\t{value}")
    print(f"flash division helpers\t{helper_bytes(nm, archive, program)}")


def helper_bytes(nm, archive, program):
    """Bytes of the program's code at the addresses of the archive's
    undefined symbols (an alias takes the size of the sized symbol at its
    address)."""
    def run(path):
        return subprocess.run([nm, "-S", path], check=True,
                              capture_output=True, text=True).stdout
    undefined = {line.split()[1] for line in run(archive).splitlines()
                 if line.split()[:1] == ["U"]}
    sized, wanted = {}, set()
    for line in run(program).splitlines():
        parts = line.split()
        address = int(parts[0], 16) & ~1 if parts else 0
        if len(parts) == 4 and parts[2] in "tTW":
            sized[address] = int(parts[1], 16)
        if parts and parts[-1] in undefined:
            wanted.add(address)
    return sum(sized[address] for address in wanted)


if __name__ == "__main__":
    main()
