#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The library's own object files, as compiled, hold to what the library
# promises of its state and its calls:
# - its writable data is exactly the six channel records, held as three
#   channel objects of two records each, and it has no thread-local data
#   at all;
# - it references no symbol that it does not define itself: no call out of
#   the library, to libc or anything else;
# - no instruction is atomic, a barrier or one that waits (x86 lock prefix,
#   xchg with memory, cmpxchg, xadd, fences, pause; AArch64 exclusive and
#   acquire/release accesses, LSE atomics, barriers, wfe/wfi), and none
#   enters the kernel (syscall, int, svc);
# - no call or jump in an estimator's exported function reaches a front end.
# The toolchain's start-up files linked around these objects are not the
# library's and are not looked at.  Not for instrumented builds, whose
# runtimes add data and calls of their own.
# Usage: check_library_state.sh NM OBJDUMP READELF OBJECT...
set -euo pipefail
nm=$1 objdump=$2 readelf=$3
shift 3
fail=0
say() { printf '%s\n' "$*" >&2; }

records=$(printf '(anonymous namespace)::%s\n' hr_channel pr_channel \
  rr_channel | sort)
writable=$("$nm" -C --defined-only "$@" | awk '$2 ~ /^[bBdDgGsSvVu]$/ {
  $1 = ""; $2 = ""; sub(/^  /, ""); print }' | sort)
if [ "$writable" != "$records" ]; then
  say "writable data is not exactly the three channels of two records:"; say "$writable"; fail=1
fi
for object in "$@"; do
  if "$readelf" -SW "$object" | grep -Eq '\] \.t(data|bss)'; then
    say "$object holds thread-local data"; fail=1
  fi
done

undefined=$("$nm" -u "$@" | awk 'NF == 2 {print $2}' | sort -u)
if [ -n "$undefined" ]; then
  say "references outside the library:"; say "$undefined"; fail=1
fi

code=$("$objdump" -dr --no-show-raw-insn "$@")
atomic='^[[:space:]]*[0-9a-f]+:[[:space:]]+(lock|xchg[bwlq]?[[:space:]].*\(|cmpxchg|xadd|mfence|lfence|sfence|pause|syscall|sysenter|int[[:space:]]|ldx|ldax|stx|stlx|ldar|stlr|ldapr|cas|ldadd|ldclr|ldeor|ldset|ldsmax|ldsmin|ldumax|ldumin|swp|dmb|dsb|isb|wfe|wfi|sev|svc)'
if grep -Eq "$atomic" <<< "$code"; then
  say "atomic, waiting or kernel-entering instructions:"
  grep -E "$atomic" <<< "$code" >&2; fail=1
fi

for estimator in CalcHR CalcPR CalcRR; do
  body=$(awk -v f="<$estimator>:" '$2 == f {on = 1; next} /^$/ {on = 0} on' <<< "$code")
  [ -n "$body" ] || { say "no code found for $estimator"; fail=1; continue; }
  if grep -Eq '[<[:space:]](MRI_|_ZN10physiorate14TriggerCounter)' <<< "$body"; then
    say "$estimator reaches a front end:"
    grep -E '[<[:space:]](MRI_|_ZN10physiorate14TriggerCounter)' <<< "$body" >&2; fail=1
  fi
done

[ "$fail" -eq 0 ] && echo "writable data: the six records in three channels; no thread-local data, no reference outside, no atomic or waiting instruction, no front end reached from an estimator ($# objects)"
exit "$fail"
