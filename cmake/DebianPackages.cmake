# SPDX-License-Identifier: MIT
# The Debian packages of one group of scripts/debian-packages.txt, for the
# messages that say what to install: configuring names the packages from
# the list itself, so no message keeps a package name of its own.  It only
# reads the list; installing is scripts/setup.sh's.
#   physiorate_debian_packages(OUT GROUP...)
# sets OUT to "(Debian: PKG, PKG, installed by scripts/setup.sh)" for the
# packages of the groups given, and stops configuring on a group the list
# does not have.
set(PHYSIORATE_DEBIAN_PACKAGES ${CMAKE_CURRENT_LIST_DIR}/../scripts/debian-packages.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PHYSIORATE_DEBIAN_PACKAGES})

function(physiorate_debian_packages out)
  file(STRINGS ${PHYSIORATE_DEBIAN_PACKAGES} lines REGEX "^[a-z0-9-]+:")
  set(packages "")
  foreach(group IN LISTS ARGN)
    set(found "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^${group}:(.*)$")
        string(STRIP "${CMAKE_MATCH_1}" found)
      endif()
    endforeach()
    if(found STREQUAL "")
      message(FATAL_ERROR "scripts/debian-packages.txt has no group '${group}'")
    endif()
    string(REGEX REPLACE "[ \t]+" ";" found "${found}")
    list(APPEND packages ${found})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(JOIN packages ", " text)
  set(${out} "(Debian: ${text}, installed by scripts/setup.sh)" PARENT_SCOPE)
endfunction()
