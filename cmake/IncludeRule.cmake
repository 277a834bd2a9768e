# SPDX-License-Identifier: MIT
# Fails when a source of the project includes a header that its place in
# the layers does not allow:
# - a module's private header (one outside the module's public header set)
#   from anywhere but that module and its tests;
# - a module's header from a module or application that does not link it;
# - an application's header from another application, or from a module;
# - the library's internal headers (src/) from a module or application
#   that does not link physiorate_internal.
# - a header of tools/ by any name but its module's ("chart/draw.h", never
#   "draw.h" or "../chart/draw.h").
# Sources outside tools/ and tests/<folder>/ (model, fuzz, bench, the
# Python package's native helper, the library's own tests) may include any
# module's public headers and the applications' headers.
#
# Usage: cmake -DROOT=<source dir> -DFOLDERS=common|io|... -DAPPLICATIONS=replay|...
#   -DPUBLIC_<module>=<header>|... -DLINKS_<folder>=<target>|... -P IncludeRule.cmake
# Targets are mapped to folders by name: physiorate_<folder>, <folder>_core.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" folders "${FOLDERS}")
string(REPLACE "|" ";" applications "${APPLICATIONS}")

# The folders whose headers `folder` may include, and whether it may reach
# src/.
foreach(folder IN LISTS folders)
  string(REPLACE "|" ";" links "${LINKS_${folder}}")
  set(reach_${folder} ${folder})
  set(internal_${folder} OFF)
  foreach(target IN LISTS links)
    if(target STREQUAL "physiorate_internal")
      set(internal_${folder} ON)
    elseif(target MATCHES "^physiorate_(.+)$")
      list(APPEND reach_${folder} ${CMAKE_MATCH_1})
    elseif(target MATCHES "^(.+)_core$")
      list(APPEND reach_${folder} ${CMAKE_MATCH_1})
    endif()
  endforeach()
  # The public headers, as names inside the module's folder.
  string(REPLACE "|" ";" headers "${PUBLIC_${folder}}")
  set(public_${folder} "")
  foreach(header IN LISTS headers)
    # A header set names the header's link in the build.
    file(REAL_PATH ${header} header)
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${ROOT}/tools/${folder})
    list(APPEND public_${folder} ${header})
  endforeach()
endforeach()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/tools/*.h ${ROOT}/tools/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.c
  ${ROOT}/tests/*.cpp ${ROOT}/model/*.h ${ROOT}/model/*.cpp
  ${ROOT}/fuzz/*.h ${ROOT}/fuzz/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp
  ${ROOT}/bench/*.c ${ROOT}/python/*.h ${ROOT}/python/*.cpp)

set(faults "")
foreach(source IN LISTS sources)
  # Who the source belongs to: a folder of tools/, or the tests of one.
  set(owner "")
  if(source MATCHES "^(tools|tests)/([^/]+)/" AND CMAKE_MATCH_2 IN_LIST folders)
    set(owner ${CMAKE_MATCH_2})
  endif()
  get_filename_component(here ${source} DIRECTORY)
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" name "${line}")
    # A header beside the source (or reached with ../), else one rooted at
    # tools/ or src/.
    cmake_path(SET beside NORMALIZE "${here}/${name}")
    if(EXISTS ${ROOT}/${beside})
      set(header ${beside})
    elseif(EXISTS ${ROOT}/tools/${name})
      set(header tools/${name})
    elseif(EXISTS ${ROOT}/src/${name})
      set(header src/${name})
    else()
      continue()
    endif()
    set(fault "")
    if(header MATCHES "^src/")
      if(NOT owner STREQUAL "" AND NOT internal_${owner})
        set(fault "the library's internal headers, and ${owner} does not link physiorate_internal")
      endif()
    elseif(header MATCHES "^tools/([^/]+)/(.+)$")
      set(folder ${CMAKE_MATCH_1})
      set(file ${CMAKE_MATCH_2})
      if(NOT name STREQUAL "${folder}/${file}")
        set(fault "name it by its module: \"${folder}/${file}\"")
      elseif(NOT folder IN_LIST folders)
        set(fault "a folder of tools/ that is not a module")
      elseif(owner STREQUAL folder)
      elseif(folder IN_LIST applications AND NOT owner STREQUAL "")
        set(fault "a header of the application ${folder}")
      elseif(NOT owner STREQUAL "" AND NOT folder IN_LIST reach_${owner})
        set(fault "${owner} does not link ${folder}")
      elseif(NOT folder IN_LIST applications AND NOT file IN_LIST public_${folder})
        set(fault "a private header of ${folder}")
      endif()
    endif()
    if(fault)
      list(APPEND faults "${source}: \"${name}\": ${fault}")
    endif()
  endforeach()
endforeach()

list(LENGTH sources count)
if(faults)
  list(JOIN faults "\n" shown)
  message(FATAL_ERROR "includes across the layers that are not allowed:\n${shown}")
endif()
message(STATUS "include rule: ${count} sources, every include allowed")
