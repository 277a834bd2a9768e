# SPDX-License-Identifier: MIT
# The newest released version in CHANGELOG.md (the first "## [X.Y.Z] -
# DATE" heading; [Unreleased] is none) is the project's version, so that
# what a build calls itself is what the changelog last released.
# Usage: cmake -DCHANGELOG=<file> -DVERSION=<project version> -P check_changelog.cmake
file(STRINGS "${CHANGELOG}" headings REGEX "^## \\[[0-9]+\\.[0-9]+\\.[0-9]+\\] - ")
list(LENGTH headings count)
if(count EQUAL 0)
  message(FATAL_ERROR "${CHANGELOG} names no released version")
endif()
list(GET headings 0 newest)
string(REGEX REPLACE "^## \\[([0-9.]+)\\] - ([0-9-]+).*" "\\1" released "${newest}")
if(NOT released STREQUAL VERSION)
  message(FATAL_ERROR "the newest release in ${CHANGELOG} is ${released}, the project's version ${VERSION}")
endif()
message(STATUS "CHANGELOG.md's newest release is ${released}, the project's version")
