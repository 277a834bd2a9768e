#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every check of the project, one CMake workflow each, in this order:
#   default   g++: unit, boundary and width tests, the deterministic
#             differential test, the concurrency test, the binary-interface,
#             install and reload tests, the Windows DLL under Wine, and
#             the tests of physiorate-replay (its chart read by Chromium)
#   clang     the same suite built with clang, plus clang-tidy, cppcheck
#             and the clang-format check
#   asan      the suite under AddressSanitizer and UndefinedBehaviorSanitizer
#   tsan      the suite under ThreadSanitizer
#   coverage  the library's suite with gcov, then the line and branch
#             report of src/
#   fuzz      the differential fuzz target under ASan and UBSan, bounded
#   release   the release build (Release, no debug information) with the
#             whole suite, its packages (.tar.gz, .deb, SHA256SUMS), and
#             the tests of the packages: contents, consumers built from
#             each unpacked package, lintian
#   python    the Python package: its native library, its pytest suite
#             against physiorate-replay (Debian's /usr/bin/python3), its
#             install with pip and its wheel
#   aarch64   the library's suite cross-built for ARM64 Linux, run under
#             qemu-aarch64 (the Windows DLLs, x64 and x86, are in default)
#   cortex-m  the static libraries for Cortex-M cores, their tests on
#             qemu-system-arm machines, their figures and the example
# A workflow whose packages (the groups "build" and the workflow's own in
# scripts/debian-packages.txt) are not all installed here is reported as
# skipped, naming them; a skipped workflow, like any failure, makes the
# exit status non-zero.  The closing summary lists every test that was
# skipped, with its reason.
# Before the first workflow, scripts/verification_record.py notes the commit
# and the digest of the tree; at the end it reads each workflow's test
# lists and JUnit files and writes the verification record into
# build/verification/ (verification.md and verification.json), refusing
# when HEAD or the tree changed meanwhile; it lists every skipped test with
# its reason, and fails when a test failed.
# Usage: scripts/check.sh [PRESET...]
set -uo pipefail
cd "$(dirname "$0")/.."

. scripts/parallel.sh

presets=("$@")
[ "${#presets[@]}" -gt 0 ] || presets=(default clang asan tsan coverage fuzz release python aarch64 cortex-m)

# The packages of the library's group and the workflow's own group of
# scripts/debian-packages.txt that dpkg does not list as installed, and
# the command that installs them; nothing where none is missing.
missing_tools() {
  local p missing=()
  for p in $(sed -e 's/#.*//' scripts/debian-packages.txt |
             awk -v w="$1" '$1 == "build:" || $1 == w ":" { $1 = ""; print }'); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] || echo "${missing[*]} (Debian; scripts/setup.sh $1 installs them)"
}

# Every test that a workflow's JUnit files report as skipped, with the
# reason it printed, read as the verification record reads them.
skipped_tests() {
  /usr/bin/python3 - "$@" <<'PY'
import sys
sys.path.insert(0, "scripts")
from verification_record import read_junit, skip_reason
for workflow in sys.argv[1:]:
    cases = read_junit(workflow)[1]
    for name, case in sorted(cases.items()):
        if case["status"] == "skipped":
            print(f"  {workflow}: {name}: {skip_reason(case['output'])}")
PY
}

# The CPU seconds of every process this script has waited for, from the
# shell's own account: the second line of `times`, which must run in this
# shell itself (a command substitution is a subshell that has waited for
# nothing), written to build/verification/times just before.
children_cpu() {
  awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] }
                 printf "%d", s }' build/verification/times
}

passed=0 failed=() skipped=() results=() timings=()
# What is tested: the record is refused if HEAD or the tree changes on the way.
mkdir -p build/verification
state=build/verification/tested.json
if [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 scripts/verification_record.py state "$state" || exit 1
fi
for preset in "${presets[@]}"; do
  echo "==== $preset"
  # A JUnit file of an earlier run would pass for this one.
  rm -f build/"$preset"/junit-*.xml
  missing=$(missing_tools "$preset")
  times >build/verification/times
  started=$SECONDS cpu=$(children_cpu)
  if [ -n "$missing" ]; then
    echo "skipped: $preset needs $missing"
    skipped+=("$preset")
    results+=("$preset=skipped:needs $missing")
  elif cmake --workflow --preset "$preset"; then
    passed=$((passed + 1))
    results+=("$preset=passed")
  else
    failed+=("$preset")
    results+=("$preset=failed")
  fi
  times >build/verification/times
  timings+=("$preset: $((SECONDS - started)) s, $(($(children_cpu) - cpu)) CPU-s")
done

echo "==== verification record"
record=ok
if [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 scripts/verification_record.py record build/verification "$state" "${results[@]}" || record=failed
else
  echo "no verification record: /usr/bin/python3 is missing ($(missing_tools default))"
  record=failed
fi

echo "==== summary"
echo "wall and CPU time (on $(nproc) processors): ${timings[*]/%/;}"
[ "${#skipped[@]}" -eq 0 ] || echo "skipped workflows: ${skipped[*]}"
ran=()
for r in "${results[@]}"; do
  case $r in
    *=passed | *=failed) ran+=("${r%%=*}") ;;
    *=skipped:*) echo "  ${r%%=*}: ${r#*=skipped:}" ;;
  esac
done
if [ "${#ran[@]}" -gt 0 ]; then
  if [ -x /usr/bin/python3 ]; then
    tests=$(skipped_tests "${ran[@]}")
    if [ -n "$tests" ]; then
      echo "skipped tests ($(printf '%s\n' "$tests" | wc -l)), each with its reason:"
      printf '%s\n' "$tests"
    else
      echo "skipped tests: none"
    fi
  else
    echo "skipped tests: not listed, /usr/bin/python3 is missing"
  fi
fi
[ "${#failed[@]}" -eq 0 ] || echo "failed workflows: ${failed[*]}"
[ "$record" = ok ] || echo "verification record: FAILED (see above)"
echo "workflows: $passed passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
[ "${#failed[@]}" -eq 0 ] && [ "${#skipped[@]}" -eq 0 ] && [ "$record" = ok ]
