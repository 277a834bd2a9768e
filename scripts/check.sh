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
# A workflow whose tools are missing here (clang, libFuzzer's runtime,
# gcovr, dpkg-dev, Debian's python3 with NumPy and pytest) is reported as
# skipped; any failure makes the exit status non-zero.
# At the end, scripts/verification_record.py reads the JUnit file of each
# workflow that ran and writes the verification record into
# build/verification/ (verification.md and verification.json); it lists
# every skipped test with its reason, and fails when a test that
# docs/traceability.md names did not run or did not pass in a workflow
# that ran.
# Usage: scripts/check.sh [PRESET...]
set -uo pipefail
cd "$(dirname "$0")/.."

. scripts/parallel.sh

presets=("$@")
[ "${#presets[@]}" -gt 0 ] || presets=(default clang asan tsan coverage fuzz release python aarch64)

missing_tools() {
  case "$1" in
    clang) command -v clang++ >/dev/null || echo "clang++" ;;
    fuzz)
      printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }\n' |
        clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null ||
        echo "clang++ with libFuzzer's runtime (Debian: clang, libclang-rt-14-dev)" ;;
    coverage) command -v gcovr >/dev/null || echo "gcovr" ;;
    release) command -v dpkg-shlibdeps >/dev/null || echo "dpkg-shlibdeps (Debian: dpkg-dev)" ;;
    python) /usr/bin/python3 -c 'import numpy, pytest' 2>/dev/null ||
      echo "Debian's /usr/bin/python3 with NumPy and pytest (Debian: python3-numpy, python3-pytest)" ;;
    aarch64) command -v aarch64-linux-gnu-g++ >/dev/null && command -v qemu-aarch64 >/dev/null ||
      echo "aarch64-linux-gnu-g++ and qemu-aarch64 (Debian: g++-aarch64-linux-gnu, qemu-user)" ;;
  esac
}

passed=0 failed=() skipped=() results=()
for preset in "${presets[@]}"; do
  echo "==== $preset"
  # A JUnit file of an earlier run would pass for this one.
  rm -f build/"$preset"/junit-*.xml
  missing=$(missing_tools "$preset")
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
done

echo "==== verification record"
record=ok
if [ -x /usr/bin/python3 ]; then
  /usr/bin/python3 scripts/verification_record.py build/verification "${results[@]}" || record=failed
else
  echo "no verification record: /usr/bin/python3 is missing (Debian: python3)"
  record=failed
fi

echo "==== summary"
[ "${#skipped[@]}" -eq 0 ] || echo "skipped workflows: ${skipped[*]}"
[ "${#failed[@]}" -eq 0 ] || echo "failed workflows: ${failed[*]}"
[ "$record" = ok ] || echo "verification record: FAILED (see above)"
echo "workflows: $passed passed, ${#failed[@]} failed, ${#skipped[@]} skipped"
[ "${#failed[@]}" -eq 0 ] && [ "$record" = ok ]
