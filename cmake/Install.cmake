# Installation: the versioned library with its SONAME links, the header, a
# CMake package (find_package(physiorate CONFIG) gives physiorate::physiorate)
# and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS physiorate EXPORT physiorateTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES include/physiorate.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

set(PHYSIORATE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/physiorate)
install(EXPORT physiorateTargets NAMESPACE physiorate::
  DESTINATION ${PHYSIORATE_CMAKE_DIR})
configure_package_config_file(cmake/physiorateConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/physiorateConfig.cmake
  INSTALL_DESTINATION ${PHYSIORATE_CMAKE_DIR})
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/physiorateConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/physiorateConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/physiorateConfigVersion.cmake
  DESTINATION ${PHYSIORATE_CMAKE_DIR})

# The .pc file finds its prefix from where it lies, so that a package
# installed with --prefix, or moved, still points at itself.
set(PHYSIORATE_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH PHYSIORATE_PC_UP /${PHYSIORATE_PC_DIR} /)
string(REGEX REPLACE "/$" "" PHYSIORATE_PC_UP "${PHYSIORATE_PC_UP}")
configure_file(cmake/physiorate.pc.in ${CMAKE_CURRENT_BINARY_DIR}/physiorate.pc
  @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/physiorate.pc
  DESTINATION ${PHYSIORATE_PC_DIR})
