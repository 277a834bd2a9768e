# SPDX-License-Identifier: MIT
#
# The tools' manual pages, share/man/man1/TOOL.1.gz, made at build time by
# help2man from each tool's own --help and --version, so that a page says
# what the program it was made from does, with the examples and the
# references of cmake/man/TOOL.h2m.  They belong to the tools
# component: the physiorate-tools package and the .tar.gz.  Without
# help2man (the package group manpages), or in a cross build, whose programs do not
# run here, configuring says so and the tools are built without pages.
find_program(PHYSIORATE_HELP2MAN help2man)
find_program(PHYSIORATE_GZIP gzip)
set(physiorate_man_pages_skipped "")
if(NOT PHYSIORATE_HELP2MAN OR NOT PHYSIORATE_GZIP)
  physiorate_debian_packages(packages manpages)
  set(physiorate_man_pages_skipped "help2man or gzip not found ${packages}")
elseif(CMAKE_CROSSCOMPILING)
  set(physiorate_man_pages_skipped "a cross build, whose tools do not run here")
endif()
if(physiorate_man_pages_skipped)
  message(STATUS "Manual pages of the tools are not made: ${physiorate_man_pages_skipped}")
endif()

# physiorate_man_page(TOOL SUMMARY): TOOL.1.gz from the built TOOL, its
# NAME line "TOOL - SUMMARY", its EXAMPLES and SEE ALSO from
# cmake/man/TOOL.h2m, and the nesting of its options as --help shows it.
function(physiorate_man_page tool summary)
  if(physiorate_man_pages_skipped)
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${tool}.1)
  set(man ${PROJECT_SOURCE_DIR}/cmake/man)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${man}/man-page.sh ${PHYSIORATE_HELP2MAN} ${PHYSIORATE_GZIP}
      $<TARGET_FILE:${tool}> ${summary} ${man}/${tool}.h2m ${page}
    DEPENDS ${tool} ${man}/man-page.sh ${man}/nest-options.awk ${man}/${tool}.h2m
    COMMENT "Manual page of ${tool}"
    VERBATIM)
  add_custom_target(${tool}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT tools)
endfunction()

physiorate_man_page(physiorate-replay
  "replay a monitoring session through the physiorate rate library")
physiorate_man_page(physiorate-disclose
  "write the disclosure report of the physiorate rate meter")

# The pages as built: examples, references, every option, and the nesting.
if(PHYSIORATE_TESTS)
  if(physiorate_man_pages_skipped)
    physiorate_skipped_test(man_pages "${physiorate_man_pages_skipped}")
  else()
    add_test(NAME man_pages
      COMMAND ${PROJECT_SOURCE_DIR}/tests/package/check_man_pages.sh
        ${CMAKE_CURRENT_BINARY_DIR}/man $<TARGET_FILE:physiorate-replay>
        $<TARGET_FILE:physiorate-disclose>)
  endif()
endif()
