#!/bin/sh
# SPDX-License-Identifier: MIT
# Every figure of one core, one "FIGURE<tab>VALUE" line each: flash and
# RAM (sizes.py), the stack depth of each export painted under emulation
# (stack_depth.c) and summed from the compiler's frames and call graph
# (stack_static.py), and the instructions per call (count_instructions.py).
# The compiler's call graph of the library lies beside its object file
# (-fcallgraph-info=su: channels.cpp.obj, channels.cpp.ci).
# The core's compile flags lie beside its archive (CORE/compile-flags).
# Usage: measure_core.sh RUN_ON_QEMU MACHINE ARCHIVE OBJECT
#          STACK_DEPTH.elf CALL_COST.elf CC LINKER_SCRIPT SIZE NM OBJDUMP
set -eu
runner=$1 machine=$2 archive=$3 object=$4 stack=$5 cost=$6
cc=$7 script=$8 size=$9
shift 9
nm=$1 objdump=$2
callgraph=${object%.*}.ci
here=$(dirname "$0")
/usr/bin/python3 "$here/sizes.py" "$cc" "$(dirname "$archive")/compile-flags" \
  "$script" "$size" "$nm" "$archive"
sh "$runner" "$machine" "$stack" | sed -n 's/^stack \([A-Za-z_]*\) \([0-9]*\)$/stack painted \1\t\2/p'
/usr/bin/python3 -B "$here/stack_static.py" "$callgraph" "$objdump" "$nm" "$stack"
/usr/bin/python3 -B "$here/count_instructions.py" "$runner" "$machine" "$cost" "$nm" "$archive"
