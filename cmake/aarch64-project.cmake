# SPDX-License-Identifier: MIT
#
# Read right after project() in the aarch64 cross build, when physiorate
# is the top-level project (a host project that adds it as a subdirectory
# gets neither):
#   - the tests that cannot run under the emulator are registered as
#     skipped, each with its reason, so that the summary shows them;
#   - GoogleTest is compiled from Debian's sources (/usr/src/googletest,
#     package googletest) with the build's own toolchain, and offered to
#     find_package(GTest) as if installed: an empty package file points it
#     at the targets made here.
if(NOT PROJECT_IS_TOP_LEVEL)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/SkippedTest.cmake)
foreach(skip
    "windows_dll_tests|the aarch64 build does not run it: the Windows DLL is cross-built and run under Wine by the x86-64 build"
    "replay_tool_tests|the aarch64 build does not run them: the tests of physiorate-replay start programs and Chromium, which qemu-user cannot run here without a binfmt handler (the x86-64 build runs them)")
  string(REPLACE "|" ";" skip "${skip}")
  list(GET skip 0 name)
  list(GET skip 1 reason)
  physiorate_skipped_test(aarch64_skips_${name} "${reason}")
endforeach()

set(PHYSIORATE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources, built for the target")
if(NOT EXISTS ${PHYSIORATE_GOOGLETEST_SOURCE}/CMakeLists.txt)
  include(${CMAKE_CURRENT_LIST_DIR}/DebianPackages.cmake)
  physiorate_debian_packages(packages aarch64)
  message(STATUS "No GoogleTest sources in ${PHYSIORATE_GOOGLETEST_SOURCE} "
    "${packages}: the cross build has no test suite")
  return()
endif()

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PHYSIORATE_GOOGLETEST_SOURCE}
  ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its own warnings are not this project's to fix.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
foreach(t gtest gtest_main)
  if(NOT TARGET GTest::${t})
    add_library(GTest::${t} ALIAS ${t})
  endif()
endforeach()

set(physiorate_gtest_config ${CMAKE_BINARY_DIR}/googletest-package)
file(WRITE ${physiorate_gtest_config}/GTestConfig.cmake
  "# GoogleTest built inside this build: GTest::gtest and GTest::gtest_main exist.\n")
set(GTest_DIR ${physiorate_gtest_config} CACHE PATH
  "GoogleTest built inside this build" FORCE)
