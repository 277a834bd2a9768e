# SPDX-License-Identifier: MIT
#
# The Linux packages: one .tar.gz of the whole installed tree, and a Debian
# package per install component, in Debian's layout when configured with
# CMAKE_INSTALL_PREFIX=/usr (the release preset does):
#   libphysiorate1     the shared library and its SONAME link, with the
#                      shlibs and symbols files and the ldconfig trigger
#   libphysiorate-dev  the headers, the unversioned link, the CMake package
#                      and the .pc file; needs libphysiorate1 of its version
#   physiorate-tools   the host programs; needs libphysiorate1 of its version
# Each carries its copyright file and its changelog in /usr/share/doc.
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools)

set(physiorate_deb_runtime libphysiorate${PROJECT_VERSION_MAJOR})
set(physiorate_deb_development libphysiorate-dev)
set(physiorate_deb_tools physiorate-tools)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(PHYSIORATE_DEB_MAINTAINER "physiorate developers <physiorate@example.org>"
  CACHE STRING "Maintainer field of the Debian packages: the packager's name and address")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PHYSIORATE_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${physiorate_deb_runtime})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
"rates per minute from trigger marks (shared library)
physiorate turns detected heart beats, pulses and breaths into heart rate,
pulse rate and respiration rate per minute for a patient-monitoring host.
The host calls it once per signal sample with the sample's status word, or
once per interval between two trigger marks.
.
This package holds the shared library libphysiorate.so.1: six C functions,
no heap, no threads, no I/O, and no other library needed at run time.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${physiorate_deb_development})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
  "${physiorate_deb_runtime} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
"rates per minute from trigger marks (development files)
physiorate turns detected heart beats, pulses and breaths into heart rate,
pulse rate and respiration rate per minute for a patient-monitoring host.
.
This package holds what a host program is built with: the header
physiorate.h, the link libphysiorate.so, a CMake package
(find_package(physiorate CONFIG) gives physiorate::physiorate) and the
pkg-config file physiorate.pc.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME ${physiorate_deb_tools})
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION science)
# dpkg-shlibdeps finds the C and C++ runtimes' packages; it cannot know the
# package of the library built beside the tools, so that one is named here.
set(CPACK_DEBIAN_TOOLS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_TOOLS_PACKAGE_DEPENDS
  "${physiorate_deb_runtime} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
"rates per minute from trigger marks (host programs)
physiorate turns detected heart beats, pulses and breaths into heart rate,
pulse rate and respiration rate per minute for a patient-monitoring host.
.
This package holds physiorate-replay, a monitoring host that drives the
library sample by sample through its exported functions, from a simulated
session or from recorded streams, trigger times or PhysioNet annotation
files, and writes the rates as a table, CSV and an SVG chart; and
physiorate-disclose, which writes the report of how the rate meter
behaves (averaging, response to a change of rate, irregular rhythm).")

# A library package: its shlibs file from the SONAME, a symbols file with
# the six exported functions, and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/symbols.in
  ${PROJECT_BINARY_DIR}/debian/symbols @ONLY)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
  ${PROJECT_BINARY_DIR}/debian/symbols
  ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)

# The copyright file and the gzipped changelog of each package.
set(physiorate_changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${physiorate_changelog_gz}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/CHANGELOG.md > ${physiorate_changelog_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  COMMENT "Compressing the changelog for the packages"
  VERBATIM)
add_custom_target(physiorate_changelog ALL DEPENDS ${physiorate_changelog_gz})
foreach(component IN ITEMS runtime development tools)
  set(package ${physiorate_deb_${component}})
  if(component STREQUAL "tools" AND NOT PHYSIORATE_BUILD_TOOLS)
    continue()
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
    RENAME copyright COMPONENT ${component})
  install(FILES ${physiorate_changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
    COMPONENT ${component})
endforeach()
if(NOT PHYSIORATE_BUILD_TOOLS)
  list(REMOVE_ITEM CPACK_COMPONENTS_ALL tools)
endif()
