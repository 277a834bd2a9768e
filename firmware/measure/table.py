#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The table of figures per core (docs/firmware.md holds a copy, and the
release zip this file), from each core's measure_core.sh output, with the
build machine's instruction counts beside them as bench/ holds them (the
ceilings of bench/check_instruction_counts.sh, read from there).

Usage: table.py BENCH_CHECK OUTPUT.md CORE=FIGURES.txt...
"""
import re
import sys

LABELS = {"cortex-m0plus": "Cortex-M0+", "cortex-m3": "Cortex-M3",
          "cortex-m4f": "Cortex-M4F", "cortex-m7": "Cortex-M7"}
EXPORTS = ["CalcHR", "CalcPR", "CalcRR", "MRI_HR_Cal", "MRI_PR_Cal", "MRI_RR_Cal"]


def read_figures(path):
    figures = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, _, value = line.rstrip("\n").partition("\t")
            figures[name] = value
    return figures


def host_counts(path):
    with open(path, encoding="utf-8") as f:
        return dict(re.findall(r'ceiling\["([^"]+)"\] = (\d+)', f.read()))


def main():
    bench, output = sys.argv[1:3]
    cores = [arg.split("=", 1) for arg in sys.argv[3:]]
    figures = {core: read_figures(path) for core, path in cores}
    host = host_counts(bench)
    names = [core for core, _ in cores]
    rows = [["bytes: flash (code, constants, initial values) and RAM"]]
    for part in ("whole", "HR", "PR", "RR"):
        rows.append([f"flash, {'whole library' if part == 'whole' else part + ' channel'}"]
                    + [figures[c][f"flash {part}"] for c in names] + [""])
    rows.append(["flash, of the whole: division helpers from libgcc"]
                + [figures[c]["flash division helpers"] for c in names] + [""])
    for part in ("whole", "HR", "PR", "RR"):
        rows.append([f"RAM, {'whole library' if part == 'whole' else part + ' channel'}"]
                    + [figures[c][f"ram {part}"] for c in names] + [""])
    rows.append(["bytes of stack, worst case per export: static / painted"])
    for export in EXPORTS:
        rows.append([f"stack, {export}"]
                    + [f"{figures[c]['stack static ' + export]} / "
                       f"{figures[c]['stack painted ' + export]}" for c in names]
                    + [""])
    rows.append(["instructions per call (build machine: call and loop included)"])
    calls = [k[len("cost "):] for k in figures[names[0]] if k.startswith("cost ")]
    for call in calls:
        rows.append([call] + [figures[c]["cost " + call] for c in names]
                    + [host.get(call, "")])
    header = ["figure"] + [LABELS[c] for c in names] + ["x86-64, bench/ ceilings"]
    lines = ["| " + " | ".join(header) + " |",
             "|" + "---|" * len(header)]
    for row in rows:
        if len(row) == 1:
            row = [f"*{row[0]}*"] + [""] * (len(header) - 1)
        lines.append("| " + " | ".join(row) + " |")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
