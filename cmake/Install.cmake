# SPDX-License-Identifier: MIT
# Installation, in three components, so that a packager can install the
# library without the tools:
#   runtime      the shared library and its SONAME link (on Windows the DLL)
#   development  the headers, the unversioned link (the import libraries),
#                a CMake package (find_package(physiorate CONFIG) gives
#                physiorate::physiorate) and a pkg-config file
#   tools        the host programs (the tools' own install rules, which
#                land in it by default; see the top-level CMakeLists.txt)
# The build tree is a package too, found there without installing:
# physiorateConfig.cmake with the targets exported from the build
# (CMAKE_PREFIX_PATH=<build>), and a physiorate.pc naming the source and
# generated headers and the built library (PKG_CONFIG_PATH=<build>).
include(CMakePackageConfigHelpers)

install(TARGETS physiorate EXPORT physiorateTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  FILE_SET HEADERS COMPONENT development)

set(PHYSIORATE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/physiorate)
install(EXPORT physiorateTargets NAMESPACE physiorate::
  DESTINATION ${PHYSIORATE_CMAKE_DIR} COMPONENT development)
export(EXPORT physiorateTargets NAMESPACE physiorate::
  FILE ${CMAKE_CURRENT_BINARY_DIR}/physiorateTargets.cmake)
configure_package_config_file(cmake/physiorateConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/physiorateConfig.cmake
  INSTALL_DESTINATION ${PHYSIORATE_CMAKE_DIR})
# Same major version: the SONAME changes only with the major version.
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/physiorateConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/physiorateConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/physiorateConfigVersion.cmake
  DESTINATION ${PHYSIORATE_CMAKE_DIR} COMPONENT development)

# The .pc file finds its prefix from where it lies, so that a package
# installed with --prefix, or moved, still points at itself.
set(PHYSIORATE_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH PHYSIORATE_PC_UP /${PHYSIORATE_PC_DIR} /)
string(REGEX REPLACE "/$" "" PHYSIORATE_PC_UP "${PHYSIORATE_PC_UP}")
configure_file(cmake/physiorate.pc.in
  ${CMAKE_CURRENT_BINARY_DIR}/install-files/physiorate.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/install-files/physiorate.pc
  DESTINATION ${PHYSIORATE_PC_DIR} COMPONENT development)

# The build tree's .pc names the library where the build writes it, and
# links a host with that folder as its run path.  One file per build tree:
# a multi-config generator's tree has one library per configuration.
if(NOT physiorate_multi_config)
  configure_file(cmake/physiorate-build-tree.pc.in
    ${CMAKE_CURRENT_BINARY_DIR}/install-files/physiorate-build-tree.pc.in @ONLY)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/physiorate.pc
    INPUT ${CMAKE_CURRENT_BINARY_DIR}/install-files/physiorate-build-tree.pc.in)
endif()
