# SPDX-License-Identifier: MIT
#
# The Cortex-M cores: for each, its compiler flags, the qemu-system-arm
# machine that runs its tests, and the symbols its library may leave
# undefined (the compiler's division helpers, on a core without a divide
# instruction; nothing on the others).  The Cortex-M0+ library runs on the
# micro:bit's Cortex-M0, the same ARMv6-M instruction set.
set(physiorate_all_cores cortex-m0plus cortex-m3 cortex-m4f cortex-m7)

set(physiorate_flags_cortex-m0plus -mcpu=cortex-m0plus -mfloat-abi=soft)
set(physiorate_machine_cortex-m0plus microbit)
set(physiorate_undefined_cortex-m0plus __aeabi_idiv __aeabi_uidiv)

set(physiorate_flags_cortex-m3 -mcpu=cortex-m3 -mfloat-abi=soft)
set(physiorate_machine_cortex-m3 mps2-an385)
set(physiorate_undefined_cortex-m3 "")

set(physiorate_flags_cortex-m4f -mcpu=cortex-m4 -mfpu=fpv4-sp-d16 -mfloat-abi=hard)
set(physiorate_machine_cortex-m4f mps2-an386)
set(physiorate_undefined_cortex-m4f "")

set(physiorate_flags_cortex-m7 -mcpu=cortex-m7 -mfpu=fpv5-d16 -mfloat-abi=hard)
set(physiorate_machine_cortex-m7 mps2-an500)
set(physiorate_undefined_cortex-m7 "")
