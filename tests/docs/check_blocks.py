#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Every command and code block of the README and the guides says which
test runs it.

Each fenced block must follow, on the line before it (blank lines
between allowed), a marker:
  <!-- run by: TEST -->       the test, registered by an add_test() of the
                              project, that runs the block as it stands
  <!-- readme_host: NAME -->  a block of the README's host, which the test
                              readme_host_from_build_tree runs
  <!-- not run: REASON -->    a block no test here can run (a Windows
                              command line, a synopsis), with the reason
A block without a marker, or naming a test that no add_test() registers,
fails the check.

What it does not do: it does not run the blocks (the tests named do), and
it cannot tell whether a test named runs the block it is marked on.

Usage: check_blocks.py SOURCE_DIR
"""

import re
import sys
from pathlib import Path

DOCUMENTS = ("README.md", "docs/host-guide.md", "docs/replay.md",
             "docs/python.md", "docs/packaging.md", "docs/benchmarks.md")
MARKER = re.compile(r"^<!-- (run by|readme_host|not run): (.+) -->$")


def registered(source):
    """The names of every test that an add_test() of the project makes."""
    names = set()
    for path in source.rglob("CMakeLists.txt"):
        if "build" in path.relative_to(source).parts:
            continue
        names |= set(re.findall(r"add_test\(\s*NAME\s+([A-Za-z0-9_]+)",
                                path.read_text()))
    return names


def blocks(text):
    """(line, marker or None) of every fenced block's opening line."""
    lines, inside, last = text.split("\n"), False, None
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            if not inside:
                yield number, last
            inside = not inside
            continue
        if not inside and line.strip():
            last = MARKER.match(line.strip())


def main():
    source = Path(sys.argv[1])
    tests = registered(source)
    faults, count = [], 0
    for name in DOCUMENTS:
        path = source / name
        if not path.exists():
            faults.append(f"{name}: missing")
            continue
        for line, marker in blocks(path.read_text()):
            count += 1
            where = f"{name}:{line}"
            if marker is None:
                faults.append(f"{where}: a block with no marker saying which "
                              "test runs it")
            elif marker.group(1) == "run by":
                for test in re.split(r",\s*", marker.group(2)):
                    if test not in tests:
                        faults.append(f"{where}: no add_test() registers "
                                      f"'{test}'")
    for fault in faults:
        print("FAULT " + fault)
    print(f"{count} blocks in {len(DOCUMENTS)} documents, "
          f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
