#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The worst-case stack depth of each export from the compiler's own
figures: the frame sizes and the call graph that g++ writes with
-fcallgraph-info=su (the same figures as -fstack-usage), summed along the
deepest path from each export.  A callee that the compiler did not build
(the division helpers of libgcc) has no figure there; its frame is read
off its code in the linked program: the registers it pushes and what it
subtracts from sp, along its own calls.

Prints "stack static EXPORT<tab>BYTES" for each export, then "stack
helpers<tab>BYTES": the deepest frame that the helpers add, which only
their division-by-zero branch takes (every divisor in the library is
nonzero).

It does not accept a dynamic or unbounded frame, nor recursion: either
fails.

Usage: stack_static.py CALLGRAPH.ci OBJDUMP NM PROGRAM.elf
"""
import re
import subprocess
import sys

from function_symbols import function_symbols

EXPORTS = ["CalcHR", "CalcPR", "CalcRR", "MRI_HR_Cal", "MRI_PR_Cal", "MRI_RR_Cal"]


def read_graph(path):
    """Frames (bytes, or None for a callee built elsewhere) and edges."""
    frames, edges = {}, {}
    node = re.compile(r'node: \{ title: "([^"]+)" label: "([^"]*)"')
    edge = re.compile(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = node.match(line)
            if m:
                title, label = m.groups()
                size = re.search(r"\\n(\d+) bytes \((\w+)\)", label)
                if size and size.group(2) != "static":
                    sys.exit(f"{title}: a frame of {size.group(2)} size")
                frames[title] = int(size.group(1)) if size else None
                edges.setdefault(title, set())
                continue
            m = edge.match(line)
            if m:
                edges.setdefault(m.group(1), set()).add(m.group(2))
    return frames, edges


def short_name(title):
    return title.rsplit(":", 1)[-1]


def register_count(text):
    count = 0
    for item in text.split(","):
        item = item.strip()
        span = re.fullmatch(r"r(\d+)-r(\d+)", item)
        count += int(span.group(2)) - int(span.group(1)) + 1 if span else 1
    return count


def code_depth(name, objdump, program, table, seen=()):
    """The deepest frame of a function read off its instructions."""
    if name in seen:
        sys.exit(f"{name}: recursion")
    address, size = table[name]
    out = subprocess.run([objdump, "-d", "--no-show-raw-insn",
                          f"--start-address={address}",
                          f"--stop-address={address + size}", program],
                         check=True, capture_output=True, text=True).stdout
    frame, deepest_callee = 0, 0
    for line in out.splitlines():
        push = re.search(r"\tpush(?:\.w)?\s+\{([^}]*)\}", line)
        if push:
            frame += 4 * register_count(push.group(1))
        sub = re.search(r"\tsub(?:\.w)?\s+sp,\s*(?:sp,\s*)?#(\d+)", line)
        if sub:
            frame += int(sub.group(1))
        call = re.search(r"\tbl\s+[0-9a-f]+ <([^>+]+)>", line)
        if call:
            deepest_callee = max(deepest_callee, code_depth(
                call.group(1), objdump, program, table, seen + (name,)))
    return frame + deepest_callee


def main():
    ci, objdump, nm, program = sys.argv[1:5]
    frames, edges = read_graph(ci)
    table = function_symbols(nm, program)
    helper_depth = {}

    def depth(title, seen=()):
        if title in seen:
            sys.exit(f"{title}: recursion")
        if frames.get(title) is None:
            name = short_name(title)
            if name not in helper_depth:
                helper_depth[name] = code_depth(name, objdump, program, table)
            return helper_depth[name]
        below = [depth(t, seen + (title,)) for t in edges.get(title, ())]
        return frames[title] + max(below, default=0)

    for export in EXPORTS:
        print(f"stack static {export}\t{depth(export)}")
    print(f"stack helpers\t{max(helper_depth.values(), default=0)}")


if __name__ == "__main__":
    main()
