# SPDX-License-Identifier: MIT
#
# Cross-compiles for bare-metal Arm Cortex-M with Debian's arm-none-eabi
# toolchain (the cortex-m group of scripts/debian-packages.txt; its
# libstdc++ headers give <cstdint> and <array>).  No core is chosen here: firmware/CMakeLists.txt builds one
# static library per core, each with its own -mcpu and floating-point ABI.
# There is no operating system and no C library in use, so CMake's test of
# the compilers makes a static library rather than a program.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
