# SPDX-License-Identifier: MIT
#
# The Windows zip of one architecture, physiorate-VERSION-windows-ARCH.zip
# (ARCH x64 or x86), made by CPack from its own install component, so that
# it holds exactly what a Windows integrator needs and nothing of the
# Linux-style install tree (no CMake package, no .pc file):
#   bin/physiorate.dll        stripped: no debug information, no symbols
#   lib/physiorate.lib        import library for MSVC
#   lib/libphysiorate.dll.a   import library for MinGW
#   lib/physiorate.def        the export list with its ordinals
#   include/                  physiorate.h and any header it includes
#   LICENSE README.md CHANGELOG.md
# all in one top folder named like the zip.  The zip lands in
# PHYSIORATE_PACKAGE_DIR (default <build>/packages).  Included once, after
# every other install() rule; it includes CPack itself.
#
# With PHYSIORATE_WINDOWS_PACKAGE_TESTS this build registers the zip's own
# tests, run after CPack (the release-windows-* workflows do): its contents
# and a host built from it alone under Wine, and the DLL's version resource.
include_guard(GLOBAL)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(physiorate_windows_arch x64)
else()
  set(physiorate_windows_arch x86)
endif()
set(physiorate_zip windows_zip)

install(TARGETS physiorate
  RUNTIME DESTINATION bin COMPONENT ${physiorate_zip}
  ARCHIVE DESTINATION lib COMPONENT ${physiorate_zip})
install(FILES ${PHYSIORATE_MSVC_IMPORT_LIB} ${PHYSIORATE_DEF}
  DESTINATION lib COMPONENT ${physiorate_zip})
# The public headers are the library's header file set where it has one,
# else physiorate.h alone.
get_target_property(physiorate_header_sets physiorate HEADER_SETS)
if(physiorate_header_sets)
  install(TARGETS physiorate FILE_SET HEADERS DESTINATION include
    COMPONENT ${physiorate_zip})
else()
  install(FILES ${PROJECT_SOURCE_DIR}/include/physiorate.h
    DESTINATION include COMPONENT ${physiorate_zip})
endif()
foreach(doc LICENSE README.md CHANGELOG.md)
  if(EXISTS ${PROJECT_SOURCE_DIR}/${doc})
    install(FILES ${PROJECT_SOURCE_DIR}/${doc} DESTINATION .
      COMPONENT ${physiorate_zip})
  endif()
endforeach()

set(PHYSIORATE_PACKAGE_DIR ${PROJECT_BINARY_DIR}/packages CACHE PATH
  "Where the Windows zip is written")
set(CPACK_PACKAGE_NAME physiorate)
set(CPACK_GENERATOR ZIP)
set(physiorate_zip_name
  physiorate-${PROJECT_VERSION}-windows-${physiorate_windows_arch})
set(CPACK_PACKAGE_FILE_NAME ${physiorate_zip_name})
set(CPACK_PACKAGE_DIRECTORY ${PHYSIORATE_PACKAGE_DIR})
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};${physiorate_zip};/")
set(CPACK_STRIP_FILES ON)
# SHA256SUMS beside the zip.  Where several cross builds write their zips
# into one folder (the native build's test inputs), none writes it, so
# that two of them never write one file at once.
if(NOT PHYSIORATE_PACKAGE_CHECKSUMS_ELSEWHERE)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/WriteChecksums.cmake)
endif()
include(CPack)

option(PHYSIORATE_WINDOWS_PACKAGE_TESTS
  "Register the tests of the zip (run them after CPack)" OFF)
if(PHYSIORATE_WINDOWS_PACKAGE_TESTS)
  enable_testing()
  if(physiorate_windows_arch STREQUAL x64)
    set(physiorate_wine wine64)
  else()
    set(physiorate_wine wine)
  endif()
  find_program(PHYSIORATE_WINE ${physiorate_wine} PATHS /usr/lib/wine NO_DEFAULT_PATH)
  find_program(PHYSIORATE_UNZIP unzip)
  find_program(PHYSIORATE_WRESTOOL wrestool)
  set(physiorate_zip_file
    ${PHYSIORATE_PACKAGE_DIR}/${physiorate_zip_name}.zip)
  if(PHYSIORATE_WINE AND PHYSIORATE_UNZIP AND PHYSIORATE_WRESTOOL AND CMAKE_OBJDUMP)
    add_test(NAME windows_zip
      COMMAND ${PROJECT_SOURCE_DIR}/tests/windows/check_zip.sh
        ${physiorate_zip_file} ${PROJECT_SOURCE_DIR} ${CMAKE_OBJDUMP}
        ${CMAKE_C_COMPILER} ${PHYSIORATE_WINE})
    set_tests_properties(windows_zip PROPERTIES TIMEOUT 300)
    add_test(NAME windows_version_resource
      COMMAND ${PROJECT_SOURCE_DIR}/tests/windows/check_version_resource.sh
        ${PHYSIORATE_WRESTOOL} $<TARGET_FILE:physiorate> ${PROJECT_VERSION})
  else()
    physiorate_debian_packages(packages windows)
    set(reason "the zip's tests need /usr/lib/wine/${physiorate_wine}, unzip, wrestool and the toolchain's objdump ${packages}")
    foreach(t windows_zip windows_version_resource)
      physiorate_skipped_test(${t} "${reason}")
    endforeach()
  endif()
endif()
