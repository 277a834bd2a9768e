#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library's own object files, as compiled, hold to what the library
# promises of its state and its calls:
# - its writable data is exactly the six channel records, held as three
#   channel objects of two records each, and it has no thread-local data
#   at all (no ELF .tdata or .tbss section, no PE/COFF .tls section);
# - it references no symbol that it does not define itself: no call out of
#   the library, to libc or anything else, but the symbols named with
#   --may-reference (the compiler's division helpers of a core without a
#   divide instruction);
# - no instruction is atomic, a barrier or one that waits (x86 lock prefix,
#   xchg with memory, cmpxchg, xadd, fences, pause; AArch64 and Arm
#   exclusive and acquire/release accesses, LSE atomics, barriers,
#   wfe/wfi), and none enters the kernel (syscall, int, svc);
# - no call or jump in an estimator's exported function reaches a front end.
# It reads ELF objects (Linux, Cortex-M) and PE/COFF objects (Windows, where
# a 32-bit C name carries a leading underscore).  The toolchain's start-up
# files linked around these objects are not the library's and are not
# looked at.  Not for instrumented builds, whose runtimes add data and
# calls of their own.
# Usage: check_library_state.sh [--may-reference SYMBOL]... NM OBJDUMP OBJECT...
set -euo pipefail
allowed=""
while [ "${1:-}" = --may-reference ]; do
  allowed+="$2"$'\n'
  shift 2
done
nm=$1 objdump=$2
shift 2
fail=0
say() { printf '%s\n' "$*" >&2; }

records=$(printf '(anonymous namespace)::%s\n' hr_channel pr_channel \
  rr_channel | sort)
# Section symbols (".bss", which nm lists for PE/COFF) are no data.
writable=$("$nm" -C --defined-only "$@" | awk '$2 ~ /^[bBdDgGsSvVu]$/ && $3 !~ /^\./ {
  $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort)
if [ "$writable" != "$records" ]; then
  say "writable data is not exactly the three channels of two records:"; say "$writable"; fail=1
fi
for object in "$@"; do
  if "$objdump" -h "$object" | awk '{print $2}' | grep -Eq '^\.(tdata|tbss|tls)'; then
    say "$object holds thread-local data"; fail=1
  fi
done

undefined=$("$nm" -u "$@" | awk 'NF == 2 {print $2}' | sort -u |
  grep -vxF -e "$(printf '%s' "$allowed")" -e '' || true)
if [ -n "$undefined" ]; then
  say "references outside the library:"; say "$undefined"; fail=1
fi

code=$("$objdump" -dr --no-show-raw-insn "$@")
atomic='^[[:space:]]*[0-9a-f]+:[[:space:]]+(lock|ldrex|strex|clrex|xchg[bwlq]?[[:space:]].*\(|cmpxchg|xadd|mfence|lfence|sfence|pause|syscall|sysenter|int[[:space:]]|ldx|ldax|stx|stlx|ldar|stlr|ldapr|cas|ldadd|ldclr|ldeor|ldset|ldsmax|ldsmin|ldumax|ldumin|swp|dmb|dsb|isb|wfe|wfi|sev|svc)'
if grep -Eq "$atomic" <<< "$code"; then
  say "atomic, waiting or kernel-entering instructions:"
  grep -E "$atomic" <<< "$code" >&2; fail=1
fi

front_end='[<[:space:]]_?(MRI_|_ZN10physiorate14TriggerCounter)'
for estimator in CalcHR CalcPR CalcRR; do
  body=$(awk -v f="<$estimator>:" -v g="<_$estimator>:" '$2 == f || $2 == g {on = 1; next} /^$/ {on = 0} on' <<< "$code")
  [ -n "$body" ] || { say "no code found for $estimator"; fail=1; continue; }
  if grep -Eq "$front_end" <<< "$body"; then
    say "$estimator reaches a front end:"
    grep -E "$front_end" <<< "$body" >&2; fail=1
  fi
done

[ "$fail" -eq 0 ] && echo "writable data: the six records in three channels; no thread-local data, no reference outside, no atomic or waiting instruction, no front end reached from an estimator ($# objects)"
exit "$fail"
