#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The trace between the requirements, the code and the tests.

Reads docs/requirements.md (a requirement is a `### ID` heading, its
statement, and the bullets Rationale, Hazard and Code), the GoogleTest
sources under tests/ (a test names what it verifies as the first statement
of its body: RecordProperty("requirements", "ID ID ...")), the CMake files
(a test registered there names them as its LABELS) and the labels that
docs/verification.md documents.  From these it writes
docs/traceability.md (requirement -> code -> tests) and
tests/requirement_labels.cmake, from which CTest gives every GoogleTest
test its identifiers as labels.

  trace.py check [ROOT]   fails when a requirement names no test, a test
                          names an identifier that is no requirement, a
                          label is neither a requirement nor documented, a
                          code entry names no definition, an exported
                          function stands in no code entry, a document's
                          control line is stale, or a generated file is not
                          what `write` gives now
  trace.py write [ROOT]   writes the generated files and the control lines
  trace.py labels ROOT PRESET
                          fails unless every test that `ctest --preset
                          PRESET` lists carries exactly the labels that the
                          trace gives it

A code entry names a file and a symbol; the symbol must be defined there:
for C and C++ a definition that Universal Ctags finds (a declaration
counts only in the public header), in other files an occurrence outside
comments.  Links name the symbol, not a line, so moving code inside a file
changes nothing here.

What it does not do: it runs no test and reads no result, and it keeps no
list of which workflow runs which test (scripts/verification_record.py
reads that from each preset's own test list).  It needs Python's standard
library, Universal Ctags and, for `labels`, CTest.
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

REQUIREMENTS = "docs/requirements.md"
HAZARDS = "docs/hazards.md"
TRACEABILITY = "docs/traceability.md"
LABEL_FILE = "tests/requirement_labels.cmake"
LABEL_TABLE = "docs/verification.md"
LABELLER = "cmake/LabelDiscoveredTests.cmake"
CHANGELOG = "CHANGELOG.md"
EXPORTS = "src/boundary/physiorate.def"
# Written documents that refer to requirements by identifier.
REFERRING = ("docs/anomalies.md",)
# Documents that carry a control line, which `write` keeps current.
CONTROLLED = (REQUIREMENTS, "docs/anomalies.md")
CONTROL = re.compile(r"^Document control: .*$", re.M)
ID = r"[A-Z]+(?:-[A-Z0-9]+)+"
HAZARD = r"HAZ-[0-9]+"
CORES = "firmware/cores.cmake"


def cores(root=os.path.dirname(os.path.dirname(os.path.abspath(__file__)))):
    """The Cortex-M cores, as the firmware build lists them."""
    with open(os.path.join(root, CORES), encoding="utf-8") as f:
        found = re.search(r"^set\(physiorate_all_cores\s+([^)]*)\)", f.read(),
                          re.M)
    return tuple(found.group(1).split()) if found else ()


CASES_LABELS = "tests/cases/labels.cmake"


def cases_labels(
        root=os.path.dirname(os.path.dirname(os.path.abspath(__file__)))):
    """The requirements of the table of cases, as one list for all."""
    with open(os.path.join(root, CASES_LABELS), encoding="utf-8") as f:
        found = re.search(r"^set\(physiorate_cases_labels\s+([^)]*)\)",
                          f.read(), re.M)
    return tuple(found.group(1).split()) if found else ()


# Values of the variables in registered test names and labels.
NAME_VARIABLES = {"arch": ("x64", "x86"), "core": cores(),
                  "physiorate_cases_labels": cases_labels()}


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
    def __init__(self, name, kind, source, labels):
        self.name = name          # as CTest names it, or S.N of a test body
        self.kind = kind          # "gtest", "gtest cases" or "ctest"
        self.source = source
        self.labels = labels      # every label the source gives it

    def requirements(self, known):
        return [label for label in self.labels if label in known]


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return f.read()


# --- Requirements -----------------------------------------------------------

def parse_requirements(root, errors):
    areas, requirements, current, field = [], {}, None, None
    for number, line in enumerate(read(root, REQUIREMENTS).splitlines(), 1):
        if line.startswith("## "):
            areas.append(line[3:].strip())
            current = None
        elif line.startswith("### "):
            current = new_requirement(line, number, areas, requirements,
                                      errors)
            field = "statement"
        elif current is not None:
            field = add_to_requirement(current, field, line, number, errors)
    for r in requirements.values():
        for name in ("statement", "rationale", "code"):
            if not getattr(r, name):
                errors.append("%s:%d: %s has no %s"
                              % (REQUIREMENTS, r.line, r.ident, name))
    return areas, requirements


def new_requirement(line, number, areas, requirements, errors):
    ident = line[4:].strip()
    if not re.fullmatch(ID, ident):
        errors.append("%s:%d: %s is no requirement identifier"
                      % (REQUIREMENTS, number, ident))
    if ident in requirements:
        errors.append("%s:%d: %s is given twice"
                      % (REQUIREMENTS, number, ident))
    requirement = Requirement(ident, areas[-1] if areas else "", number)
    requirements[ident] = requirement
    return requirement


def add_to_requirement(current, field, line, number, errors):
    bullet = re.match(r"- (Rationale|Hazard|Code): (.*)", line)
    if bullet:
        field, text = bullet.group(1).lower(), bullet.group(2).strip()
    elif line.strip():
        text = line.strip()
    else:
        return field
    if field == "code":
        current.code += parse_code(text, number, errors)
    else:
        setattr(current, field,
                (getattr(current, field) + " " + text).strip())
    return field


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


def documented_labels(root):
    """The labels that name no requirement: `label` -> platform or ''."""
    labels = {}
    text = read(root, LABEL_TABLE)
    section = re.search(r"^## Test labels\n(.*?)(?=^## |\Z)", text,
                        re.M | re.S)
    for row in re.findall(r"^\| `([^`]+)` \|(.*)\|\s*$",
                          section.group(1) if section else "", re.M):
        cells = [c.strip() for c in row[1].split("|")]
        labels[row[0]] = cells[-1] if len(cells) > 1 else ""
    return labels


def parse_hazards(root):
    """HAZ-n -> (what goes wrong, cause), from the table of hazards.md."""
    return {m.group(1): (m.group(2).strip(), m.group(3).strip())
            for m in re.finditer(r"^\| (%s) \|([^|]*)\|([^|]*)\|\s*$"
                                 % HAZARD, read(root, HAZARDS), re.M)}


def check_hazards(hazards, requirements, errors):
    """Every Hazard bullet names a hazard; every hazard has a control."""
    controls = {h: [] for h in hazards}
    for r in requirements.values():
        if not r.hazard:
            continue
        named = re.match(HAZARD + r"\b", r.hazard)
        if not named or named.group(0) not in hazards:
            errors.append("%s:%d: %s's hazard names no hazard of %s: %s"
                          % (REQUIREMENTS, r.line, r.ident, HAZARDS,
                             r.hazard))
        else:
            controls[named.group(0)].append(r.ident)
    for h, idents in controls.items():
        if not idents:
            errors.append("%s: %s has no control: no requirement names it"
                          % (HAZARDS, h))
    return controls


# --- Tests ------------------------------------------------------------------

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


def parse_gtests(root, errors):
    tests = []
    for path in source_files(root, (".cpp",)):
        if path.startswith("tests" + os.sep):
            tests += gtests_of_file(root, path, errors)
    return tests


def gtests_of_file(root, path, errors):
    text = read(root, path)
    tests, claimed = [], set()
    for match in TEST_MACRO.finditer(text):
        macro, suite, name = match.groups()
        record = FIRST_RECORD.match(text, match.end())
        ids = []
        if record:
            claimed.add(record.start(1))
            ids = "".join(re.findall(r'"([^"]*)"', record.group(1))).split()
        kind = "gtest" if macro in ("TEST", "TEST_F") else "gtest cases"
        tests.append(Test("%s.%s" % (suite, name), kind, path, ids))
    for stray in RECORD.finditer(text):
        if stray.start(1) not in claimed:
            line = text.count("\n", 0, stray.start()) + 1
            errors.append("%s:%d: RecordProperty(\"requirements\", ...) "
                          "must be the first statement of a test body"
                          % (path, line))
    return tests


SET_PROPERTY = re.compile(r"set_property\(\s*TEST\s+([^)]*?)\s+(?:APPEND\s+)?"
                          r"PROPERTY\s+LABELS\s+([^)]*)\)")
SET_TESTS_PROPERTIES = re.compile(
    r"set_tests_properties\(\s*([^)]*?)\s+PROPERTIES\s+([^)]*)\)")


def parse_ctests(root, errors):
    """Every test that a CMake file labels, with all of its labels."""
    found = {}
    for path in source_files(root, ("CMakeLists.txt", ".cmake")):
        if path in (LABEL_FILE, LABELLER):
            continue
        text = strip_comments(read(root, path), "#")
        for names, labels, line in labelled(text):
            for name in names:
                for expanded in expand(name, path, line, errors):
                    test = found.setdefault(
                        (expanded, path), Test(expanded, "ctest", path, []))
                    test.labels += [w for label in labels
                                    for w in expand(label, path, line,
                                                    errors)]
    return list(found.values())


def labelled(text):
    """(test names, labels, line) of every LABELS setting in CMake text."""
    for match in SET_PROPERTY.finditer(text):
        yield (match.group(1).split(), match.group(2).split(),
               text.count("\n", 0, match.start()) + 1)
    for match in SET_TESTS_PROPERTIES.finditer(text):
        words = match.group(2).split()
        if "LABELS" in words[::2]:
            value = words[words.index("LABELS") + 1].strip('"')
            yield (match.group(1).split(), value.split(";"),
                   text.count("\n", 0, match.start()) + 1)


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


# --- Code -------------------------------------------------------------------

def strip_comments(text, marker):
    """The text with every comment blanked, lines kept in place."""
    if marker == "//":
        pattern = r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"'
    elif marker == "<!--":
        pattern = r"<!--.*?-->"
    else:
        pattern = re.escape(marker) + r"[^\n]*"

    def blank(match):
        if match.group(0).startswith('"'):
            return match.group(0)
        return re.sub(r"[^\n]", " ", match.group(0))
    return re.sub(pattern, blank, text, flags=re.S)


C_FAMILY = (".c", ".cpp", ".h", ".h.in")
# Kinds of tag that are no definition.
NOT_DEFINITIONS = ("prototype", "externvar", "local", "parameter")


def ctags(root, path):
    done = subprocess.run(
        ["ctags", "--output-format=json", "--fields=+nKZ", "--extras=+q",
         "--kinds-C++=+p", "--language-force=C++", "-f", "-", path],
        cwd=root, capture_output=True, text=True, check=True)
    return [json.loads(line) for line in done.stdout.splitlines()]


def definition_line(root, path, symbol, cache):
    """The line where the file defines the symbol, or None."""
    if not os.path.isfile(os.path.join(root, path)):
        return None
    if path.endswith(C_FAMILY):
        if path not in cache:
            cache[path] = ctags(root, path)
        public = path.startswith("include/")
        for tag in cache[path]:
            name = tag["name"]
            if (name == symbol or name.endswith("::" + symbol)) and \
                    (public or tag.get("kind") not in NOT_DEFINITIONS):
                return tag["line"]
        return None
    return occurrence_line(read(root, path), path, symbol)


def occurrence_line(text, path, symbol):
    marker = ";" if path.endswith(".def") else \
        "<!--" if path.endswith(".abi") else "#"
    if path.endswith(".map"):
        text = strip_comments(text, "//")
    text = strip_comments(text, marker)
    word = re.compile(r"(?<![\w-])%s(?![\w-])" % re.escape(symbol))
    for number, line in enumerate(text.splitlines(), 1):
        if word.search(line):
            return number
    return None


def exported_functions(root):
    text = strip_comments(read(root, EXPORTS), ";")
    body = text.split("EXPORTS", 1)[-1]
    return re.findall(r"^\s*(\w+)", body, re.M)


def check_code(root, requirements, errors):
    if shutil.which("ctags") is None:
        errors.append("the code entries cannot be checked: Universal Ctags "
                      "is not installed (scripts/setup.sh default installs it)")
        return
    cache = {}
    for r in requirements.values():
        for path, symbol in r.code:
            if definition_line(root, path, symbol, cache) is None:
                errors.append("%s:%d: %s names %s in %s, which is not "
                              "defined there" % (REQUIREMENTS, r.line,
                                                 r.ident, symbol, path))
    named = {symbol for r in requirements.values()
             for path, symbol in r.code if path.endswith(".cpp")}
    for function in exported_functions(root):
        if function not in named:
            errors.append("%s: the exported %s stands in no requirement's "
                          "code entries" % (REQUIREMENTS, function))


# --- Document control -------------------------------------------------------

def source_digest(root):
    """As cmake/SourceDigest.cmake computes it, over include/ and src/."""
    paths = sorted((os.path.join(top, p) for top in ("include", "src")
                    for p in source_files(os.path.join(root, top), ("",))),
                   key=lambda p: p.encode())
    lines = ""
    for path in paths:
        with open(os.path.join(root, path), "rb") as f:
            lines += "%s  %s\n" % (hashlib.sha256(f.read()).hexdigest(),
                                   path)
    return hashlib.sha256(lines.encode()).hexdigest()


def document_control(root, errors):
    version = re.search(r"^project\(physiorate VERSION ([0-9.]+)",
                        read(root, "CMakeLists.txt"), re.M)
    version = version.group(1) if version else "?"
    dated = re.search(r"^## \[%s\] - (\d{4}-\d\d-\d\d)$" % re.escape(version),
                      read(root, CHANGELOG), re.M)
    if not dated:
        errors.append("%s: no dated entry for version %s"
                      % (CHANGELOG, version))
    return ("Document control: version %s, released %s, source digest "
            "`%s` (SHA-256 over `include/` and `src/`, as "
            "`cmake/SourceDigest.cmake` computes it)."
            % (version, dated.group(1) if dated else "?",
               source_digest(root)))


def controlled_text(root, path, control):
    text = read(root, path)
    return CONTROL.sub(control, text, count=1) if CONTROL.search(text) \
        else None


# --- Checks -----------------------------------------------------------------

def check_trace(root):
    """The whole trace and every fault found in it."""
    errors = []
    areas, requirements = parse_requirements(root, errors)
    tests = parse_gtests(root, errors) + parse_ctests(root, errors)
    documented = documented_labels(root)
    verified = {ident: [] for ident in requirements}
    for test in tests:
        check_labels_of(test, requirements, documented, errors)
        for ident in test.requirements(requirements):
            verified[ident].append(test)
    for r in requirements.values():
        if not verified[r.ident]:
            errors.append("%s:%d: %s names no test"
                          % (REQUIREMENTS, r.line, r.ident))
    check_code(root, requirements, errors)
    check_references(root, requirements, errors)
    hazards = parse_hazards(root)
    controls = check_hazards(hazards, requirements, errors)
    return {"areas": areas, "requirements": requirements, "tests": tests,
            "hazards": hazards, "controls": controls,
            "verified": verified, "documented": documented,
            "control": document_control(root, errors), "errors": errors}


def check_labels_of(test, requirements, documented, errors):
    for label in test.labels:
        if label in requirements:
            continue
        if test.kind == "ctest" and label in documented:
            continue
        errors.append("%s: test %s names %s, which is no requirement%s"
                      % (test.source, test.name, label,
                         "" if test.kind != "ctest" else
                         " and no documented label"))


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


def generated(root, trace):
    """Every file `write` writes: path -> text."""
    files = {TRACEABILITY: render(trace), LABEL_FILE: label_file(trace)}
    for path in CONTROLLED:
        text = controlled_text(root, path, trace["control"])
        if text is None:
            trace["errors"].append("%s has no line 'Document control: ...'"
                                   % path)
        else:
            files[path] = text
    return files


# --- The generated files ----------------------------------------------------

def label_file(trace):
    out = ["# SPDX-License-Identifier: MIT",
           "# Generated by scripts/trace.py from the tests' first statements;"
           " do not edit.",
           "# Suite.Test=the requirements it verifies, read by"
           " cmake/LabelDiscoveredTests.cmake.",
           "set(physiorate_requirements"]
    for test in sorted(trace["tests"], key=lambda t: t.name):
        ids = test.requirements(trace["requirements"])
        if test.kind != "ctest" and ids:
            out.append('  "%s=%s"' % (test.name, " ".join(ids)))
    out.append(")")
    return "\n".join(out) + "\n"


def render(trace):
    out = render_head(trace)
    for area in trace["areas"]:
        out += ["", "## " + area]
        for r in trace["requirements"].values():
            if r.area == area:
                out += render_requirement(r, trace["verified"][r.ident])
    out += render_hazards(trace) + render_untraced(trace)
    return "\n".join(out) + "\n"


def render_hazards(trace):
    out = ["", "## Hazards", "",
           "Each hazard of [hazards.md](hazards.md), its cause, the "
           "requirements that control it (those whose `Hazard` names it) "
           "and the tests that verify those.", "",
           "| Hazard | What goes wrong | Cause | Control | Verification |",
           "|---|---|---|---|---|"]
    for h, (what, cause) in trace["hazards"].items():
        idents = trace["controls"][h]
        tests = sorted({t.name for i in idents for t in trace["verified"][i]})
        out.append("| %s | %s | %s | %s | %s |" % (
            h, what, cause, " ".join(idents),
            ", ".join("`%s`" % t for t in tests)))
    return out


def render_head(trace):
    reqs = trace["requirements"]
    out = [
        "<!-- SPDX-License-Identifier: MIT -->",
        "<!-- generated by scripts/trace.py from docs/requirements.md and "
        "the tests; do not edit -->",
        "# Traceability", "", trace["control"], "",
        "Each requirement of [requirements.md](requirements.md), the code "
        "that implements it (a file and the function, type, constant or "
        "rule defined in it) and the tests that verify it. Every test "
        "carries its requirements as CTest labels, so `ctest --preset P -L "
        "ID` runs the tests of requirement ID that preset P registers; a "
        "GoogleTest test names them in its first statement, "
        "`RecordProperty(\"requirements\", ...)`, from which "
        "`tests/requirement_labels.cmake` labels it. \"each case\" marks a "
        "parameterised or typed test: every one of its cases verifies the "
        "requirements. Which workflow and platform ran each test, and with "
        "what result, is in the verification record, read from each "
        "preset's own test list (`ctest --preset P -N`).", "",
        "Regenerate with `scripts/trace.py write`; the test "
        "`traceability_is_current` fails while this file differs from what "
        "that writes.", "", "## Requirements per area", "",
        "| Area | Requirements |", "|---|---|"]
    for area in trace["areas"]:
        out.append("| %s | %d |" % (
            area, sum(1 for r in reqs.values() if r.area == area)))
    out.append("| all | %d |" % len(reqs))
    return out


def render_requirement(r, tests):
    code = ["[`%s`](../%s) `%s`" % (path, path, symbol)
            for path, symbol in r.code]
    out = ["", "### " + r.ident, "", r.statement, "",
           "Code: " + "; ".join(code), "", "| Test | Source |", "|---|---|"]
    for test in sorted(tests, key=lambda t: t.name):
        cases = " (each case)" if test.kind == "gtest cases" else ""
        out.append("| `%s`%s | `%s` |" % (test.name, cases, test.source))
    return out


def render_untraced(trace):
    untraced = sorted({(t.name, t.source) for t in trace["tests"]
                       if not t.requirements(trace["requirements"])})
    out = ["", "## Tests that name no requirement", "",
           "Tests of the tools' own details and of helpers; listed so that "
           "nothing is left out silently.", ""]
    return out + ["- `%s` (`%s`)" % pair for pair in untraced]


# --- The labels CTest gives -------------------------------------------------

def ctest_list(build_or_preset, root):
    """CTest's test list as JSON: name -> labels, for a preset's tests."""
    # A preset's own JUnit file would be overwritten by this listing.
    with tempfile.TemporaryDirectory() as scratch:
        done = subprocess.run(
            ["ctest", "--preset", build_or_preset, "--show-only=json-v1",
             "--output-junit", os.path.join(scratch, "list.xml")],
            cwd=root, capture_output=True, text=True, check=True)
    listed = {}
    for test in json.loads(done.stdout).get("tests", []):
        labels = []
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels = prop["value"]
        listed[test["name"]] = labels
    return listed


def expected_labels(trace, name):
    """The requirement labels the trace gives the CTest test `name`."""
    for test in trace["tests"]:
        if test.kind == "ctest" and test.name == name:
            return None  # its labels are its CMake file's own
    base = gtest_key(name)
    for test in trace["tests"]:
        if test.kind != "ctest" and test.name == base:
            return sorted(test.requirements(trace["requirements"]))
    return None


def gtest_key(name):
    """Suite.Test of a discovered GoogleTest name, as the labeller reads it."""
    if "." not in name:
        return name
    suite, test = name.split(".", 1)
    suite = re.sub(r"/[0-9]+$", "", suite).rsplit("/", 1)[-1]
    return "%s.%s" % (suite, test.split("/", 1)[0])


def check_ctest_labels(root, preset):
    trace = check_trace(root)
    known = set(trace["requirements"]) | set(trace["documented"])
    errors = []
    for name, labels in sorted(ctest_list(preset, root).items()):
        for label in labels:
            if label not in known:
                errors.append("%s carries the label %s, which is neither a "
                              "requirement nor documented" % (name, label))
        expected = expected_labels(trace, name)
        ids = sorted(l for l in labels if l in trace["requirements"])
        if expected is not None and ids != expected:
            errors.append("%s is labelled %s where its source names %s"
                          % (name, " ".join(ids) or "nothing",
                             " ".join(expected)))
    return errors


# --- Command line -----------------------------------------------------------

def write(root):
    trace = check_trace(root)
    for path, text in generated(root, trace).items():
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write(text)
    return trace["errors"], trace


def check(root):
    trace = check_trace(root)
    for path, text in generated(root, trace).items():
        full = os.path.join(root, path)
        if not os.path.isfile(full) or read(root, path) != text:
            trace["errors"].append("%s differs from what the trace gives "
                                   "now: run scripts/trace.py write" % path)
    return trace["errors"], trace


def main(argv):
    if len(argv) < 2 or argv[1] not in ("check", "write", "labels") or \
            (argv[1] == "labels" and len(argv) != 4):
        sys.stderr.write("usage: trace.py check|write [ROOT]\n"
                         "       trace.py labels ROOT PRESET\n")
        return 2
    root = argv[2] if len(argv) > 2 else \
        os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if argv[1] == "labels":
        errors, trace = check_ctest_labels(root, argv[3]), None
    else:
        errors, trace = (write if argv[1] == "write" else check)(root)
    for error in errors:
        sys.stderr.write(error + "\n")
    if not errors and trace:
        print("%d requirements, each with code and tests; %d tests name "
              "them" % (len(trace["requirements"]),
                        sum(1 for t in trace["tests"]
                            if t.requirements(trace["requirements"]))))
    elif not errors:
        print("every test of preset %s carries the labels its source names"
              % argv[3])
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
