# SPDX-License-Identifier: MIT
"""The function symbols of a linked program as nm lists them, for the
measuring scripts beside this file: name -> (address, size), the Thumb bit
cleared from each address.  An alias without a size of its own
(__aeabi_uidiv of __udivsi3) takes the size of the sized symbol at its
address; a name listed with a size keeps its own.  Data symbols and
undefined ones are left out."""
import subprocess


def function_symbols(nm, program):
    out = subprocess.run([nm, "-S", program], check=True, capture_output=True,
                         text=True).stdout
    sized, unsized = {}, {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[2] in "tTW":
            sized[parts[3]] = (int(parts[0], 16) & ~1, int(parts[1], 16))
        elif len(parts) == 3 and parts[1] in "tTW":
            unsized[parts[2]] = int(parts[0], 16) & ~1
    by_address = {address: size for address, size in sized.values()}
    for name, address in unsized.items():
        if name not in sized and address in by_address:
            sized[name] = (address, by_address[address])
    return sized
