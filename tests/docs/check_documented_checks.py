#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Every check that README.md, the guides and docs/verification.md name is
registered.

The documents promise checks in three forms: commands such as
`ctest --preset default -R instruction_counts`, test names in backticks
(`disclosure_is_current`, `windows_zip_*`), and the rows of the workflow
table, which say in words what each workflow runs.  This script reads the
first two from the documents themselves and the third from CLAIMS below,
whose phrases must still stand in the row they describe.  Each check is
then looked up in the test list of the preset it belongs to, as
`ctest --preset NAME -N` prints it.

It checks only the claims of the configure preset it runs in (the other
presets' workflows check theirs), and it counts nothing: a claim is kept
when at least one test answers to it.

What it does not do: it runs no test, and it does not judge whether a
registered test is any good.

Usage: check_documented_checks.py SOURCE_DIR CONFIGURE_PRESET
"""

import json
import re
import subprocess
import sys
from pathlib import Path

DOCUMENTS = ("README.md", "docs/verification.md", "docs/host-guide.md",
             "docs/replay.md", "docs/python.md", "docs/packaging.md",
             "docs/benchmarks.md")
TABLE = "docs/verification.md"

# The rows of the workflow table: workflow, a phrase of its row, and the
# tests (regular expressions, as ctest -R takes them) that the phrase
# stands for.
CLAIMS = [
    ("default", "the unit tests of the estimator and front-end types",
     [r"^BeatIntervalAverager\.", r"^BreathIntervalEstimator\.",
      r"^TriggerCounter\."]),
    ("default", "the tests through the exported functions", [r"^Boundary\."]),
    ("default", "the width tests", [r"^Widths\."]),
    ("default", "the deterministic differential test", [r"^Differential\."]),
    ("default", "the replay of the fuzz corpus", [r"^Corpus/CorpusSeed\."]),
    ("default", "the concurrency test", [r"^Concurrency\."]),
    ("default", "the checks of the binary interface", [r"^binary_interface$"]),
    ("default", "the install and reload tests",
     [r"^install_and_consume$", r"^reload_test$"]),
    ("default", "the version", [r"^version_agreement$"]),
    ("default", "ABI (`abidiff` against `abi/`)", [r"^abi_baseline$"]),
    ("default", "`add_subdirectory` checks", [r"^add_subdirectory_consumer$"]),
    ("default", "the instruction-count ceilings", [r"^instruction_counts$"]),
    ("default", "the Windows DLLs (x64 and x86)",
     [r"^windows_dll_tables_x64$", r"^windows_dll_tables_x86$"]),
    ("default", "their import libraries and zips under Wine",
     [r"^windows_import_libraries_x64$", r"^windows_import_libraries_x86$",
      r"^windows_zip_x64$", r"^windows_zip_x86$",
      r"^windows_hosts_under_wine_x64$", r"^windows_hosts_under_wine_x86$"]),
    ("default", "the README's host and the example consumer built against "
     "the build tree", [r"^readme_host_from_build_tree$"]),
    ("default", "the tests of the host layer (docs/architecture.md), "
     "`physiorate-replay` and `physiorate-disclose`",
     [r"^OutputFiles\.", r"^StagedDirectory\.", r"^Readers\.", r"^Replay\.",
      r"^Cli\.", r"^Report\."]),
    ("default", "the command-line table run against both tools",
     [r"(^|/)Commands\."]),
    ("clang", "the same suite built with clang 14", [r"^Differential\."]),
    ("clang", "`clang-tidy` (`.clang-tidy`)", [r"^clang_tidy$"]),
    ("clang", "`cppcheck`", [r"^cppcheck$"]),
    ("clang", "the `clang-format` check", [r"^clang_format$"]),
    ("asan", "the suite under AddressSanitizer and UndefinedBehaviorSanitizer",
     [r"^Differential\.", r"^Boundary\."]),
    ("tsan", "the suite under ThreadSanitizer", [r"^Concurrency\."]),
    ("coverage", "the library's suite (without the replay host) with gcov",
     [r"^Differential\."]),
    ("coverage", "the line and branch report of `src/`", [r"^coverage_report"]),
    ("fuzz", "the differential fuzz target", [r"^differential_fuzz$"]),
    ("release", "the whole suite", [r"^Differential\."]),
    ("release", "the package tests",
     [r"^package_contents$", r"^package_consumers$", r"^package_lintian$"]),
    ("release", "the plain build without GoogleTest",
     [r"^plain_build_without_googletest$"]),
    ("aarch64", "the library's suite cross-built for ARM64 Linux",
     [r"^Differential\."]),
]

# Names in backticks that read like tests but name something else: the
# estimators' verdicts, CMake commands and targets, C++ keywords, columns
# and benchmarks.
NOT_TESTS = {
    "add_subdirectory", "physiorate_model", "static_assert", "time_s",
    "instruction_driver", "replay_status_file", "out_of_range", "warm_up",
    "median_gate_below", "median_gate_above", "inconsistent_slow",
    "inconsistent_fast", "implausible_average", "long_gap_held",
    "no_window", "zero_in_window",
}
# Tests named in backticks run in the default workflow, but for these.
NAMED_ELSEWHERE = {
    "package_contents": "release",
    "package_consumers": "release",
    "package_lintian": "release",
    "plain_build_without_googletest": "release",
    "python_package": "python",
    "python_install": "python",
}

COMMAND = re.compile(
    r"`ctest --preset (\S+) -R (\S+)`(\s*\(or ((?:\s*`[^`]+`,?)+)\))?")
TEST_NAME = re.compile(r"`([a-z][a-z0-9]*(?:_[a-z0-9*]+)+)`")


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def load_presets(source):
    """Test presets and workflows, each with its configure preset."""
    files = [source / "CMakePresets.json"]
    data = {"testPresets": [], "workflowPresets": [], "configurePresets": []}
    seen = set()
    while files:
        path = files.pop().resolve()
        if path in seen:  # a file that two others include
            continue
        seen.add(path)
        loaded = json.loads(path.read_text())
        for key in data:
            data[key] += loaded.get(key, [])
        files += [path.parent / name for name in loaded.get("include", [])]
    by_name = {p["name"]: p for p in data["testPresets"]}

    def configure_of(preset):
        if "configurePreset" in preset:
            return preset["configurePreset"]
        parents = preset.get("inherits", [])
        for parent in [parents] if isinstance(parents, str) else parents:
            found = configure_of(by_name[parent])
            if found:
                return found
        return None

    tests = {name: configure_of(p) for name, p in by_name.items()
             if not p.get("hidden")}
    workflows = {}
    for w in data["workflowPresets"]:
        steps = w["steps"]
        workflows[w["name"]] = (
            steps[0]["name"],
            [s["name"] for s in steps if s["type"] == "test"])
    return tests, workflows


_LISTS = {}


def test_list(source, test_preset):
    """The names that `ctest --preset TEST_PRESET -N` lists."""
    if test_preset not in _LISTS:
        out = subprocess.run(
            ["ctest", "--preset", test_preset, "-N"], cwd=source,
            capture_output=True, text=True, check=False)
        if out.returncode != 0:
            sys.exit(f"ctest --preset {test_preset} -N failed:\n{out.stderr}")
        _LISTS[test_preset] = re.findall(r"^\s*Test\s+#\d+: (\S+)",
                                         out.stdout, re.M)
    return _LISTS[test_preset]


def claims_of_documents(source):
    """(where, what, test preset or workflow, patterns) from the text."""
    found = []
    for name in DOCUMENTS:
        text = (source / name).read_text()
        for m in COMMAND.finditer(text):
            where = f"{name}:{line_of(text, m.start())}"
            patterns = [m.group(2)]
            if m.group(4):
                patterns += re.findall(r"`([^`]+)`", m.group(4))
            for p in patterns:
                found.append((where, f"ctest --preset {m.group(1)} -R {p}",
                              ("test", m.group(1)), [p]))
        # Names inside the commands are done; the rest of the text names
        # tests in backticks.
        rest = COMMAND.sub(lambda m: " " * len(m.group(0)), text)
        for m in TEST_NAME.finditer(rest):
            test = m.group(1)
            if test in NOT_TESTS:
                continue
            pattern = "^" + re.escape(test).replace(r"\*", ".*") + "$"
            found.append((f"{name}:{line_of(rest, m.start())}", f"`{test}`",
                          ("workflow", NAMED_ELSEWHERE.get(test, "default")),
                          [pattern]))
    table = (source / TABLE).read_text()
    for workflow, phrase, patterns in CLAIMS:
        row = re.search(rf"^\| `{re.escape(workflow)}` \|(.*)$", table, re.M)
        where = f"{TABLE}, row {workflow}"
        if row is None or phrase not in row.group(1):
            found.append((where, f'"{phrase}"', None, []))
            continue
        found.append((where, f'"{phrase}"', ("workflow", workflow), patterns))
    return found


def main():
    source, preset = Path(sys.argv[1]), sys.argv[2]
    tests, workflows = load_presets(source)
    failures, checked, elsewhere = [], 0, set()
    for where, what, owner, patterns in claims_of_documents(source):
        if owner is None:
            failures.append(f"{where}: no longer says {what}; update CLAIMS "
                            "in this script with the row")
            continue
        kind, name = owner
        if kind == "test":
            if name not in tests:
                failures.append(f"{where}: {what}: no test preset {name}")
                continue
            configure, lists = tests[name], [name]
        else:
            if name not in workflows:
                failures.append(f"{where}: {what}: no workflow {name}")
                continue
            configure, lists = workflows[name]
        if configure != preset:
            elsewhere.add(name)
            continue
        names = [t for test_preset in lists for t in test_list(source, test_preset)]
        for p in patterns:
            hits = [t for t in names if re.search(p, t)]
            checked += 1
            if hits:
                print(f"ok  {where}: {what} -> {p}: {len(hits)} test(s)")
            else:
                failures.append(f"{where}: {what}: no test of {kind} preset "
                                f"{name} matches {p}")
    if elsewhere:
        print("checked by their own workflows: " + ", ".join(sorted(elsewhere)))
    for f in failures:
        print("MISSING " + f)
    if checked == 0 and not failures:
        print(f"no claim of the documents belongs to preset {preset}")
        return 77
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
