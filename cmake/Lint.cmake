# SPDX-License-Identifier: MIT
# Static analysis and formatting as tests, over the files of the build's
# own targets: clang-tidy over every C++ source of every target (the
# library, the tools, the model, the tests, the benchmarks and, configured
# for this alone, the fuzz targets), one test a file so that they run in
# parallel, with no finding allowed; cppcheck over the library's own code
# and public header; clang-format over every C and C++ file of the targets
# and every project header they include.  The file lists come from the
# targets, so a new source is checked as soon as a target builds it.
#
# cppcheck's useStlAlgorithm is suppressed: it proposes std::fill for the
# loops that clear a history, and a library fill may become a call of
# memset, which the library must not make.
#
# What it does not do: it builds nothing, and it checks no C file with
# clang-tidy (the C hosts and drivers build with -pedantic -Werror).
find_program(PHYSIORATE_CLANG_TIDY clang-tidy REQUIRED)
find_program(PHYSIORATE_CPPCHECK cppcheck REQUIRED)
find_program(PHYSIORATE_CLANG_FORMAT clang-format REQUIRED)

# Every target defined in `dir` and the folders below it.
function(physiorate_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    physiorate_targets_below(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The project's own files of `target` (its sources and header sets),
# absolute; generated files and generator expressions are left out.
function(physiorate_files_of target out)
  set(files "")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "UTILITY")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  get_target_property(sets ${target} HEADER_SETS)
  foreach(set IN LISTS sets)
    get_target_property(headers ${target} HEADER_SET_${set})
    list(APPEND sources ${headers})
  endforeach()
  foreach(file IN LISTS sources)
    if(file MATCHES "\\$<" OR NOT file MATCHES "\\.(c|cpp|h)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${dir} NORMALIZE)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${file} inside)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${file} generated)
    if(inside AND NOT generated)
      list(APPEND files ${file})
    endif()
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

physiorate_targets_below(${PROJECT_SOURCE_DIR} physiorate_lint_targets)
set(physiorate_lint_files "")
set(physiorate_lint_include_dirs "")
foreach(target IN LISTS physiorate_lint_targets)
  physiorate_files_of(${target} files)
  list(APPEND physiorate_lint_files ${files})
  if(files)
    list(APPEND physiorate_lint_include_dirs
      "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  endif()
endforeach()
list(REMOVE_DUPLICATES physiorate_lint_files)

# clang-tidy: the library as one test with its public header, then one
# test a C++ source, named after its path below tools/ (or below the
# project), with the headers of the project's folders in view.
set(physiorate_tidy_folders "")
foreach(file IN LISTS physiorate_lint_files)
  cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE relative)
  string(REGEX REPLACE "/.*" "" folder ${relative})
  list(APPEND physiorate_tidy_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES physiorate_tidy_folders)
list(JOIN physiorate_tidy_folders "|" folders)
string(REGEX REPLACE "([][.+*?^$()|\\])" "\\\\\\1" root_pattern
  "${PROJECT_SOURCE_DIR}")
set(physiorate_tidy_headers "--header-filter=^${root_pattern}/(${folders})/")

add_test(NAME clang_tidy
  COMMAND ${PHYSIORATE_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet
    --warnings-as-errors=*
    ${PROJECT_SOURCE_DIR}/src/boundary/channels.cpp
    ${PROJECT_SOURCE_DIR}/include/physiorate.h)
foreach(file IN LISTS physiorate_lint_files)
  if(NOT file MATCHES "\\.cpp$"
     OR file STREQUAL "${PROJECT_SOURCE_DIR}/src/boundary/channels.cpp")
    continue()
  endif()
  cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE name)
  string(REGEX REPLACE "^tools/" "" name ${name})
  string(REGEX REPLACE "\\.cpp$" "" name ${name})
  string(REPLACE "/" "_" name ${name})
  add_test(NAME clang_tidy_${name}
    COMMAND ${PHYSIORATE_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet
      --warnings-as-errors=* ${physiorate_tidy_headers} ${file})
endforeach()

add_test(NAME cppcheck
  COMMAND ${PHYSIORATE_CPPCHECK} --enable=all --inconclusive --std=c++20
    --language=c++ --error-exitcode=1 --quiet --inline-suppr
    --suppress=missingIncludeSystem --suppress=useStlAlgorithm
    -I ${PROJECT_SOURCE_DIR}/include -I ${PROJECT_BINARY_DIR}/include
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)

# clang-format: the targets' files, and the project headers they include
# (found when the test runs, so a new header needs no new configure).
# The example consumer, the Windows hosts and the DLL's entry point are
# built by projects of their own (the install and Windows tests), so their
# folders are named.
file(GLOB physiorate_consumer_files
  ${PROJECT_SOURCE_DIR}/examples/consumer/*.c
  ${PROJECT_SOURCE_DIR}/tests/windows/*.c
  ${PROJECT_SOURCE_DIR}/src/boundary/*.cpp)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/format_files.cmake
  CONTENT "set(FILES [[${physiorate_lint_files};${physiorate_consumer_files}]])
set(INCLUDE_DIRS [[$<JOIN:${physiorate_lint_include_dirs},;>]])
")
add_test(NAME clang_format
  COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${PHYSIORATE_CLANG_FORMAT}
    -DROOT=${PROJECT_SOURCE_DIR} -DBUILD=${PROJECT_BINARY_DIR}
    -DLIST=${PROJECT_BINARY_DIR}/format_files.cmake
    -P ${PROJECT_SOURCE_DIR}/cmake/FormatCheck.cmake)
