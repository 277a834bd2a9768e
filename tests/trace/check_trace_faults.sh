#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The trace check fails on each fault it exists for.  In a copy of the
# source tree, which must pass as it stands, one fault at a time: a
# requirement that no test names, a GoogleTest test and a CTest test that
# name a requirement that does not exist, labels of other shapes, the
# anomalies naming an unknown requirement, a code location that does not
# exist or lands on a comment, an exported function in no code entry, a
# requirement named in a test body after its first statement, a stale
# document control line, and committed generated files that are no longer
# current.  Each must make `trace.py check` fail with its own message.
# Usage: check_trace_faults.sh PYTHON SOURCE_DIR
. "$(dirname "$0")/../prelude.sh"
python=$1
source=$2
tree=$work/tree
mkdir "$tree"
# The whole source tree but its build folder.
for part in "$source"/*; do
  [ "$(basename "$part")" = build ] || cp -R "$part" "$tree/"
done

check() {
  "$python" "$tree/scripts/trace.py" check "$tree" >"$work/out" 2>&1
}
if ! check; then
  echo "the unchanged copy fails:" >&2; cat "$work/out" >&2; exit 1
fi

# fault FILE MESSAGE SED-PROGRAM: the check must fail saying MESSAGE.
fault() {
  local file=$tree/$1 message=$2 program=$3
  cp "$file" "$work/saved"
  sed -i "$program" "$file"
  if cmp -s "$file" "$work/saved"; then
    echo "the fault '$message' changed nothing in $1" >&2; fail=1
  elif check; then
    echo "passed with the fault: $message" >&2; fail=1
  elif ! grep -q -- "$message" "$work/out"; then
    echo "failed without saying '$message':" >&2; cat "$work/out" >&2; fail=1
  else
    echo "fails as it must: $(grep -m1 -- "$message" "$work/out")"
  fi
  cp "$work/saved" "$file"
}

fault docs/requirements.md "HR-UNTESTED names no test" \
  '$a\\n### HR-UNTESTED\nAn untested statement.\n\n- Rationale: none.\n- Code: `src/boundary/channels.cpp` `CalcHR`'
fault tests/front_end_test.cpp "names FE-NO-SUCH, which is no requirement" \
  '0,/RecordProperty("requirements", "LIB-DIRECT-RESET")/s//RecordProperty("requirements", "FE-NO-SUCH")/'
fault tests/CMakeLists.txt "names LIB-NO-SUCH, which is no requirement" \
  's/LABELS LIB-RELOAD LIB-LOAD-STATE/LABELS LIB-RELOAD LIB-NO-SUCH/'
fault docs/anomalies.md "docs/anomalies.md:[0-9]*: FE-NO-SUCH is no requirement" \
  '0,/FE-ARMING/s//FE-NO-SUCH/'
fault docs/requirements.md "names no_such_function in src/boundary/channels.cpp, which is not defined there" \
  '0,/`src\/boundary\/channels.cpp` `low8`/s//`src\/boundary\/channels.cpp` `no_such_function`/'
fault docs/requirements.md "names low16 in src/boundary/no_such_file.cpp, which is not defined there" \
  '0,/`src\/boundary\/channels.cpp` `low16`/s//`src\/boundary\/no_such_file.cpp` `low16`/'
fault tests/concurrency_test.cpp "must be the first statement of a test body" \
  's/^\(  RecordProperty("requirements", "LIB-THREADS LIB-CHANNELS-INDEPENDENT");\)/  constexpr int kFirst = 0;\n\1/'
# Labels of other shapes than an identifier's, in CMake and in a source.
fault tests/CMakeLists.txt "names LIB_THREADS, which is no requirement and no documented label" \
  's/ABI-SONAME LIB-THREADS)/ABI-SONAME LIB_THREADS)/'
fault tests/CMakeLists.txt "names lib-reload, which is no requirement and no documented label" \
  's/LABELS LIB-RELOAD LIB-LOAD-STATE/LABELS lib-reload LIB-LOAD-STATE/'
fault tests/concurrency_test.cpp "names LIB_THREADS, which is no requirement" \
  's/RecordProperty("requirements", "LIB-THREADS /RecordProperty("requirements", "LIB_THREADS /'
# A link onto a word that the file holds only in a comment.
fault docs/requirements.md "names capture in src/boundary/channels.cpp, which is not defined there" \
  '0,/`src\/boundary\/channels.cpp` `low8`/s//`src\/boundary\/channels.cpp` `capture`/'
# An export dropped from every code entry.
fault docs/requirements.md "the exported MRI_PR_Cal stands in no requirement" \
  's/; `src\/boundary\/channels.cpp` `MRI_PR_Cal`//g'
fault docs/requirements.md "LIB-THREADS's hazard names no hazard of docs/hazards.md" \
  's/^- Hazard: HAZ-3, a data race/- Hazard: HAZ-99, a data race/'
fault docs/hazards.md "HAZ-13 has no control" \
  's/^| HAZ-11 |/| HAZ-13 | Unused | none |\n| HAZ-11 |/'
fault src/boundary/channels.cpp "docs/requirements.md differs" \
  '$a// a change of the source changes its digest'
fault docs/requirements.md "docs/traceability.md differs" \
  's/^The library exports exactly six functions/The library exports six functions/'
exit "$fail"
