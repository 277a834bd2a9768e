# SPDX-License-Identifier: MIT
# Fails when any C or C++ source of the project differs from clang-format's
# layout.  Usage: cmake -DCLANG_FORMAT=... -DROOT=... -P FormatCheck.cmake
file(GLOB_RECURSE sources
  ${ROOT}/include/*.h ${ROOT}/src/*.h ${ROOT}/src/*.cpp
  ${ROOT}/tests/*.h ${ROOT}/tests/*.c ${ROOT}/tests/*.cpp
  ${ROOT}/fuzz/*.cpp ${ROOT}/examples/*.c
  ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp ${ROOT}/bench/*.cpp ${ROOT}/bench/*.c)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
  RESULT_VARIABLE result)
list(LENGTH sources count)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang-format: files above are not formatted "
    "(run clang-format -i on them)")
endif()
message(STATUS "clang-format: ${count} files formatted")
