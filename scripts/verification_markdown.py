# SPDX-License-Identifier: MIT
"""The verification record as Markdown, from the record that
scripts/verification_record.py gathers: one function per section, each
saying only what the record holds.  It reads nothing and judges nothing;
the faults are the record's."""


def markdown(rec):
    out = []
    for section in (head, workflows, artefacts, requirements, coverage,
                    fuzzing, differential, checks, imports, skipped, soup,
                    faults):
        out += section(rec) + [""]
    return "\n".join(out).rstrip("\n") + "\n"


def head(rec):
    return ["# Verification record", "",
            "Written by `scripts/verification_record.py` at the end of the "
            "run, %s. Tested: commit `%s`, working tree digest `%s` (SHA-256 "
            "over every file git would commit, each as `SHA-256  path`)%s; "
            "the record is refused when HEAD or the tree differs from what "
            "the workflows built." % (
                rec["date"], rec["commit"], rec["tree"],
                "" if rec["clean"] else ", with changes not committed")]


def workflows(rec):
    out = ["## Workflows", "",
           "| Workflow | Built for | Result | Tests | Failed | Skipped | "
           "Time (s) |", "|---|---|---|---|---|---|---|"]
    for name, r in rec["workflows"].items():
        t = r.get("totals")
        result = r["status"] + (" (%s)" % r["reason"] if r["reason"] else "")
        cells = [str(t[k]) for k in ("tests", "failures")] + \
            [str(t["skipped"] + t["disabled"]), str(t["time"])] if t else \
            [""] * 4
        out.append("| `%s` | %s | %s | %s |" % (
            name, r.get("platform") or "", result, " | ".join(cells)))
    out += ["", "Totals as CTest reports them in each workflow's JUnit "
            "files; the platform as the workflow's CMake build gives it."]
    return out


def artefacts(rec):
    if not rec["artefacts"]:
        return ["## Artefacts", "", "No artefacts were given to this record."]
    out = ["## Artefacts", "",
           "Each shipped file, the platform it is for, and the requirements "
           "that apply to it with their result on that platform (passed "
           "when every test of the requirement that ran there passed).", "",
           "| File | Platform | Requirements | Passed | Not passed |",
           "|---|---|---|---|---|"]
    reasons = {}
    for a in rec["artefacts"]:
        bad = sorted(i for i, v in a["requirements"].items() if v != "passed")
        out.append("| `%s` | %s | %d | %d | %s |" % (
            a["file"], a["platform"], len(a["requirements"]),
            len(a["requirements"]) - len(bad), ", ".join(bad) or "none"))
        for ident, why in a.get("not_applied", {}).items():
            reasons.setdefault((ident, why), []).append("`%s`" % a["file"])
    if reasons:
        out += ["", "Requirements of the library that are not applied to a "
                "file, and why:", ""]
        out += ["- %s, not to %s: %s." % (ident, ", ".join(files), why)
                for (ident, why), files in sorted(reasons.items())]
    return out


def requirements(rec):
    columns = sorted({c for by in rec["requirements"].values() for c in by},
                     key=lambda c: (not c.startswith("platform"), c))
    out = ["## Requirements", "",
           "Each requirement's tests (the tests labelled with it in each "
           "preset's test list), by platform and by workflow: passed when "
           "every one of them passed there; failed when one failed; not run "
           "or partly run when none or only some ran.", "",
           "| Requirement | " + " | ".join(c.split(" ", 1)[1]
                                          for c in columns) + " |",
           "|---|" + "---|" * len(columns)]
    for ident, by in rec["requirements"].items():
        out.append("| %s | %s |" % (ident, " | ".join(
            by.get(c, "") for c in columns)))
    return out


def coverage(rec):
    cov = rec["coverage_of_src"]
    return ["## Coverage of src/", "",
            ", ".join("%s %s" % kv for kv in cov.items()) if cov else
            "The coverage workflow did not run."]


def fuzzing(rec):
    if not rec["fuzzing"]:
        return ["## Fuzzing", "", "The fuzz workflow did not run."]
    out = ["## Fuzzing", "",
           "| Target | Result | Runs | Seconds | Seed files | Corpus at the "
           "end |", "|---|---|---|---|---|---|"]
    for name, f in rec["fuzzing"].items():
        out.append("| `%s` | %s | %s | %s | %s | %s |" % (
            name, f["status"], f["runs"], f["seconds"], f["seed_files"],
            f["corpus"]))
    return out


def differential(rec):
    tables = {}
    for name, table in rec["differential"].items():
        tables.setdefault(table, []).append(name)
    out = ["## Differential test", ""]
    for table, names in tables.items():
        out += ["In %s:" % ", ".join("`%s`" % n for n in names), "", "```",
                table, "```", ""]
    return out if tables else out + ["The differential test did not run."]


def checks(rec):
    out = ["## ABI, binary and package checks", "",
           "| Check | Workflow | Result | Last line |", "|---|---|---|---|"]
    for case, by in rec["checks"].items():
        for name, c in by.items():
            out.append("| `%s` | `%s` | %s | %s |" % (
                case, name, c["status"], " ".join(c["output"])))
    return out


def imports(rec):
    found = rec["library_imports"]
    if not found:
        return ["## What the library needs at run time", "",
                "No Linux library of an uninstrumented workflow was found."]
    return ["## What the library needs at run time", "",
            "Read from `%s` (`readelf -d`, `nm -D --undefined-only`): it "
            "names as needed %s and references, undefined, %s." % (
                found["library"], ", ".join(found["needed"]) or "nothing",
                "; ".join("`%s`" % u for u in found["undefined"]) or
                "nothing")]


def skipped(rec):
    out = ["## Skipped tests", ""]
    out += ["- `%s` in `%s`: %s" % (s["test"], s["workflow"], s["reason"])
            for s in rec["skipped_tests"]]
    return out if rec["skipped_tests"] else out + ["None."]


def soup(rec):
    out = ["## Software used by the build and the checks (SOUP)", "",
           "Every package of `scripts/debian-packages.txt`, the one package "
           "list, by the group that needs it. The library itself uses none "
           "of them at run time.", "",
           "| Debian package | Needed by | Version installed |", "|---|---|---|"]
    for s in rec["soup"]:
        out.append("| %s | %s | %s |" % (s["package"], s["group"],
                                         s["version"] or "not installed"))
    return out


def faults(rec):
    out = ["## Faults", ""]
    out += ["- " + f for f in rec["faults"]]
    return out if rec["faults"] else out + [
        "None: every test that ran passed, and every requirement that "
        "applies to a shipped artefact passed on its platform."]
