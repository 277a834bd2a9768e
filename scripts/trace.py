#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The trace between the requirements, the code and the tests.

Reads docs/requirements.md (a requirement is a `### ID` heading, its
statement, and the bullets Rationale, Hazard and Code), the GoogleTest
sources under tests/ (a test names what it verifies as the first statement
of its body: RecordProperty("requirements", "ID ID ...")), and the CMake
files (a test registered there names them with
set_property(TEST name... PROPERTY LABELS ID ID ...)).  From these it
writes docs/traceability.md: requirement -> code -> tests -> the workflows
and platforms each test runs in.

  trace.py check [ROOT]   fails when a requirement names no test, a test
                          or docs/anomalies.md names an unknown
                          requirement, a named code location does not
                          exist, or docs/traceability.md is not what
                          `write` gives now
  trace.py write [ROOT]   writes docs/traceability.md

What it does not do: it runs nothing and reads no test result; the results
of a run are read from the JUnit files by scripts/verification_record.py.
It needs Python's standard library alone.
"""
import fnmatch
import os
import re
import sys

REQUIREMENTS = "docs/requirements.md"
TRACEABILITY = "docs/traceability.md"
# Documents that refer to requirements by identifier.
REFERRING = ("docs/anomalies.md",)
ID = r"[A-Z]+(?:-[A-Z0-9]+)+"

# The workflows of scripts/check.sh and what each builds and runs on.
PLATFORMS = {
    "default": "x86-64 Linux, g++",
    "clang": "x86-64 Linux, clang",
    "asan": "x86-64 Linux, g++ with AddressSanitizer and UBSan",
    "tsan": "x86-64 Linux, g++ with ThreadSanitizer",
    "coverage": "x86-64 Linux, g++ with gcov",
    "fuzz": "x86-64 Linux, clang with libFuzzer, ASan and UBSan",
    "release": "x86-64 Linux, g++, Release build and packages",
    "python": "x86-64 Linux, g++, the Python package with Debian's python3",
    "aarch64": "ARM64 Linux, g++ cross build under qemu-aarch64",
}
WORKFLOWS = tuple(PLATFORMS)

# Where each test runs, by the file that registers it, then by name: the
# library's suite runs everywhere but in the fuzz build, the tools' tests
# where the tools are built, the checks of an uninstrumented binary only in
# uninstrumented builds.  The end of scripts/check.sh fails when a test
# named here did not run and pass in a workflow that ran, so this table
# cannot claim more than the builds do.
LIBRARY = ("default", "clang", "asan", "tsan", "coverage", "release",
           "aarch64")
TOOLS = ("default", "clang", "asan", "tsan", "release")
BY_FILE = {
    "tests": LIBRARY,
    "tests/package": LIBRARY,
    "tests/replay": TOOLS,
    "tests/disclose": TOOLS,
    "tests/chart": TOOLS,
    "tests/commands": TOOLS,
    "tests/common": TOOLS,
    "tests/io": TOOLS,
    "python": ("python",),
    "cmake/WindowsBuild.cmake": ("default",),
    "bench": ("default",),
    "fuzz": ("fuzz",),
}
UNINSTRUMENTED = ("default", "clang", "release", "aarch64")
BY_NAME = {
    "binary_interface": UNINSTRUMENTED,
    "library_runs_nothing_at_load": UNINSTRUMENTED,
    # The release build has no debug information to read the types from.
    "abi_baseline": ("default", "clang", "aarch64"),
    "package_*": ("release",),
    "plain_build_without_googletest": ("release",),
}
# Values of the variables in registered test names.
NAME_VARIABLES = {"arch": ("x64", "x86")}
WINDOWS_PLATFORMS = {"x64": "Windows x64 under Wine",
                     "x86": "Windows x86 under Wine"}


class Requirement:
    def __init__(self, ident, area, line):
        self.ident = ident
        self.area = area
        self.line = line
        self.statement = ""
        self.rationale = ""
        self.hazard = ""
        self.code = []  # (path, symbol)


class Test:
    def __init__(self, name, kind, source, requirements, workflows):
        self.name = name          # as CTest names it, or S.N of a test body
        self.kind = kind          # "gtest", "gtest cases" or "ctest"
        self.source = source
        self.requirements = requirements
        self.workflows = workflows

    def pattern(self):
        """The CTest names of this test, as a regular expression."""
        if self.kind == "ctest":
            return re.compile(re.escape(self.name) + r"\Z")
        suite, name = self.name.split(".")
        return re.compile(r"(?:\w+/)?%s\.%s(?:/\w+|<.*>)?\Z" %
                          (re.escape(suite), re.escape(name)))

    def platforms(self):
        arch = self.name.rsplit("_", 1)[-1]
        if self.name.startswith("windows_") and arch in WINDOWS_PLATFORMS:
            return {w: WINDOWS_PLATFORMS[arch] for w in self.workflows}
        return {w: PLATFORMS[w] for w in self.workflows}


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


def parse_requirements(root, errors):
    areas = []
    requirements = {}
    current = None
    field = None
    for number, line in enumerate(read(root, REQUIREMENTS).splitlines(), 1):
        if line.startswith("## "):
            areas.append(line[3:].strip())
            current = None
            continue
        heading = re.match(r"### (\S+)\s*$", line)
        if heading:
            ident = heading.group(1)
            if not re.fullmatch(ID, ident):
                errors.append("%s:%d: %s is no requirement identifier"
                              % (REQUIREMENTS, number, ident))
            if ident in requirements:
                errors.append("%s:%d: %s is given twice"
                              % (REQUIREMENTS, number, ident))
            current = Requirement(ident, areas[-1] if areas else "", number)
            requirements[ident] = current
            field = "statement"
            continue
        if current is None:
            continue
        bullet = re.match(r"- (Rationale|Hazard|Code): (.*)", line)
        if bullet:
            field = bullet.group(1).lower()
            text = bullet.group(2).strip()
        elif line.strip():
            text = line.strip()
        else:
            continue
        if field == "code":
            current.code += parse_code(text, number, errors)
        else:
            old = getattr(current, field)
            setattr(current, field, (old + " " + text).strip())
    for r in requirements.values():
        for field in ("statement", "rationale", "code"):
            if not getattr(r, field):
                errors.append("%s:%d: %s has no %s"
                              % (REQUIREMENTS, r.line, r.ident, field))
    return areas, requirements


def parse_code(text, number, errors):
    locations = []
    for part in text.split(";"):
        names = re.findall(r"`([^`]+)`", part)
        if len(names) != 2:
            errors.append("%s:%d: a code location is `file` `symbol`: %s"
                          % (REQUIREMENTS, number, part.strip()))
            continue
        locations.append((names[0], names[1]))
    return locations


def locate(root, path, symbol):
    """The line of the symbol's first occurrence in the file, or None.

    For A::b, the first line holding b after the first line holding A."""
    full = os.path.join(root, path)
    if not os.path.isfile(full):
        return None
    lines = read(root, path).splitlines()
    start = 0
    for part in symbol.split("::"):
        word = re.compile(r"(?<![\w-])%s(?![\w-])" % re.escape(part))
        for index in range(start, len(lines)):
            if word.search(lines[index]):
                start = index
                break
        else:
            return None
    return start + 1


TEST_MACRO = re.compile(
    r"\b(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*(\w+)\s*,\s*(\w+)\s*"
    r"\)\s*\{")
RECORD = re.compile(r'(?:this->)?RecordProperty\(\s*"requirements"\s*,\s*'
                    r'((?:"[^"]*"\s*)+)\)\s*;')
# The same, as the first statement of a body (comments may come before it).
FIRST_RECORD = re.compile(r"\s*(?://[^\n]*\n\s*)*" + RECORD.pattern)


def source_files(root, suffixes):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs
                         if not d.startswith(".") and d != "build")
        for name in sorted(files):
            if name.endswith(suffixes) or name in suffixes:
                yield os.path.relpath(os.path.join(folder, name), root)


def workflows_of(registered_in, name):
    for pattern, workflows in BY_NAME.items():
        if fnmatch.fnmatchcase(name, pattern):
            return workflows
    folder = registered_in
    while folder:
        if folder in BY_FILE:
            return BY_FILE[folder]
        folder = os.path.dirname(folder)
    return ()


def parse_gtests(root, errors):
    tests = []
    for path in source_files(root, (".cpp",)):
        if not path.startswith("tests" + os.sep):
            continue
        text = read(root, path)
        claimed = set()
        for match in TEST_MACRO.finditer(text):
            macro, suite, name = match.groups()
            record = FIRST_RECORD.match(text, match.end())
            ids = []
            if record:
                claimed.add(record.start(1))
                ids = re.findall(r"\S+", "".join(
                    re.findall(r'"([^"]*)"', record.group(1))))
            kind = "gtest cases" if macro != "TEST" and macro != "TEST_F" \
                else "gtest"
            tests.append(Test("%s.%s" % (suite, name), kind, path, ids,
                              workflows_of(os.path.dirname(path), suite)))
        for stray in RECORD.finditer(text):
            if stray.start(1) not in claimed:
                line = text.count("\n", 0, stray.start()) + 1
                errors.append("%s:%d: RecordProperty(\"requirements\", ...) "
                              "must be the first statement of a test body"
                              % (path, line))
    return tests


LABELS = re.compile(r"set_property\(\s*TEST\s+([^)]*?)\s+(?:APPEND\s+)?"
                    r"PROPERTY\s+LABELS\s+([^)]*)\)")


def parse_ctests(root, errors):
    tests = []
    for path in source_files(root, ("CMakeLists.txt", ".cmake")):
        text = read(root, path)
        for match in LABELS.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            ids = [w for w in match.group(2).split() if re.fullmatch(ID, w)]
            for name in match.group(1).split():
                for expanded in expand(name, path, line, errors):
                    registered = path if path.endswith(".cmake") else \
                        os.path.dirname(path)
                    tests.append(Test(expanded, "ctest", path, ids,
                                      workflows_of(registered, expanded)))
    return tests


def expand(name, path, line, errors):
    names = [name]
    for variable in re.findall(r"\$\{(\w+)\}", name):
        if variable not in NAME_VARIABLES:
            errors.append("%s:%d: no values known for ${%s} in %s"
                          % (path, line, variable, name))
            return []
        names = [n.replace("${%s}" % variable, value)
                 for n in names for value in NAME_VARIABLES[variable]]
    return names


def check_trace(root):
    """The whole trace and every fault found in it."""
    errors = []
    areas, requirements = parse_requirements(root, errors)
    tests = parse_gtests(root, errors) + parse_ctests(root, errors)
    verified = {ident: [] for ident in requirements}
    for test in tests:
        for ident in test.requirements:
            if ident not in requirements:
                errors.append("%s: test %s names %s, which is no requirement"
                              % (test.source, test.name, ident))
            else:
                verified[ident].append(test)
        if test.requirements and not test.workflows:
            errors.append("%s: no workflow is known to run %s"
                          % (test.source, test.name))
    lines = {}
    for r in requirements.values():
        if not verified[r.ident]:
            errors.append("%s:%d: %s names no test"
                          % (REQUIREMENTS, r.line, r.ident))
        for path, symbol in r.code:
            line = locate(root, path, symbol)
            if line is None:
                errors.append("%s:%d: %s names %s in %s, which does not exist"
                              % (REQUIREMENTS, r.line, r.ident, symbol, path))
            lines[(path, symbol)] = line
    check_references(root, requirements, errors)
    return {"areas": areas, "requirements": requirements, "tests": tests,
            "verified": verified, "lines": lines, "errors": errors}


def check_references(root, requirements, errors):
    """Every identifier with a requirement's prefix names a requirement."""
    prefixes = {ident.split("-")[0] for ident in requirements}
    for path in REFERRING:
        if not os.path.isfile(os.path.join(root, path)):
            continue
        for number, line in enumerate(read(root, path).splitlines(), 1):
            for ident in re.findall(ID, line):
                if ident.split("-")[0] in prefixes and \
                        ident not in requirements:
                    errors.append("%s:%d: %s is no requirement"
                                  % (path, number, ident))


def render(trace):
    out = []
    add = out.append
    reqs = trace["requirements"]
    add("<!-- SPDX-License-Identifier: MIT -->")
    add("<!-- generated by scripts/trace.py from docs/requirements.md and "
        "the tests; do not edit -->")
    add("# Traceability")
    add("")
    add("Each requirement of [requirements.md](requirements.md), the code "
        "that implements it, the tests that verify it and the workflows of "
        "`scripts/check.sh` (with their platforms) that run each test. A "
        "GoogleTest test names its requirements in its first statement, "
        "`RecordProperty(\"requirements\", ...)`; a test registered in CMake "
        "names them as its CTest `LABELS` (so `ctest -L ID` runs those). "
        "\"each case\" marks a parameterised or typed test: every one of its "
        "cases verifies the requirements. The results of a run, workflow by "
        "workflow, are in the verification record that `scripts/check.sh` "
        "writes (`build/verification/verification.md`).")
    add("")
    add("Regenerate with `scripts/trace.py write`; the test "
        "`traceability_is_current` fails while this file differs from what "
        "that writes, and when a requirement names no test, a test names an "
        "unknown requirement or a named code location does not exist.")
    add("")
    add("## Requirements per area")
    add("")
    add("| Area | Requirements |")
    add("|---|---|")
    for area in trace["areas"]:
        count = sum(1 for r in reqs.values() if r.area == area)
        add("| %s | %d |" % (area, count))
    add("| all | %d |" % len(reqs))
    add("")
    add("## Workflows and platforms")
    add("")
    add("| Workflow | Platform |")
    add("|---|---|")
    for workflow, platform in PLATFORMS.items():
        add("| `%s` | %s |" % (workflow, platform))
    add("")
    add("The Windows tests (`windows_*_x64`, `windows_*_x86`) run in the "
        "`default` workflow on the DLLs cross-built for each architecture, "
        "under Wine.")
    for area in trace["areas"]:
        add("")
        add("## " + area)
        for r in (r for r in reqs.values() if r.area == area):
            add("")
            add("### " + r.ident)
            add("")
            add(r.statement)
            add("")
            code = []
            for path, symbol in r.code:
                line = trace["lines"].get((path, symbol))
                anchor = "#L%d" % line if line else ""
                code.append("[`%s` `%s`](../%s%s)" % (
                    path + (":%d" % line if line else ""), symbol, path,
                    anchor))
            add("Code: " + "; ".join(code))
            add("")
            add("| Test | Source | Workflows |")
            add("|---|---|---|")
            for test in sorted(trace["verified"][r.ident],
                               key=lambda t: t.name):
                cases = " (each case)" if test.kind == "gtest cases" else ""
                add("| `%s`%s | `%s` | %s |" % (
                    test.name, cases, test.source, workflow_text(test)))
    untraced = sorted({(t.name, t.source) for t in trace["tests"]
                       if not t.requirements})
    add("")
    add("## Tests that name no requirement")
    add("")
    add("Tests of the tools' own details and of helpers; listed so that "
        "nothing is left out silently.")
    add("")
    for name, source in untraced:
        add("- `%s` (`%s`)" % (name, source))
    return "\n".join(out) + "\n"


def workflow_text(test):
    platforms = test.platforms()
    if test.name.startswith("windows_"):
        return ", ".join("`%s` (%s)" % (w, platforms[w])
                         for w in test.workflows)
    return ", ".join("`%s`" % w for w in test.workflows)


def main(argv):
    if len(argv) < 2 or argv[1] not in ("check", "write"):
        sys.stderr.write("usage: trace.py check|write [ROOT]\n")
        return 2
    root = argv[2] if len(argv) > 2 else \
        os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    trace = check_trace(root)
    text = render(trace)
    if argv[1] == "write":
        with open(os.path.join(root, TRACEABILITY), "w",
                  encoding="utf-8") as f:
            f.write(text)
    errors = trace["errors"]
    if argv[1] == "check":
        path = os.path.join(root, TRACEABILITY)
        committed = read(root, TRACEABILITY) if os.path.isfile(path) else ""
        if committed != text:
            errors.append("%s differs from what the trace gives now: run "
                          "scripts/trace.py write" % TRACEABILITY)
    for error in errors:
        sys.stderr.write(error + "\n")
    if not errors:
        print("%d requirements, each with code and tests; %d tests name "
              "them" % (len(trace["requirements"]),
                        sum(1 for t in trace["tests"] if t.requirements)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
