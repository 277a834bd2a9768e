#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Holds each core's figures (measure_core.sh) to their ceilings, and the
two stack measurements to each other.

Ceilings: one line per figure, "CORE<tab>FIGURE<tab>CEILING"; each is the
figure when it was last lowered, so that any growth fails here first.  A
ceiling without its figure fails too.

Stacks: the ceilings are on the static depths; the painted depth of an export must equal the static one, or, on
a core whose division helpers push a frame on their division-by-zero
branch alone (which no call takes), the static one less that frame.

Usage: check_figures.py CEILINGS CORE=FIGURES.txt...
"""
import sys

EXPORTS = ["CalcHR", "CalcPR", "CalcRR", "MRI_HR_Cal", "MRI_PR_Cal", "MRI_RR_Cal"]


def read(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f if line.strip()
                and not line.startswith("#")]


def main():
    ceilings = read(sys.argv[1])
    figures = {}
    for arg in sys.argv[2:]:
        core, path = arg.split("=", 1)
        figures[core] = {name: int(value) for name, value in read(path)}
    failed = False
    for core, name, ceiling in ceilings:
        if core not in figures:
            continue
        value = figures[core].get(name)
        if value is None:
            print(f"{core}: no figure for {name}")
            failed = True
        elif value > int(ceiling):
            print(f"{core}: {name} is {value}, more than {ceiling}")
            failed = True
    for core, f in figures.items():
        helpers = f["stack helpers"]
        for export in EXPORTS:
            static, painted = f[f"stack static {export}"], f[f"stack painted {export}"]
            if painted != static and not (helpers > 0 and painted == static - helpers):
                print(f"{core}: {export} painted {painted} bytes, static {static}"
                      f" (helpers' frame {helpers})")
                failed = True
        for name in f:
            held_by_static = name.startswith(("stack painted", "stack helpers"))
            if not held_by_static and not any(
                    c == core and n == name for c, n, _ in ceilings):
                print(f"{core}: {name} has no ceiling")
                failed = True
    print("figures within their ceilings, stack measurements agreeing"
          if not failed else "FAILED")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
