#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The verification record of one run of the workflows.

  verification_record.py state FILE
      writes the commit and the digest of the working tree into FILE, before
      the workflows build anything
  verification_record.py record OUTDIR STATE [--artefacts DIR]
                         [--every-workflow] WORKFLOW=STATUS[:REASON]...
      writes OUTDIR/verification.json and OUTDIR/verification.md

The record reads, for each workflow that ran, the test list of each of its
test presets as CTest gives it (`ctest --preset P --show-only=json-v1`:
every test with its labels, which are the requirement identifiers), the
JUnit files that CTest wrote (build/WORKFLOW/junit-*.xml) and the platform
that the workflow's build is for (build/WORKFLOW/CMakeFiles/*/
CMakeSystem.cmake).  A test carrying a documented platform label (see the
table of test labels in docs/verification.md) runs on that platform
instead.  From these it gives each requirement's result per workflow and
per platform; for each artefact in DIR (the release), the requirements
that apply to it and their result on its platform; and the coverage of
src/, the fuzzing, the differential test, the binary checks, the skipped
tests and the software the build used, read from the one package list,
scripts/debian-packages.txt.

It refuses to write (exit status 2) when HEAD or the working tree differs
from STATE.  It fails (exit status 1) on every fault, each listed in the
record: a test that failed, a workflow that failed, one with a test step
that left no JUnit file,
with --every-workflow a workflow of the presets that did not run, and for
each artefact a requirement that applies to it and did not pass on its
platform.  A workflow that did not run is reported as such, never as
passed.

What it does not do: it runs no test and builds nothing; it only reads what
the workflows left and asks dpkg for the versions of the packages.
"""
import fnmatch
import glob
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import trace  # noqa: E402  (scripts/trace.py, beside this file)
import verification_markdown  # noqa: E402  (beside this file)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGES = "scripts/debian-packages.txt"
PRESETS = "CMakePresets.json"

# The artefacts a release ships, what platform each is for and which
# requirements apply to it: by identifier prefix, less the identifiers
# that concern another platform's binary.  Every kind is held to
# ABI-PLATFORMS, the requirement that the six give the same results there;
# on Windows that is how the rates' behaviour (HR, PR, RR, FE) is verified,
# by the hosts under Wine, while the binary's own requirements (ABI, LIB)
# must each pass there.
BINARY = ("ABI-", "LIB-")
LIBRARY = BINARY + ("HR-", "PR-", "RR-", "FE-")
# Identifiers held back from an artefact, each with the reason the record
# gives for it.
WINDOWS_ONLY = {
    "ABI-ORDINALS": "a rule of the Windows DLL's export table",
    "ABI-CALLING-CONVENTION": "a rule of the 32-bit Windows DLL and its "
                              "import libraries"}
ELF_ONLY = {
    "ABI-SONAME": "a rule of the ELF shared library's name and interface",
    "ABI-NO-INTERPOSE": "a rule of ELF symbol interposition, which Windows "
                        "imports do not have"}
# Measured on the Linux build only: what the Windows DLL is held to
# instead is named in each reason.
NOT_MEASURED_ON_WINDOWS = {
    "LIB-BOUNDED-COST": "its ceilings are instruction counts of the x86-64 "
                        "Linux build under callgrind, which runs no Windows "
                        "program; the DLL's objects are checked for no call "
                        "out, lock or waiting instruction (LIB-CALLS-NOTHING, "
                        "LIB-NO-ATOMICS), but its instructions are not counted"}
ON_WINDOWS = dict(ELF_ONLY, **NOT_MEASURED_ON_WINDOWS)
ARTEFACTS = (
    # (file pattern, platform, prefixes that apply, identifiers that do
    # not, with the reason)
    ("*_amd64.deb", "Linux-x86_64",
     LIBRARY + ("TOOL-REPLAY-", "TOOL-DISCLOSE-"), WINDOWS_ONLY),
    ("*-Linux.tar.gz", "Linux-x86_64",
     LIBRARY + ("TOOL-REPLAY-", "TOOL-DISCLOSE-"), WINDOWS_ONLY),
    ("*-windows-x64.zip", "Windows-x64", BINARY, ON_WINDOWS),
    ("*-windows-x86.zip", "Windows-x86", BINARY, ON_WINDOWS),
    ("*-linux_x86_64.whl", "Linux-x86_64", LIBRARY + ("TOOL-PYTHON-",),
     WINDOWS_ONLY),
    ("*-cortex-m.zip", "workflow:cortex-m", ("HR-", "PR-", "RR-", "FE-"),
     {}),
)
# Files beside the artefacts that are no artefact of their own.
NOT_ARTEFACTS = ("SHA256SUMS", "*-verification.md", "*-traceability.md")
CHECKS = ("binary_interface", "library_runs_nothing_at_load",
          "library_state_and_calls", "abi_baseline", "package_contents",
          "package_consumers", "package_lintian",
          "plain_build_without_googletest", "windows_dll_tables_x64",
          "windows_dll_tables_x86")


def run(command, timeout=120):
    try:
        done = subprocess.run(command, capture_output=True, text=True,
                              timeout=timeout, cwd=ROOT)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return done.stdout.strip() if done.returncode == 0 else None


# --- What was tested --------------------------------------------------------

def tree_digest():
    """SHA-256 over every file git would commit now, as in SourceDigest."""
    listed = run(["git", "ls-files", "-z", "--cached", "--others",
                  "--exclude-standard"]) or ""
    lines = ""
    for path in sorted(set(filter(None, listed.split("\0"))),
                       key=lambda p: p.encode()):
        full = os.path.join(ROOT, path)
        if os.path.isfile(full):
            with open(full, "rb") as f:
                lines += "%s  %s\n" % (hashlib.sha256(f.read()).hexdigest(),
                                       path)
    return hashlib.sha256(lines.encode()).hexdigest()


def tested_state():
    return {"commit": run(["git", "rev-parse", "HEAD"]),
            "tree": tree_digest(),
            "clean": run(["git", "status", "--porcelain"]) == ""}


def state_differences(state):
    now = tested_state()
    return ["%s is %s now, %s when the workflows started"
            % (key, now[key], state.get(key)) for key in ("commit", "tree")
            if now[key] != state.get(key)]


# --- The presets and their test lists ---------------------------------------

def presets(path=PRESETS, found=None):
    """Every workflow preset of the project's preset files: name -> steps."""
    found = {} if found is None else found
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        data = json.load(f)
    for included in data.get("include", []):
        presets(os.path.join(os.path.dirname(path), included), found)
    for workflow in data.get("workflowPresets", []):
        found[workflow["name"]] = workflow["steps"]
    return found


def test_list(preset):
    """CTest's list of the test preset: test name -> labels."""
    # The preset's own JUnit file, the run's result, must not be overwritten.
    with tempfile.TemporaryDirectory() as scratch:
        out = run(["ctest", "--preset", preset, "--show-only=json-v1",
                   "--output-junit", os.path.join(scratch, "list.xml")])
    listed = {}
    for test in json.loads(out).get("tests", []) if out else []:
        labels = [p["value"] for p in test.get("properties", [])
                  if p["name"] == "LABELS"]
        listed[test["name"]] = labels[0] if labels else []
    return listed if out else None


def build_platform(workflow):
    """Name-processor of what the workflow's build is for, from CMake."""
    found = glob.glob(os.path.join(ROOT, "build", workflow, "CMakeFiles",
                                   "*", "CMakeSystem.cmake"))
    if not found:
        return None
    with open(found[0], encoding="utf-8") as f:
        text = f.read()
    values = dict(re.findall(r'set\((CMAKE_SYSTEM_(?:NAME|PROCESSOR)) "?'
                             r'([^")]*)"?\)', text))
    name = values.get("CMAKE_SYSTEM_NAME", "?")
    processor = values.get("CMAKE_SYSTEM_PROCESSOR", "?")
    if name == "Windows":
        processor = "x64" if processor.lower() in ("x86_64", "amd64") \
            else "x86"
    return "%s-%s" % (name, processor)


# --- Results ----------------------------------------------------------------

def read_junit(workflow):
    """Every test case of the workflow's JUnit files: name -> result."""
    cases = {}
    totals = {"tests": 0, "failures": 0, "skipped": 0, "disabled": 0,
              "time": 0.0}
    files = sorted(glob.glob(os.path.join(ROOT, "build", workflow,
                                          "junit-*.xml")))
    for path in files:
        suite = ElementTree.parse(path).getroot()
        for key in ("tests", "failures", "skipped", "disabled"):
            totals[key] += int(suite.get(key, "0"))
        for case in suite.iter("testcase"):
            totals["time"] += float(case.get("time", "0") or 0)
            cases[case.get("name")] = {
                "status": case_status(case),
                "output": case.findtext("system-out") or ""}
    totals["time"] = round(totals["time"], 1)
    return files, cases, totals


def case_status(case):
    if case.find("failure") is not None or case.get("status") == "fail":
        return "failed"
    if case.get("status") in ("notrun", "disabled"):
        return "skipped"
    return "passed"


def workflow_run(name, status, reason, steps, platform_labels):
    """What one workflow left: its result, its tests and their platforms."""
    run_of = {"status": status, "reason": reason or None}
    if status not in ("passed", "failed"):
        return run_of
    files, cases, totals = read_junit(name)
    listed = {}
    for step in steps:
        if step["type"] == "test":
            listed.update(test_list(step["name"]) or {})
    platform = build_platform(name)
    tests = {}
    for test, labels in listed.items():
        where = [platform_labels[l] for l in labels if l in platform_labels]
        tests[test] = {"labels": labels,
                       "platform": where[0] if where else platform,
                       "status": cases.get(test, {}).get("status",
                                                         "did not run")}
    run_of.update(junit=[os.path.relpath(f, ROOT) for f in files],
                  totals=totals, platform=platform, tests=tests, cases=cases,
                  tested=any(step["type"] == "test" for step in steps))
    return run_of


def verdict(statuses):
    if not statuses:
        return "not run"
    if "failed" in statuses:
        return "failed"
    if any(s != "passed" for s in statuses):
        return "not run" if all(s != "passed" for s in statuses) \
            else "partly run"
    return "passed"


def requirement_results(runs, requirements):
    """ID -> column -> verdict, the columns being workflows and platforms."""
    by = {ident: {} for ident in requirements}
    for name, run_of in runs.items():
        for test in run_of.get("tests", {}).values():
            for label in test["labels"]:
                if label in by:
                    by[label].setdefault(("workflow", name), []).append(
                        test["status"])
                    by[label].setdefault(("platform", test["platform"]),
                                         []).append(test["status"])
    return {ident: {k: verdict(v) for k, v in columns.items()}
            for ident, columns in by.items()}


def test_faults(runs):
    faults = []
    for name, run_of in runs.items():
        if run_of["status"] == "failed":
            faults.append("the %s workflow failed" % name)
        # A workflow that only builds and packages runs no test to leave
        # one; a workflow with a test step must.
        if run_of["status"] in ("passed", "failed") and \
                run_of.get("tested", True) and not run_of.get("junit"):
            faults.append("the %s workflow left no JUnit file" % name)
        for test, t in sorted(run_of.get("tests", {}).items()):
            if t["status"] == "failed":
                faults.append("%s failed in the %s workflow (%s)" % (
                    test, name, " ".join(t["labels"]) or "no requirement"))
    return faults


# --- Artefacts --------------------------------------------------------------

def artefact_kind(name):
    for kind in ARTEFACTS:
        if fnmatch.fnmatchcase(name, kind[0]):
            return kind
    return None


def applies(ident, kind):
    _, _, prefixes, excluded = kind
    return ident == "ABI-PLATFORMS" or (
        ident.startswith(prefixes) and ident not in excluded)


def artefact_coverage(directory, runs, results):
    """Per shipped file: its platform and each applying requirement's result."""
    shipped, faults = [], []
    for name in sorted(os.listdir(directory)):
        if any(fnmatch.fnmatchcase(name, p) for p in NOT_ARTEFACTS):
            continue
        kind = artefact_kind(name)
        if kind is None:
            faults.append("%s is shipped, but no requirement is known to "
                          "apply to it" % name)
            continue
        platform = kind[1]
        if platform.startswith("workflow:"):
            platform = runs.get(platform[9:], {}).get("platform") or \
                "the platform of the %s workflow, which did not run" % \
                platform[9:]
        verdicts = {ident: by.get(("platform", platform), "not run")
                    for ident, by in results.items() if applies(ident, kind)}
        held_back = {ident: why for ident, why in kind[3].items()
                     if ident in results}
        shipped.append({"file": name, "platform": platform,
                        "requirements": verdicts, "not_applied": held_back})
        for ident, v in sorted(verdicts.items()):
            if v != "passed":
                faults.append("%s ships for %s, where %s %s" % (
                    name, platform, ident,
                    "was not verified" if v == "not run" else "is " + v))
    return shipped, faults


# --- Details of the run -----------------------------------------------------

def skip_reason(output):
    """Why a test was skipped, from what it printed."""
    lines = output.splitlines()
    for index, line in enumerate(lines):
        if line.endswith(": Skipped") and index + 1 < len(lines):
            return lines[index + 1].strip()
        if line.lower().startswith("skipped"):
            return line.split(":", 1)[-1].strip()
    return next((l.strip() for l in lines if l.strip()), "no reason printed")


def coverage(cases):
    out = cases.get("coverage_report", {}).get("output", "")
    return dict(re.findall(r"^(lines|branches): (.*)$", out, re.M)) or None


def fuzzing(cases):
    runs = {}
    for name, case in sorted(cases.items()):
        if name != "differential_fuzz" and not name.startswith("reader_fuzz_"):
            continue
        out = case["output"]
        done = re.findall(r"Done (\d+) runs in (\d+) second", out)
        corpus = re.findall(r"corp: (\d+)/(\S+)", out)
        seeds = re.search(r"seed corpus: files: (\d+)", out)
        runs[name] = {
            "status": case["status"],
            "runs": int(done[-1][0]) if done else None,
            "seconds": int(done[-1][1]) if done else None,
            "seed_files": int(seeds.group(1)) if seeds else None,
            "corpus": "%s inputs, %s" % corpus[-1] if corpus else None}
    return runs


def differential(cases):
    out = cases.get(
        "Differential.LibraryAgreesWithTheModelOnMillionsOfDecisions",
        {}).get("output", "")
    keep = [line for line in out.splitlines()
            if re.match(r"\d+ programs|decision |[a-zA-Z -]+ +\d+ +\d+ +\d+$",
                        line)]
    return "\n".join(keep) or None


def checks(ran):
    found = {}
    for name, run_of in ran.items():
        for case in CHECKS:
            result = run_of["cases"].get(case)
            if result:
                found.setdefault(case, {})[name] = {
                    "status": result["status"],
                    "output": result["output"].strip().splitlines()[-1:]}
    return found


def library_imports(ran):
    """What the built Linux library needs at run time, read from it."""
    for workflow in ("release", "default", "clang", "aarch64"):
        path = os.path.join(ROOT, "build", workflow, "libphysiorate.so.1")
        if workflow in ran and os.path.exists(path):
            dynamic = run(["readelf", "-d", path]) or ""
            undefined = run(["nm", "-D", "--undefined-only", path]) or ""
            return {"library": os.path.relpath(path, ROOT),
                    "needed": re.findall(r"\(NEEDED\).*\[(.*)\]", dynamic),
                    "undefined": [" ".join(line.split())
                                  for line in undefined.splitlines()]}
    return None


def soup():
    """Every package of the one package list, with its installed version."""
    found = []
    with open(os.path.join(ROOT, PACKAGES), encoding="utf-8") as f:
        for line in f:
            group, colon, names = line.partition(":")
            if line.startswith("#") or not colon:
                continue
            for package in names.split():
                found.append({"package": package, "group": group.strip(),
                              "version": run(["dpkg-query", "-W",
                                              "-f=${Version}", package])})
    return found


def skipped_tests(ran):
    return [{"workflow": name, "test": case,
             "reason": skip_reason(result["output"])}
            for name, run_of in ran.items()
            for case, result in sorted(run_of["cases"].items())
            if result["status"] == "skipped"]


# --- The record -------------------------------------------------------------

def parse_arguments(argv):
    options = {"artefacts": None, "every": False, "workflows": []}
    rest = list(argv)
    while rest:
        word = rest.pop(0)
        if word == "--artefacts" and rest:
            options["artefacts"] = rest.pop(0)
        elif word == "--every-workflow":
            options["every"] = True
        else:
            options["workflows"].append(word)
    return options


def gather(options, state):
    steps = presets()
    tr = trace.check_trace(ROOT)
    platform_labels = {label: platform for label, platform
                       in tr["documented"].items() if platform}
    runs = {}
    for argument in options["workflows"]:
        name, _, rest = argument.partition("=")
        status, _, reason = rest.partition(":")
        runs[name] = workflow_run(name, status, reason, steps.get(name, []),
                                  platform_labels)
    faults = ["trace: " + e for e in tr["errors"]] + test_faults(runs)
    if options["every"]:
        faults += ["the %s workflow did not run" % name for name in steps
                   if runs.get(name, {}).get("status") != "passed"]
    results = requirement_results(runs, tr["requirements"])
    shipped = []
    if options["artefacts"]:
        shipped, more = artefact_coverage(options["artefacts"], runs, results)
        faults += more
    ran = {n: r for n, r in runs.items() if "cases" in r}
    return {
        "commit": state["commit"], "tree": state["tree"],
        "clean": state["clean"],
        "date": run(["date", "-u", "+%Y-%m-%dT%H:%M:%SZ"]),
        "workflows": {n: {k: v for k, v in r.items()
                          if k not in ("cases", "tests")}
                      for n, r in runs.items()},
        "requirements": {i: {"%s %s" % k: v for k, v in by.items()}
                         for i, by in results.items()},
        "artefacts": shipped,
        "coverage_of_src": coverage(ran.get("coverage", {}).get("cases", {})),
        "fuzzing": fuzzing(ran.get("fuzz", {}).get("cases", {})),
        "differential": {n: differential(r["cases"]) for n, r in ran.items()
                         if differential(r["cases"])},
        "checks": checks(ran), "library_imports": library_imports(ran),
        "skipped_tests": skipped_tests(ran), "soup": soup(),
        "faults": faults}


def record(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    outdir, state_file = argv[0], argv[1]
    with open(state_file, encoding="utf-8") as f:
        state = json.load(f)
    changed = state_differences(state)
    if changed:
        for line in changed:
            sys.stderr.write("no record: %s\n" % line)
        return 2
    rec = gather(parse_arguments(argv[2:]), state)
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "verification.json"), "w",
              encoding="utf-8") as f:
        json.dump(rec, f, indent=2)
        f.write("\n")
    with open(os.path.join(outdir, "verification.md"), "w",
              encoding="utf-8") as f:
        f.write(verification_markdown.markdown(rec))
    summarise(rec, outdir)
    return 1 if rec["faults"] else 0


def summarise(rec, outdir):
    for s in rec["skipped_tests"]:
        print("skipped in %s: %s: %s" % (s["workflow"], s["test"],
                                        s["reason"]))
    for fault in rec["faults"]:
        print("fault: " + fault)
    print("verification record: %s/verification.md (%d requirements, %s)"
          % (outdir, len(rec["requirements"]),
             "%d faults" % len(rec["faults"]) if rec["faults"] else
             "no fault"))


def main(argv):
    if len(argv) == 3 and argv[1] == "state":
        with open(argv[2], "w", encoding="utf-8") as f:
            json.dump(tested_state(), f, indent=2)
            f.write("\n")
        return 0
    if len(argv) > 1 and argv[1] == "record":
        return record(argv[2:])
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
