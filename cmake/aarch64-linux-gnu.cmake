# SPDX-License-Identifier: MIT
#
# Cross-compiles for 64-bit Arm Linux with Debian's aarch64-linux-gnu
# toolchain.  Target programs (the tests, and GoogleTest's discovery of
# them) run under qemu-user with the target's libraries from the sysroot:
# this machine has no binfmt handler that would start them directly.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(PHYSIORATE_AARCH64_SYSROOT /usr/aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${PHYSIORATE_AARCH64_SYSROOT})

set(CMAKE_FIND_ROOT_PATH ${PHYSIORATE_AARCH64_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages may also come from this build (GoogleTest, see below).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Debian ships GoogleTest for the build machine only; the target's is built
# from its sources inside this build, right after project().
set(CMAKE_PROJECT_physiorate_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/aarch64-project.cmake)
