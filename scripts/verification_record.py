#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The verification record of one run of the workflows.

Reads the JUnit file that CTest wrote for each workflow that ran
(build/WORKFLOW/junit-*.xml, one per test preset) and the trace of
scripts/trace.py, and writes OUTDIR/verification.json and
OUTDIR/verification.md: the commit, each workflow's result and its test
totals as CTest reports them, the trace's requirements with the result of
their tests workflow by workflow and platform by platform, the coverage of
src/, the fuzzing, the differential test's decisions, the checks of the
ABI, the packages and the library's imports, the tests that were skipped
and why, and the software the build and the checks used, with the versions
found now.

It fails (exit status 1) when a test that the trace names did not run, was
skipped or did not pass in a workflow that ran.  A workflow that did not
run is reported as skipped or not run, never as passed.

Usage: verification_record.py OUTDIR WORKFLOW=STATUS[:REASON]...
  STATUS is passed, failed or skipped, as scripts/check.sh saw it.

What it does not do: it runs no test and builds nothing; it only reads what
the workflows left and asks the installed tools for their versions.
"""
import glob
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import trace  # noqa: E402  (scripts/trace.py, beside this file)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What the build and the checks use: name, what for, the command whose
# first line of `--version` names its version, and the Debian package.
SOUP = [
    ("g++", "compiler of the library, tests and tools (default, asan, "
     "tsan, coverage, release)", ["g++", "--version"], "g++"),
    ("clang++", "compiler of the clang and fuzz workflows",
     ["clang++", "--version"], "clang"),
    ("aarch64-linux-gnu-g++", "ARM64 cross compiler",
     ["aarch64-linux-gnu-g++", "--version"], "g++-aarch64-linux-gnu"),
    ("x86_64-w64-mingw32-g++-win32", "Windows x64 cross compiler",
     ["x86_64-w64-mingw32-g++-win32", "--version"],
     "g++-mingw-w64-x86-64-win32"),
    ("i686-w64-mingw32-g++-win32", "Windows x86 cross compiler",
     ["i686-w64-mingw32-g++-win32", "--version"], "g++-mingw-w64-i686-win32"),
    ("CMake and CTest", "build and test runner", ["cmake", "--version"],
     "cmake"),
    ("GoogleTest", "unit test framework", None, "libgtest-dev"),
    ("Google Benchmark", "benchmarks", None, "libbenchmark-dev"),
    ("libFuzzer", "fuzzing engine (clang's runtime)", None,
     "libclang-rt-14-dev"),
    ("AddressSanitizer", "g++'s runtime (asan)", None, "libasan8"),
    ("UndefinedBehaviorSanitizer", "g++'s runtime (asan)", None, "libubsan1"),
    ("ThreadSanitizer", "g++'s runtime (tsan)", None, "libtsan2"),
    ("gcovr", "coverage report of src/", ["gcovr", "--version"], "gcovr"),
    ("clang-tidy", "static analysis (clang)", ["clang-tidy", "--version"],
     "clang-tidy"),
    ("cppcheck", "static analysis (clang)", ["cppcheck", "--version"],
     "cppcheck"),
    ("clang-format", "format check (clang)", ["clang-format", "--version"],
     "clang-format"),
    ("valgrind", "instruction counts", ["valgrind", "--version"],
     "valgrind"),
    ("Wine (64-bit)", "runs the Windows x64 hosts",
     ["/usr/lib/wine/wine64", "--version"], "wine64"),
    ("Wine (32-bit)", "runs the Windows x86 hosts",
     ["/usr/lib/wine/wine", "--version"], "wine32:i386"),
    ("qemu-aarch64", "runs the ARM64 suite", ["qemu-aarch64", "--version"],
     "qemu-user"),
    ("lintian", "checks the .deb packages", ["lintian", "--version"],
     "lintian"),
    ("libabigail (abidiff)", "ABI against its baseline",
     ["abidiff", "--version"], "abigail-tools"),
    ("Chromium", "reads the replay's SVG charts",
     ["chromium", "--version"], "chromium"),
    ("binutils", "readelf, nm, objdump of the binary checks",
     ["readelf", "--version"], "binutils"),
    ("Python", "the trace and this record", ["/usr/bin/python3", "--version"],
     "python3"),
]


def run(command, timeout=60):
    try:
        done = subprocess.run(command, capture_output=True, text=True,
                              timeout=timeout, cwd=ROOT)
    except (OSError, subprocess.TimeoutExpired):
        return None
    text = (done.stdout or done.stderr).strip()
    return text if done.returncode == 0 else None


def package_version(package):
    return run(["dpkg-query", "-W", "-f=${Version}", package])


def soup():
    found = []
    for name, role, command, package in SOUP:
        version = run(command) if command else None
        found.append({
            "name": name, "role": role,
            "version": version.splitlines()[0] if version else None,
            "package": package, "package_version": package_version(package)})
    return found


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
            status = "passed"
            if case.find("failure") is not None or \
                    case.get("status") == "fail":
                status = "failed"
            elif case.get("status") in ("notrun", "disabled"):
                status = "skipped"
            out = case.findtext("system-out") or ""
            totals["time"] += float(case.get("time", "0") or 0)
            cases[case.get("name")] = {"status": status, "output": out}
    totals["time"] = round(totals["time"], 1)
    return files, cases, totals


def skip_reason(output):
    """Why a test was skipped, from what it printed."""
    lines = output.splitlines()
    for index, line in enumerate(lines):
        if line.endswith(": Skipped") and index + 1 < len(lines):
            return lines[index + 1].strip()
        if line.lower().startswith("skipped"):
            return line.split(":", 1)[-1].strip()
    for line in lines:
        if line.strip():
            return line.strip()
    return "no reason printed"


def find(cases, name):
    return cases.get(name, {}).get("output", "")


def coverage(cases):
    out = find(cases, "coverage_report")
    found = dict(re.findall(r"^(lines|branches): (.*)$", out, re.M))
    return found or None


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
    out = find(cases, "Differential.LibraryAgreesWithTheModelOnMillionsOfDecisions")
    keep = [line for line in out.splitlines()
            if re.match(r"\d+ programs|decision |[a-zA-Z -]+ +\d+ +\d+ +\d+$",
                        line)]
    return "\n".join(keep) or None


def library_imports(workflows):
    """What the built Linux library needs at run time, read from it."""
    for workflow in ("default", "release", "clang", "aarch64"):
        path = os.path.join(ROOT, "build", workflow, "libphysiorate.so.1")
        if workflow in workflows and os.path.exists(path):
            dynamic = run(["readelf", "-d", path]) or ""
            undefined = run(["nm", "-D", "--undefined-only", path]) or ""
            return {
                "library": os.path.relpath(path, ROOT),
                "needed": re.findall(r"\(NEEDED\).*\[(.*)\]", dynamic),
                "undefined": [" ".join(line.split())
                              for line in undefined.splitlines()]}
    return None


def trace_results(runs):
    """Per requirement and workflow: passed, failed or not run."""
    tr = trace.check_trace(ROOT)
    faults = ["trace: " + e for e in tr["errors"]]
    missing = {}  # (test, workflow) -> (verdict, requirements)
    for name, run_of in runs.items():
        if run_of["status"] != "skipped" and not run_of.get("junit"):
            faults.append("the %s workflow left no JUnit file: none of its "
                          "tests ran" % name)
    results = {}
    for ident in tr["requirements"]:
        results[ident] = {}
        for test in tr["verified"][ident]:
            pattern = test.pattern()
            for workflow, platform in test.platforms().items():
                column = platform if platform.startswith("Windows") \
                    else workflow
                run_of = runs.get(workflow)
                if run_of is None or run_of["status"] == "skipped":
                    results[ident].setdefault(
                        column, "skipped" if run_of else "not run")
                    continue
                matched = [c for n, c in run_of["cases"].items()
                           if pattern.match(n)]
                if not matched:
                    verdict = "did not run"
                elif any(c["status"] == "failed" for c in matched):
                    verdict = "failed"
                elif any(c["status"] == "skipped" for c in matched):
                    verdict = "skipped"
                else:
                    verdict = "passed"
                if verdict != "passed":
                    key = (test.name, workflow)
                    missing.setdefault(key, (verdict, []))[1].append(ident)
                    results[ident][column] = "FAILED"
                else:
                    results[ident].setdefault(column, "passed")
    for (name, workflow), (verdict, idents) in sorted(missing.items()):
        if runs[workflow].get("junit"):
            faults.append("%s %s in the %s workflow (%s)"
                          % (name, verdict, workflow, ", ".join(idents)))
    return tr, results, faults


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    outdir = argv[1]
    runs = {}
    for workflow in argv[2:]:
        name, _, rest = workflow.partition("=")
        status, _, reason = rest.partition(":")
        run_of = {"status": status, "reason": reason or None}
        if status in ("passed", "failed"):
            files, cases, totals = read_junit(name)
            run_of.update(junit=[os.path.relpath(f, ROOT) for f in files],
                          cases=cases, totals=totals)
        runs[name] = run_of
    tr, results, faults = trace_results(runs)
    ran = {n: r for n, r in runs.items() if "cases" in r}
    everything = {}
    for name, run_of in ran.items():
        for case, result in run_of["cases"].items():
            everything.setdefault(case, []).append((name, result))

    skipped = [{"workflow": name, "test": case,
                "reason": skip_reason(result["output"])}
               for name, run_of in ran.items()
               for case, result in sorted(run_of["cases"].items())
               if result["status"] == "skipped"]
    checks = {}
    for case in ("binary_interface", "library_runs_nothing_at_load",
                 "abi_baseline", "package_contents", "package_consumers",
                 "package_lintian", "plain_build_without_googletest",
                 "windows_dll_tables_x64", "windows_dll_tables_x86"):
        for name, result in everything.get(case, []):
            checks.setdefault(case, {})[name] = {
                "status": result["status"],
                "output": result["output"].strip().splitlines()[-1:]}
    head = run(["git", "rev-parse", "HEAD"])
    dirty = run(["git", "status", "--porcelain", "--untracked-files=no"])
    record = {
        "commit": head, "uncommitted_changes": bool(dirty),
        "date": run(["date", "-u", "+%Y-%m-%dT%H:%M:%SZ"]),
        "workflows": {n: {k: v for k, v in r.items() if k != "cases"}
                      for n, r in runs.items()},
        "requirements": results,
        "coverage_of_src": coverage(ran.get("coverage", {}).get("cases", {})),
        "fuzzing": fuzzing(ran.get("fuzz", {}).get("cases", {})),
        "differential": {n: differential(r["cases"]) for n, r in ran.items()
                         if differential(r["cases"])},
        "checks": checks,
        "library_imports": library_imports(ran),
        "skipped_tests": skipped,
        "soup": soup(),
        "faults": faults,
    }
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "verification.json"), "w",
              encoding="utf-8") as f:
        json.dump(record, f, indent=2)
        f.write("\n")
    with open(os.path.join(outdir, "verification.md"), "w",
              encoding="utf-8") as f:
        f.write(markdown(record, tr))
    for s in skipped:
        print("skipped in %s: %s: %s" % (s["workflow"], s["test"],
                                        s["reason"]))
    for fault in faults:
        print("fault: " + fault)
    print("verification record: %s/verification.md (%d requirements, %s)"
          % (outdir, len(results),
             "%d faults" % len(faults) if faults else "every traced test "
             "passed in every workflow that ran"))
    return 1 if faults else 0


def markdown(record, tr):
    out = []
    add = out.append
    add("# Verification record")
    add("")
    add("Written by `scripts/verification_record.py` at the end of the run. "
        "Commit `%s`%s, %s." % (
            record["commit"], " with uncommitted changes"
            if record["uncommitted_changes"] else "", record["date"]))
    add("")
    add("## Workflows")
    add("")
    add("| Workflow | Platform | Result | Tests | Failed | Skipped | Time (s) |")
    add("|---|---|---|---|---|---|---|")
    for name, r in record["workflows"].items():
        t = r.get("totals")
        result = r["status"] + (" (%s)" % r["reason"] if r["reason"] else "")
        platform = trace.PLATFORMS.get(name, "")
        if t:
            add("| `%s` | %s | %s | %d | %d | %d | %s |" % (
                name, platform, result, t["tests"], t["failures"],
                t["skipped"] + t["disabled"], t["time"]))
        else:
            add("| `%s` | %s | %s | | | | |" % (name, platform, result))
    add("")
    add("Totals as CTest reports them in each workflow's JUnit files.")
    add("")
    add("## Requirements")
    add("")
    columns = [w for w in trace.WORKFLOWS] + \
        list(trace.WINDOWS_PLATFORMS.values())
    add("Each requirement's tests (see docs/traceability.md), by workflow "
        "and platform: passed when every one of its tests there passed; "
        "FAILED when one did not run, was skipped or failed; skipped or "
        "not run when the workflow was.")
    add("")
    add("| Requirement | " + " | ".join(columns) + " |")
    add("|---|" + "---|" * len(columns))
    for ident, by in record["requirements"].items():
        add("| %s | %s |" % (ident, " | ".join(by.get(c, "")
                                                for c in columns)))
    add("")
    add("## Coverage of src/")
    add("")
    cov = record["coverage_of_src"]
    add(", ".join("%s %s" % kv for kv in cov.items()) if cov else
        "The coverage workflow did not run.")
    add("")
    add("## Fuzzing")
    add("")
    if record["fuzzing"]:
        add("| Target | Result | Runs | Seconds | Seed files | Corpus at the end |")
        add("|---|---|---|---|---|---|")
        for name, f in record["fuzzing"].items():
            add("| `%s` | %s | %s | %s | %s | %s |" % (
                name, f["status"], f["runs"], f["seconds"], f["seed_files"],
                f["corpus"]))
    else:
        add("The fuzz workflow did not run.")
    add("")
    add("## Differential test")
    add("")
    tables = {}
    for name, table in record["differential"].items():
        tables.setdefault(table, []).append(name)
    for table, names in tables.items():
        add("In %s:" % ", ".join("`%s`" % n for n in names))
        add("")
        add("```")
        add(table)
        add("```")
        add("")
    if not tables:
        add("The differential test did not run.")
        add("")
    add("## ABI, binary and package checks")
    add("")
    add("| Check | Workflow | Result | Last line |")
    add("|---|---|---|---|")
    for case, by in record["checks"].items():
        for name, c in by.items():
            add("| `%s` | `%s` | %s | %s |" % (
                case, name, c["status"], " ".join(c["output"])))
    add("")
    imports = record["library_imports"]
    add("## What the library needs at run time")
    add("")
    if imports:
        add("Read from `%s` (`readelf -d`, `nm -D --undefined-only`): it needs "
            "%s and references, undefined, only %s. The library calls "
            "nothing outside itself; these are the toolchain's weak start-up "
            "hooks (tests `binary_interface`, `library_runs_nothing_at_load`, "
            "and `windows_dll_tables_*` for the DLLs' imports)." % (
                imports["library"], ", ".join(imports["needed"]) or "nothing",
                "; ".join("`%s`" % u for u in imports["undefined"]) or
                "nothing"))
    else:
        add("No Linux library of an uninstrumented workflow was found.")
    add("")
    add("## Skipped tests")
    add("")
    for s in record["skipped_tests"]:
        add("- `%s` in `%s`: %s" % (s["test"], s["workflow"], s["reason"]))
    if not record["skipped_tests"]:
        add("None.")
    add("")
    add("## Software used by the build and the checks (SOUP)")
    add("")
    add("The library itself uses none of these at run time (see above).")
    add("")
    add("| Software | Used for | Version found | Debian package |")
    add("|---|---|---|---|")
    for s in record["soup"]:
        version = s["version"] or ("not found" if s["package_version"] is None
                                   else "see its package")
        add("| %s | %s | %s | %s %s |" % (
            s["name"], s["role"], version, s["package"],
            s["package_version"] or "(not installed)"))
    add("")
    add("## Faults")
    add("")
    for fault in record["faults"]:
        add("- " + fault)
    if not record["faults"]:
        add("None: every test that the trace names passed in every workflow "
            "that ran.")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    sys.exit(main(sys.argv))
