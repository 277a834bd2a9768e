# SPDX-License-Identifier: MIT
# Sourced by the scripts that build or test: their builds and tests run as
# wide as the processors this run may use (nproc counts only those that
# taskset allows), unless CMAKE_BUILD_PARALLEL_LEVEL or
# CTEST_PARALLEL_LEVEL is set already.  CMake 3.25's presets cannot ask
# for "as many as there are processors" themselves.  It builds nothing.
# shellcheck shell=bash
processors=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$processors}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$processors}
unset processors
