# SPDX-License-Identifier: MIT
#
# Release packages with CPack, all from the one version in project():
#   Linux    physiorate-VERSION-Linux.tar.gz (the installed tree), and the
#            Debian packages libphysiorate1 (runtime), libphysiorate-dev
#            (development) and physiorate-tools (tools)
# and a SHA256SUMS file beside the packages.  A Windows build makes its
# zip through cmake/PackagingWindows.cmake instead.  Included last, after every
# install() rule: a component installed after include(CPack) would be
# missing from its package without a word.
set(CPACK_PACKAGE_NAME physiorate)
set(CPACK_PACKAGE_VENDOR "physiorate developers")
# Each Debian package's description begins with its own synopsis line.
# CPack would put a package-wide summary before every one of them, unless
# the summary is its own default, which it leaves out.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
# Release binaries carry no debug information and no symbol table beyond
# the dynamic one.
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/WriteChecksums.cmake)

set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "Shared library")
set(CPACK_COMPONENT_DEVELOPMENT_DISPLAY_NAME "Header, CMake package and pkg-config file")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_TOOLS_DISPLAY_NAME "Host programs")
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)

include(${PROJECT_SOURCE_DIR}/cmake/PackagingDebian.cmake)

include(CPack)
