#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a test program on an emulated machine and passes on its output and
# exit status (the program's own, through semihosting).  Extra arguments go
# to qemu-system-arm before the program, for instance -icount.
# A program that neither ends nor faults within 120 s fails.
# Usage: run_on_qemu.sh MACHINE PROGRAM.elf [QEMU-ARGUMENT...]
set -eu
machine=$1
program=$2
shift 2
# The program's semihosting output goes to standard output, qemu's own
# messages to standard error.
exec timeout 120 qemu-system-arm -machine "$machine" -display none \
  -monitor none -serial none -chardev stdio,id=out \
  -semihosting-config enable=on,target=native,chardev=out \
  "$@" -kernel "$program"
