# SPDX-License-Identifier: MIT
#
# What a Windows build adds around physiorate.dll:
#   - its version resource (VERSIONINFO) from the project's version;
#   - physiorate.lib, an import library in the format MSVC's linker
#     writes, made from the module-definition file (the linker itself
#     writes libphysiorate.dll.a, the MinGW import library, beside the DLL);
#   - with PHYSIORATE_BUILD_WINDOWS_HOST, the test hosts: one that loads the
#     DLL at run time, one linked against each import library, and, linked
#     against the MinGW one, the C host, the three channels on three
#     threads, and the table of cases and the seeded stream of tests/cases
#     (which the Cortex-M builds run too).
# The export list and ordinals are the .def file's alone; nothing here
# adds an export.
enable_language(RC)

configure_file(${PROJECT_SOURCE_DIR}/src/boundary/physiorate.rc.in
  ${PROJECT_BINARY_DIR}/physiorate.rc @ONLY)
target_sources(physiorate PRIVATE ${PROJECT_BINARY_DIR}/physiorate.rc)

# llvm-dlltool writes the short import members that MSVC's own tools
# write.  On x86 it gives each function the C symbol _Name and __imp__Name
# for the plain export Name, which is what a cdecl caller links against
# (so no --no-leading-underscore here).  It is required rather than
# replaced by GNU dlltool, whose older long format is not what the tests
# check.
find_program(PHYSIORATE_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
if(NOT PHYSIORATE_DLLTOOL)
  physiorate_debian_packages(packages windows)
  message(FATAL_ERROR "physiorate.lib is written by llvm-dlltool, which is not found ${packages}")
endif()
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(physiorate_machine i386:x86-64)
else()
  set(physiorate_machine i386)
endif()
set(PHYSIORATE_DEF ${PROJECT_SOURCE_DIR}/src/boundary/physiorate.def)
set(PHYSIORATE_MSVC_IMPORT_LIB ${PROJECT_BINARY_DIR}/physiorate.lib)
add_custom_command(OUTPUT ${PHYSIORATE_MSVC_IMPORT_LIB}
  COMMAND ${PHYSIORATE_DLLTOOL} -m ${physiorate_machine} -D physiorate.dll
    -d ${PHYSIORATE_DEF} -l ${PHYSIORATE_MSVC_IMPORT_LIB}
  DEPENDS ${PHYSIORATE_DEF}
  COMMENT "Import library for MSVC: physiorate.lib")
add_custom_target(physiorate_msvc_import_library ALL
  DEPENDS ${PHYSIORATE_MSVC_IMPORT_LIB})

if(PHYSIORATE_BUILD_WINDOWS_HOST)
  set(physiorate_host_dir ${PROJECT_SOURCE_DIR}/tests/windows)
  # Loads the DLL with LoadLibrary: it sees the header, links nothing.
  add_executable(windows_host ${physiorate_host_dir}/windows_host.c)
  target_include_directories(windows_host PRIVATE
    $<TARGET_PROPERTY:physiorate,INTERFACE_INCLUDE_DIRECTORIES>)
  # Linked against each import library; the loader resolves its imports.
  add_executable(linked_host_mingw ${physiorate_host_dir}/linked_host.c)
  target_link_libraries(linked_host_mingw PRIVATE physiorate)
  add_executable(linked_host_msvc_lib ${physiorate_host_dir}/linked_host.c)
  target_include_directories(linked_host_msvc_lib PRIVATE
    $<TARGET_PROPERTY:physiorate,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(linked_host_msvc_lib PRIVATE ${PHYSIORATE_MSVC_IMPORT_LIB})
  add_dependencies(linked_host_msvc_lib physiorate physiorate_msvc_import_library)
  add_executable(windows_threads_host ${physiorate_host_dir}/threads_host.c)
  target_link_libraries(windows_threads_host PRIVATE physiorate)
  add_executable(windows_c_host ${PROJECT_SOURCE_DIR}/tests/c_host.c)
  target_compile_options(windows_c_host PRIVATE -pedantic)
  set(cases ${PROJECT_SOURCE_DIR}/tests/cases)
  add_executable(windows_cases ${cases}/run_cases.c ${cases}/cases.c
    ${cases}/semihosting_host.c)
  # The stream declares the six with whole-register arguments and results
  # (wide_calls.h), as its Cortex-M build does.
  add_executable(windows_stream ${cases}/stream.c ${cases}/semihosting_host.c)
  foreach(host windows_c_host windows_cases windows_stream)
    target_include_directories(${host} PRIVATE ${cases}
      ${PROJECT_SOURCE_DIR}/firmware/startup)
    target_link_libraries(${host} PRIVATE physiorate)
  endforeach()
  foreach(host windows_host linked_host_mingw linked_host_msvc_lib
      windows_c_host windows_cases windows_stream windows_threads_host)
    target_compile_options(${host} PRIVATE -std=c99 -Wall -Wextra -Werror)
    target_link_options(${host} PRIVATE -static-libgcc)
  endforeach()
endif()
