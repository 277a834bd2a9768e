# From a Linux build: cross-builds physiorate.dll and its test host with
# MinGW-w64 into <build>/windows, and registers the tests that check the
# DLL's tables and run the host under Wine.  Where the cross-compiler or Wine
# is missing, the tests are registered as skipped, with the reason.
include(ExternalProject)

find_program(PHYSIORATE_MINGW_CXX x86_64-w64-mingw32-g++-win32)
find_program(PHYSIORATE_MINGW_OBJDUMP x86_64-w64-mingw32-objdump)
find_program(PHYSIORATE_WINE64 wine64 PATHS /usr/lib/wine)

set(windows_dir ${CMAKE_BINARY_DIR}/windows)
set(windows_tests windows_dll_tables windows_host_under_wine)
if(PHYSIORATE_MINGW_CXX AND PHYSIORATE_MINGW_OBJDUMP AND PHYSIORATE_WINE64)
  ExternalProject_Add(physiorate_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${windows_dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
      -DCMAKE_BUILD_TYPE=Release
      -DBUILD_TESTING=OFF
      -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
      -DPHYSIORATE_BUILD_WINDOWS_HOST=ON
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  add_test(NAME windows_dll_tables
    COMMAND ${PROJECT_SOURCE_DIR}/tests/windows/check_dll.sh
      ${PHYSIORATE_MINGW_OBJDUMP} ${windows_dir}/physiorate.dll)
  add_test(NAME windows_host_under_wine
    COMMAND ${PROJECT_SOURCE_DIR}/tests/windows/run_under_wine.sh
      ${PHYSIORATE_WINE64} ${windows_dir}/windows_host.exe)
  set_tests_properties(windows_host_under_wine PROPERTIES TIMEOUT 300)
else()
  set(reason "the Windows checks need x86_64-w64-mingw32-g++-win32, x86_64-w64-mingw32-objdump and wine64 (Debian: g++-mingw-w64-x86-64, wine64)")
  message(STATUS "Skipping the Windows DLL tests: ${reason}")
  foreach(t IN LISTS windows_tests)
    add_test(NAME ${t} COMMAND sh -c "echo 'skipped: ${reason}'; exit 77")
    set_tests_properties(${t} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
endif()
