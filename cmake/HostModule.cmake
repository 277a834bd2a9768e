# SPDX-License-Identifier: MIT
# physiorate_module_headers(TARGET MODULE HEADER...): the headers of the
# host layer's module (or application) MODULE that others may include,
# and the only ones on their include path.  Each is linked into a folder
# of the build that holds nothing else (modules/MODULE/MODULE/), which the
# target's header set names, so that an include of another header of the
# module ("chart/draw.h") fails to build anywhere but in the module itself
# and in the targets that ask for its private headers
# (physiorate_private_headers).  The module's own sources find all of its
# headers, and no other module's private ones, in a second folder
# (modules-private/MODULE/MODULE/), as its tests do.
function(physiorate_module_headers target module)
  set(staged ${PROJECT_BINARY_DIR}/modules/${module})
  file(MAKE_DIRECTORY ${staged}/${module})
  set(files "")
  foreach(header IN LISTS ARGN)
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header}
      ${staged}/${module}/${header} SYMBOLIC)
    list(APPEND files ${staged}/${module}/${header})
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    # Its own files too, for the lint.
    target_sources(${target} INTERFACE FILE_SET HEADERS BASE_DIRS ${staged}
      FILES ${files} PRIVATE ${ARGN})
  else()
    target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${staged}
      FILES ${files} PRIVATE ${ARGN})
    physiorate_private_headers(${target} ${module})
  endif()
endfunction()

# Every header of MODULE, its private ones too, on TARGET's include path:
# the module's own, and its tests'.
function(physiorate_private_headers target module)
  set(folder ${PROJECT_SOURCE_DIR}/tools/${module})
  set(staged ${PROJECT_BINARY_DIR}/modules-private/${module})
  file(MAKE_DIRECTORY ${staged}/${module})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.h)
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${folder}/${header} ${staged}/${module}/${header}
      SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${staged})
endfunction()
