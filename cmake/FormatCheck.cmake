# SPDX-License-Identifier: MIT
# Fails when a C or C++ file of the build's targets, or a project header
# that one of them includes, differs from clang-format's layout.  LIST is
# the file that Lint.cmake writes: the targets' files (FILES) and their
# include folders (INCLUDE_DIRS).  A quoted include is looked for beside
# the including file and then in those folders; headers outside ROOT, and
# generated ones in BUILD, are not the project's to format.
# Usage: cmake -DCLANG_FORMAT=... -DROOT=... -DBUILD=... -DLIST=... -P FormatCheck.cmake
cmake_minimum_required(VERSION 3.25)
include(${LIST})

function(inside_project file out)
  cmake_path(IS_PREFIX ROOT ${file} inside)
  cmake_path(IS_PREFIX BUILD ${file} generated)
  if(inside AND NOT generated)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(sources ${FILES})
list(REMOVE_DUPLICATES sources)
set(pending ${sources})
while(pending)
  list(POP_FRONT pending file)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  cmake_path(GET file PARENT_PATH here)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" name "${line}")
    foreach(dir IN LISTS here INCLUDE_DIRS)
      set(candidate ${dir}/${name})
      cmake_path(NORMAL_PATH candidate)
      if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
        inside_project(${candidate} ours)
        if(ours AND NOT candidate IN_LIST sources)
          list(APPEND sources ${candidate})
          list(APPEND pending ${candidate})
        endif()
        break()
      endif()
    endforeach()
  endforeach()
endwhile()

list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
  RESULT_VARIABLE result)
list(LENGTH sources count)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang-format: files above are not formatted "
    "(run clang-format -i on them)")
endif()
message(STATUS "clang-format: ${count} files formatted")
