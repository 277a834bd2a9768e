# SPDX-License-Identifier: MIT
# Static analysis and formatting as tests: clang-tidy and cppcheck over the
# library's own code and public header, clang-tidy over the host layer's
# modules, the chart module, physiorate-replay and physiorate-disclose, with
# no finding allowed, and clang-format over every source file of the
# project.
#
# cppcheck's useStlAlgorithm is suppressed: it proposes std::fill for the
# loops that clear a history, and a library fill may become a call of
# memset, which the library must not make.
find_program(PHYSIORATE_CLANG_TIDY clang-tidy REQUIRED)
find_program(PHYSIORATE_CPPCHECK cppcheck REQUIRED)
find_program(PHYSIORATE_CLANG_FORMAT clang-format REQUIRED)

add_test(NAME clang_tidy
  COMMAND ${PHYSIORATE_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet
    --warnings-as-errors=*
    ${PROJECT_SOURCE_DIR}/src/boundary/channels.cpp
    ${PROJECT_SOURCE_DIR}/include/physiorate.h)
add_test(NAME cppcheck
  COMMAND ${PHYSIORATE_CPPCHECK} --enable=all --inconclusive --std=c++20
    --language=c++ --error-exitcode=1 --quiet --inline-suppr
    --suppress=missingIncludeSystem --suppress=useStlAlgorithm
    -I ${PROJECT_SOURCE_DIR}/include -I ${PROJECT_BINARY_DIR}/include
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
add_test(NAME clang_format
  COMMAND ${CMAKE_COMMAND} -DCLANG_FORMAT=${PHYSIORATE_CLANG_FORMAT}
    -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/FormatCheck.cmake)

# The host layer's modules and physiorate-replay, one test a file so that
# they run in parallel, with their own headers in view.
if(PHYSIORATE_BUILD_TOOLS)
  foreach(file common/channels common/errors common/options common/printable
               io/descriptor_stream io/safe_output io/program
               recordings/line_reader recordings/input_file
               recordings/mit_annotations recordings/readers
               replay/replay replay/events replay/simulation replay/main
               replay/options)
    string(REPLACE "/" "_" name ${file})
    add_test(NAME clang_tidy_${name}
      COMMAND ${PHYSIORATE_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet
        --warnings-as-errors=*
        "--header-filter=.*/tools/(common|io|recordings|replay)/.*\\.h"
        ${PROJECT_SOURCE_DIR}/tools/${file}.cpp)
  endforeach()
  # The chart module and the replay host's outputs drawn with it.
  foreach(file chart/text chart/ticks chart/draw chart/render chart/series
               replay/outputs)
    string(REPLACE "/" "_" name ${file})
    add_test(NAME clang_tidy_${name}
      COMMAND ${PHYSIORATE_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet
        --warnings-as-errors=*
        "--header-filter=.*/tools/(chart/.*|replay/outputs)\\.h"
        ${PROJECT_SOURCE_DIR}/tools/${file}.cpp)
  endforeach()
  # physiorate-disclose, which writes the disclosure report.
  foreach(file accuracy artefacts command_line facts figures format host
               irregular main recordings report response
               rhythm runs signal_loss table)
    add_test(NAME clang_tidy_disclose_${file}
      COMMAND ${PHYSIORATE_CLANG_TIDY} -p ${PROJECT_BINARY_DIR} --quiet
        --warnings-as-errors=*
        "--header-filter=.*/tools/disclose/.*\\.h"
        ${PROJECT_SOURCE_DIR}/tools/disclose/${file}.cpp)
  endforeach()
endif()
