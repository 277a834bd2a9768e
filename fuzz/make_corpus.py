#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzz target's seed corpus: characteristic streams, each a
program in the byte code of the differential interpreter.

Operation byte: kind * 3 + channel (0 HR, 1 PR, 2 RR), the kind read
modulo 16.  Kinds: 0, 1 gap; 2 rhythm; 3 short or long gap; 4 any status
and reset word; 5 reset bit; 6 direct estimator call; 7 gate edges or
consecutive marks; 13 a gap of k * 65536 samples plus an interval; 8 to 12,
14 and 15 a run of direct estimator calls.  Multi-byte values are
little-endian and read in the order they are written here.
Run from this folder: python3 make_corpus.py
"""
import os
import struct

HR, PR, RR = 0, 1, 2
SHORTEST = {HR: 90, PR: 35, RR: 85}


def gap16(channel, samples):
    return struct.pack("<H", samples - SHORTEST[channel])


def rhythm(channel, gap, marks, spread=0, noise=0, jitter=b""):
    body = bytes([2 * 3 + channel, marks - 1]) + gap16(channel, gap)
    body += bytes([spread]) + struct.pack("<I", noise)
    return body + (jitter or bytes(marks))


def long_gap(channel, samples):
    # kind byte 8: 65533 + byte % 6; kind byte 0: 65536 + word16 % 8192
    if 65533 <= samples <= 65538:
        return bytes([3 * 3 + channel, 8, samples - 65533]) + bytes(4)
    return bytes([3 * 3 + channel, 0]) + struct.pack("<H", samples - 65536) + bytes(4)


def single(channel, status, reset_index):
    return bytes([4 * 3 + channel]) + struct.pack("<I", status) + bytes([reset_index])


def direct(channel, interval, reset_index):
    # kind byte 3: the interval as a whole 32-bit word
    return bytes([6 * 3 + channel, 3]) + struct.pack("<I", interval) + bytes([reset_index])


def direct_run(channel, calls, interval, spread, seed):
    # calls - 1, the interval, spread * 256 / 64 of it, the jitter's seed
    return (bytes([8 * 3 + channel]) + struct.pack("<H", calls - 1)
            + gap16(channel, interval) + bytes([spread]) + struct.pack("<I", seed))


def multiple_gap(channel, k, rest, noise=0):
    # a gap of k * 65536 + rest samples (k 1 or 2)
    return bytes([13 * 3 + channel, k]) + gap16(channel, rest) + struct.pack("<I", noise)


def edge(channel, kind):
    # kinds 0 to 3 are gaps at the edges and read a status word of noise;
    # 4 to 7 direct calls; 8 and 9 a count and a status word per mark follow
    return bytes([7 * 3 + channel, kind]) + (bytes(4) if kind < 4 else b"")


SEEDS = {
    "steady_hr_500": rhythm(HR, 500, 20),
    "steady_pr_200": rhythm(PR, 200, 20),
    "steady_rr_300": rhythm(RR, 300, 20),
    "range_ends": rhythm(HR, 98, 8) + rhythm(HR, 1200, 8) + rhythm(PR, 39, 8)
    + rhythm(PR, 480, 8) + rhythm(RR, 91, 8) + rhythm(RR, 1500, 8),
    "jittered_rhythms": rhythm(HR, 200, 40, 20, 0x00015FFF, bytes(range(0, 200, 5)))
    + rhythm(PR, 80, 40, 25, 0xFFFF0000, bytes(range(0, 240, 6)))
    + rhythm(RR, 400, 40, 16, 0x12345678, bytes(range(0, 120, 3))),
    "long_gaps": rhythm(HR, 500, 6) + long_gap(HR, 65536) + long_gap(HR, 65536 + 500)
    + rhythm(RR, 300, 6) + long_gap(RR, 65535) + long_gap(RR, 65536 + 300)
    + rhythm(RR, 300, 4) + rhythm(PR, 200, 6) + long_gap(PR, 70000),
    "resets_mixed": rhythm(HR, 500, 6) + single(HR, 0xA000, 0) + rhythm(HR, 500, 5)
    + single(PR, 0x2000, 0) + rhythm(PR, 200, 5) + single(RR, 0, 4)
    + single(RR, 0, 7) + single(RR, 0x18000, 8) + rhythm(RR, 300, 5),
    "direct_calls_in_streams": rhythm(HR, 500, 6) + direct(HR, 1001, 0)
    + direct(HR, 0, 4) + rhythm(HR, 500, 4) + direct(RR, 0x1012C, 6)
    + direct(RR, 300, 7) + rhythm(RR, 300, 4) + direct(PR, 200, 8),
    "gate_edges": rhythm(HR, 501, 6) + edge(HR, 2) + edge(HR, 3) + rhythm(HR, 500, 4)
    + edge(HR, 0) + edge(HR, 1) + edge(PR, 5) + edge(RR, 9) + bytes([3]),
    "direct_runs": direct_run(HR, 1000, 500, 20, 0x2026) + direct_run(PR, 1000, 200, 30, 7)
    + direct_run(RR, 1000, 300, 40, 0xBEEF),
    "multiples_of_65536": rhythm(HR, 500, 6) + multiple_gap(HR, 1, 300) + rhythm(HR, 500, 3)
    + multiple_gap(HR, 2, 350) + rhythm(HR, 500, 3) + rhythm(RR, 300, 6)
    + multiple_gap(RR, 1, 330) + rhythm(RR, 300, 4) + rhythm(PR, 200, 6)
    + multiple_gap(PR, 2, 120) + rhythm(PR, 200, 3),
}

if __name__ == "__main__":
    os.makedirs("corpus", exist_ok=True)
    for name, program in SEEDS.items():
        with open(os.path.join("corpus", name), "wb") as out:
            out.write(program)
