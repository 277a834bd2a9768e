# SPDX-License-Identifier: MIT
#
# CPack post-build script: writes SHA256SUMS (sha256sum's format, checked
# with `sha256sum -c SHA256SUMS`) over every package of this version in
# the package directory.  It runs after each generator, so each run takes
# the packages already there into account; older versions' packages left
# in the directory are not listed.
file(GLOB packages LIST_DIRECTORIES false
  "${CPACK_PACKAGE_DIRECTORY}/*${CPACK_PACKAGE_VERSION}*")
list(SORT packages)
set(sums "")
foreach(package IN LISTS packages)
  get_filename_component(name "${package}" NAME)
  if(name MATCHES "\\.(tar\\.gz|deb|zip)$")
    file(SHA256 "${package}" hash)
    string(APPEND sums "${hash}  ${name}\n")
  endif()
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${sums}")
message(STATUS "SHA256SUMS written in ${CPACK_PACKAGE_DIRECTORY}")
