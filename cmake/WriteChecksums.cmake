# SPDX-License-Identifier: MIT
#
# CPack post-build script: keeps SHA256SUMS (sha256sum's format, checked
# with `sha256sum -c SHA256SUMS` in the package directory) up to date with
# the packages of this run.  CPack runs it once per generator, before it
# copies that generator's packages into the directory, so each run hashes
# its own packages where CPack made them and keeps the lines of the other
# generators' packages of this version.
set(sums_file "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
set(lines "")
set(names "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  file(SHA256 "${package}" hash)
  list(APPEND lines "${hash}  ${name}")
  list(APPEND names "${name}")
endforeach()
if(EXISTS "${sums_file}")
  file(STRINGS "${sums_file}" kept)
  foreach(line IN LISTS kept)
    string(REGEX REPLACE "^[0-9a-f]+  " "" name "${line}")
    if(NOT name IN_LIST names AND name MATCHES "${CPACK_PACKAGE_VERSION}")
      list(APPEND lines "${line}")
    endif()
  endforeach()
endif()
list(SORT lines)
list(JOIN lines "\n" text)
file(WRITE "${sums_file}" "${text}\n")
message(STATUS "SHA256SUMS: ${names}")
