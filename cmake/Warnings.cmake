# SPDX-License-Identifier: MIT
# The warning set of the library and of everything built beside it.  The
# developer presets make any warning fail the build
# (CMAKE_COMPILE_WARNING_AS_ERROR); a packager's build only reports them.
function(physiorate_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
endfunction()
