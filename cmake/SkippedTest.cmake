# SPDX-License-Identifier: MIT
# physiorate_skipped_test(NAME REASON): registers NAME as a test that
# prints "skipped: REASON" and exits 77, which CTest reports as skipped,
# so that a check this build cannot run shows in the summary with why.
# It runs nothing of the check itself.
include_guard(GLOBAL)

function(physiorate_skipped_test name reason)
  add_test(NAME ${name}
    COMMAND sh -c "printf 'skipped: %s\\n' \"$1\"; exit 77" sh "${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()
