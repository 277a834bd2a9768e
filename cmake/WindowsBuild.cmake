# SPDX-License-Identifier: MIT
#
# From a Linux build: cross-builds physiorate.dll, its import libraries, its
# test hosts and its zip with MinGW-w64 for each Windows architecture, x64
# into <build>/windows-x64 and 32-bit x86 into <build>/windows-x86, the zips
# into <build>/packages, and registers per architecture the tests that
# check the DLL's tables, its version resource and its import libraries,
# that run the hosts under Wine (the 64-bit loader for x64, the 32-bit one
# for x86), and that check the zip and build and run a host from it alone.
# Where a tool of an architecture is missing, its tests are registered as
# skipped, with the reason.
include(ExternalProject)
include(${PROJECT_SOURCE_DIR}/tests/cases/labels.cmake)

find_program(PHYSIORATE_LLVM_NM NAMES llvm-nm llvm-nm-14)
find_program(PHYSIORATE_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
find_program(PHYSIORATE_WRESTOOL wrestool)
find_program(PHYSIORATE_UNZIP unzip)
set(physiorate_packages ${CMAKE_BINARY_DIR}/packages)

# The requirements each Windows test verifies, and its platform, as labels:
# the same whether the test runs or only says why it is skipped.
function(physiorate_windows_labels arch)
  set_property(TEST windows_dll_tables_${arch} PROPERTY LABELS ABI-EXPORTS
    ABI-ORDINALS ABI-NO-IMPORTS)
  set_property(TEST windows_version_resource_${arch} PROPERTY LABELS ABI-VERSION)
  set_property(TEST windows_import_libraries_${arch} PROPERTY LABELS ABI-EXPORTS
    ABI-CALLING-CONVENTION)
  set_property(TEST windows_hosts_under_wine_${arch} PROPERTY LABELS ABI-ORDINALS
    ABI-CALLING-CONVENTION ABI-PLATFORMS ABI-WIDTH-INTERVAL ABI-WIDTH-RESET-8
    ABI-WIDTH-RESET-16 LIB-NO-INIT-CODE LIB-RELOAD)
  set_property(TEST windows_zip_${arch} PROPERTY LABELS ABI-CONSUMERS
    ABI-NO-IMPORTS)
  # The C host, then the table of cases of tests/cases/cases.c (what it
  # verifies as the Cortex-M builds label it).
  set_property(TEST windows_cases_under_wine_${arch} PROPERTY LABELS
    ABI-PROTOTYPES ${physiorate_cases_labels})
  set_property(TEST windows_stream_under_wine_${arch} PROPERTY LABELS
    ABI-PLATFORMS LIB-NO-FAILURE ABI-WIDTH-INTERVAL ABI-WIDTH-RESET-8
    ABI-WIDTH-RESET-16 ABI-RESULT-WIDTHS)
  set_property(TEST windows_library_state_${arch} PROPERTY LABELS
    LIB-WHOLE-STATE LIB-NO-ATOMICS LIB-CALLS-NOTHING FE-ONE-ESTIMATOR-CALL)
  set_property(TEST windows_threads_under_wine_${arch}
    windows_channels_apart_${arch} PROPERTY LABELS LIB-THREADS)
  set_property(TEST windows_dll_tables_${arch} windows_version_resource_${arch}
    windows_import_libraries_${arch} windows_hosts_under_wine_${arch}
    windows_zip_${arch} windows_cases_under_wine_${arch}
    windows_stream_under_wine_${arch} windows_library_state_${arch}
    windows_threads_under_wine_${arch} windows_channels_apart_${arch}
    APPEND PROPERTY LABELS windows-${arch})
endfunction()

# physiorate_windows(ARCH TRIPLET TOOLCHAIN WINE)
function(physiorate_windows arch triplet toolchain wine)
  find_program(PHYSIORATE_MINGW_CXX_${arch} ${triplet}-g++-win32)
  find_program(PHYSIORATE_MINGW_CC_${arch} ${triplet}-gcc-win32)
  find_program(PHYSIORATE_MINGW_OBJDUMP_${arch} ${triplet}-objdump)
  find_program(PHYSIORATE_MINGW_NM_${arch} ${triplet}-nm)
  find_program(PHYSIORATE_WINE_${arch} ${wine} PATHS /usr/lib/wine NO_DEFAULT_PATH)
  set(cxx ${PHYSIORATE_MINGW_CXX_${arch}})
  set(cc ${PHYSIORATE_MINGW_CC_${arch}})
  set(objdump ${PHYSIORATE_MINGW_OBJDUMP_${arch}})
  set(nm ${PHYSIORATE_MINGW_NM_${arch}})
  set(wine_path ${PHYSIORATE_WINE_${arch}})
  set(dir ${CMAKE_BINARY_DIR}/windows-${arch})
  set(tests windows_dll_tables_${arch} windows_version_resource_${arch}
    windows_import_libraries_${arch} windows_hosts_under_wine_${arch}
    windows_zip_${arch} windows_cases_under_wine_${arch}
    windows_stream_under_wine_${arch} windows_library_state_${arch}
    windows_threads_under_wine_${arch} windows_channels_apart_${arch})

  if(NOT (cxx AND cc AND objdump AND nm AND wine_path AND PHYSIORATE_LLVM_NM
          AND PHYSIORATE_LLVM_DLLTOOL AND PHYSIORATE_WRESTOOL AND PHYSIORATE_UNZIP))
    physiorate_debian_packages(packages windows)
    set(reason "the ${arch} Windows checks need ${triplet}-g++-win32, ${triplet}-objdump, ${triplet}-nm, /usr/lib/wine/${wine}, llvm-nm, llvm-dlltool, wrestool and unzip ${packages}")
    message(STATUS "Skipping the ${arch} Windows DLL tests: ${reason}")
    foreach(t IN LISTS tests)
      physiorate_skipped_test(${t} "${reason}")
    endforeach()
    physiorate_windows_labels(${arch})
    return()
  endif()

  ExternalProject_Add(physiorate_windows_${arch}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${dir}
    CMAKE_ARGS
      -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/${toolchain}
      -DCMAKE_BUILD_TYPE=Release
      -DBUILD_TESTING=OFF
      -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
      -DPHYSIORATE_BUILD_WINDOWS_HOST=ON
      -DPHYSIORATE_PACKAGE_DIR=${physiorate_packages}
      -DPHYSIORATE_PACKAGE_CHECKSUMS_ELSEWHERE=ON
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  ExternalProject_Add_Step(physiorate_windows_${arch} zip
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${dir}/CPackConfig.cmake
    WORKING_DIRECTORY ${dir}
    DEPENDEES build
    ALWAYS ON
    COMMENT "Windows ${arch} zip")

  set(here ${PROJECT_SOURCE_DIR}/tests/windows)
  add_test(NAME windows_dll_tables_${arch}
    COMMAND ${here}/check_dll.sh ${objdump} ${dir}/physiorate.dll)
  add_test(NAME windows_version_resource_${arch}
    COMMAND ${here}/check_version_resource.sh ${PHYSIORATE_WRESTOOL}
      ${dir}/physiorate.dll ${PROJECT_VERSION})
  add_test(NAME windows_import_libraries_${arch}
    COMMAND ${here}/check_import_libraries.sh ${objdump} ${PHYSIORATE_LLVM_NM}
      ${arch} ${dir})
  add_test(NAME windows_hosts_under_wine_${arch}
    COMMAND ${here}/run_under_wine.sh ${wine_path} ${dir}/windows_host.exe
      ${dir}/linked_host_mingw.exe ${dir}/linked_host_msvc_lib.exe)
  add_test(NAME windows_zip_${arch}
    COMMAND ${here}/check_zip.sh
      ${physiorate_packages}/physiorate-${PROJECT_VERSION}-windows-${arch}.zip
      ${PROJECT_SOURCE_DIR} ${objdump} ${cc} ${wine_path})
  add_test(NAME windows_cases_under_wine_${arch}
    COMMAND ${here}/run_under_wine.sh ${wine_path} ${dir}/windows_c_host.exe
      ${dir}/windows_cases.exe)
  add_test(NAME windows_stream_under_wine_${arch}
    COMMAND ${here}/compare_stream_under_wine.sh ${wine_path}
      ${dir}/windows_stream.exe $<TARGET_FILE:windows_stream_model>)
  # The DLL's own objects, as the ExternalProject's build leaves them.
  add_test(NAME windows_library_state_${arch}
    COMMAND ${here}/check_library_objects.sh ${nm} ${objdump}
      ${dir}/CMakeFiles/physiorate.dir)
  add_test(NAME windows_threads_under_wine_${arch}
    COMMAND ${here}/run_under_wine.sh ${wine_path} ${dir}/windows_threads_host.exe)
  add_test(NAME windows_channels_apart_${arch}
    COMMAND /usr/bin/python3 ${here}/check_channels_apart.py ${nm}
      ${dir}/physiorate.dll)
  set_tests_properties(windows_hosts_under_wine_${arch} windows_zip_${arch}
    windows_cases_under_wine_${arch} windows_stream_under_wine_${arch}
    windows_threads_under_wine_${arch} PROPERTIES TIMEOUT 300)
  physiorate_windows_labels(${arch})
endfunction()

# The seeded stream over the reference model on the build machine: what
# the DLL must return for the same calls under Wine.
set(cases ${PROJECT_SOURCE_DIR}/tests/cases)
add_executable(windows_stream_model ${cases}/stream.c ${cases}/semihosting_host.c
  ${cases}/model_exports.cpp ${PROJECT_SOURCE_DIR}/model/reference_model.cpp)
target_include_directories(windows_stream_model PRIVATE ${cases}
  ${PROJECT_SOURCE_DIR}/firmware/startup ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/src)
set_target_properties(windows_stream_model PROPERTIES C_STANDARD 99)

physiorate_windows(x64 x86_64-w64-mingw32 mingw-w64-x86_64.cmake wine64)
physiorate_windows(x86 i686-w64-mingw32 mingw-w64-i686.cmake wine)
