# The warning set of the library and of everything built beside it; any
# warning fails the build.
function(physiorate_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Werror)
endfunction()
