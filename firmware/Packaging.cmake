# SPDX-License-Identifier: MIT
#
# The release zip of the libraries for microcontrollers,
# physiorate-VERSION-cortex-m.zip: a folder per core with its
# libphysiorate.a and compile-flags, the header, figures.md (flash, RAM,
# stack and cost per core, as measured in this build), the guide
# (firmware.md) and the licence; its line in SHA256SUMS beside it, as the
# other packages have theirs (cmake/WriteChecksums.cmake).
#
# What it does not do: the archives keep their symbol tables (a static
# library is useless without), and no start-up code or linker script
# ships: those are the firmware's own.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/docs/firmware.md
  DESTINATION . COMPONENT firmware)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME physiorate)
set(CPACK_PACKAGE_VENDOR "physiorate developers")
set(physiorate_firmware_zip physiorate-${PROJECT_VERSION}-cortex-m)
set(CPACK_PACKAGE_FILE_NAME ${physiorate_firmware_zip})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_COMPONENTS_ALL firmware)
set(CPACK_STRIP_FILES OFF)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/WriteChecksums.cmake)
include(CPack)

if(PHYSIORATE_PACKAGE_TESTS)
  list(JOIN PHYSIORATE_CORTEX_M_CORES " " cores)
  add_test(NAME firmware_zip
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/check_zip.sh
      ${PROJECT_BINARY_DIR}/packages ${physiorate_firmware_zip} "${cores}")
endif()
