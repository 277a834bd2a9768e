# SPDX-License-Identifier: MIT
# Run by CTest while it reads a test folder (see RequirementLabels.cmake):
# labels every test named in the list ${physiorate_labelled} with the
# identifiers that physiorate_requirements gives its suite and test name.
# A discovered name is Suite.Test, Prefix/Suite.Test/Case (parameterised)
# or [Prefix/]Suite/N.Test (typed); each maps to the entry "Suite.Test".
foreach(entry IN LISTS physiorate_requirements)
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} key)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${entry}" ${split} -1 ids)
  string(REPLACE " " ";" ids "${ids}")
  set("physiorate_ids_of_${key}" "${ids}")
endforeach()
foreach(test IN LISTS ${physiorate_labelled})
  string(FIND "${test}" "." dot)
  if(dot LESS 0)
    continue()
  endif()
  string(SUBSTRING "${test}" 0 ${dot} suite_part)
  math(EXPR dot "${dot} + 1")
  string(SUBSTRING "${test}" ${dot} -1 name)
  string(REGEX REPLACE "/.*" "" name "${name}")
  string(REGEX REPLACE "/[0-9]+$" "" suite_part "${suite_part}")
  string(REGEX REPLACE ".*/" "" suite "${suite_part}")
  if(DEFINED "physiorate_ids_of_${suite}.${name}")
    set_tests_properties("${test}" PROPERTIES
      LABELS "${physiorate_ids_of_${suite}.${name}}")
  endif()
endforeach()
