# SPDX-License-Identifier: MIT
# Gives each discovered GoogleTest test the requirement identifiers that its
# first statement names (RecordProperty("requirements", ...)) as its CTest
# labels, so that `ctest -L ID` selects GoogleTest tests as it does the
# tests registered here.  The identifiers come from
# tests/requirement_labels.cmake, which scripts/trace.py writes from the
# test sources and whose currency the trace check holds.
#
# physiorate_requirement_labels(TARGET) follows gtest_discover_tests(TARGET)
# in the same folder: the labels are set when CTest reads the folder's test
# file, after the discovered tests of TARGET (its TARGET_TESTS list) exist.
# What it does not do: it names no identifier itself and labels no test
# registered with add_test.
function(physiorate_requirement_labels target)
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_requirement_labels.cmake")
  file(WRITE "${script}"
    "set(physiorate_labelled \"${target}_TESTS\")\n"
    "include(\"${PROJECT_SOURCE_DIR}/tests/requirement_labels.cmake\")\n"
    "include(\"${PROJECT_SOURCE_DIR}/cmake/LabelDiscoveredTests.cmake\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
