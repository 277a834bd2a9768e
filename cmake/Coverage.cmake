# SPDX-License-Identifier: MIT
# Coverage reports of src/ from gcov through gcovr, run after the other
# tests (their own test preset, coverage-report):
# - coverage_report: the whole suite, which also drives the estimator and
#   front-end types directly; fails below 100% of lines and branches;
# - coverage_report_library: the shared library alone, as the exported
#   functions reach it; printed for the record, not gated (a few guards
#   cannot be reached through the exports; docs/verification.md says which).
find_program(PHYSIORATE_GCOVR gcovr REQUIRED)
set(gcovr_options --root ${PROJECT_SOURCE_DIR} --filter ${PROJECT_SOURCE_DIR}/src/
  --exclude-unreachable-branches --exclude-throw-branches
  --txt --branches --print-summary)
add_test(NAME coverage_report
  COMMAND ${PHYSIORATE_GCOVR} ${gcovr_options}
    --fail-under-line 100 --fail-under-branch 100 ${PROJECT_BINARY_DIR})
add_test(NAME coverage_report_library
  COMMAND ${PHYSIORATE_GCOVR} ${gcovr_options}
    ${PROJECT_BINARY_DIR}/CMakeFiles/physiorate.dir)
