# SPDX-License-Identifier: MIT
"""Checks of the arrays and numbers a caller hands over, before anything
reaches the native library.  Each fault is a TypeError (wrong type or
dtype) or ValueError (a wrong value), naming the argument and, for an
array, the index of the first faulty element, with the words the readers
use for the same fault in a file (handed up by the native helper).

An array's length is checked first, by itself, and its values a block at
a time, so that no check makes anything of the array's size: a view far
larger than the memory (one of stride 0) is refused at once.  An array
already of the type the native helper reads is handed over as it lies,
strides and all; any other is converted once.
"""
from __future__ import annotations

import math
import numbers

import numpy as np

from . import _native
from .channels import LONGEST_INTERVAL, LONGEST_SECONDS, Channel

_SHOWN = 40  # characters of a faulty value quoted in a message
_SAY = _native.faults  # the readers' words, by fault
_DAYS = _native.longest_text


def _shown(value) -> str:
    text = repr(value.item() if isinstance(value, np.generic) else value)
    return text if len(text) <= _SHOWN else text[: _SHOWN - 3] + "..."


def _fail(name: str, index: int, what: str, value) -> ValueError:
    return ValueError(f"{name}[{index}]: {what}: {_shown(value)}")


def _first(*masks) -> tuple[int, int] | None:
    """The first index where any mask holds, and which mask (the first)."""
    best = None
    for which, mask in enumerate(masks):
        hits = np.flatnonzero(mask)
        if hits.size and (best is None or hits[0] < best[0]):
            best = (int(hits[0]), which)
    return best


# Elements checked at a time: the masks of a check never grow with the
# array, whose view may be far larger than the memory (a zero-stride one).
_BLOCK = 1 << 16


def _blocks(array: np.ndarray):
    """The array a block at a time: (the first index, the block)."""
    for start in range(0, array.size, _BLOCK):
        yield start, array[start:start + _BLOCK]


def _bad_whole(block: np.ndarray, low: int, high: int) -> np.ndarray:
    if block.dtype.kind == "f":
        bad = ~np.isfinite(block) | (block != np.floor(block))
    else:
        bad = np.zeros(block.shape, dtype=bool)
    with np.errstate(invalid="ignore"):
        bad |= (block < low) | (block > high)
    return bad


def one_dimensional(value, name: str) -> np.ndarray:
    if isinstance(value, (str, bytes)) or value is None:
        raise TypeError(f"{name}: give an array, not {type(value).__name__}")
    array = np.asarray(value)
    if array.ndim != 1:
        raise ValueError(
            f"{name}: give a one-dimensional array, not {array.ndim} "
            "dimensions")
    if array.dtype.kind not in "iuf":
        raise TypeError(
            f"{name}: wrong dtype {array.dtype}: give numbers "
            "(an integer or float array)")
    return array


def at_most(array: np.ndarray, name: str, limit: int, what: str,
            why: str) -> None:
    """Refuses an array of more than `limit` elements by its length alone,
    before anything of its size is made."""
    if array.size > limit:
        raise ValueError(
            f"{name}: {array.size} {what}, more than {limit} ({why})")


def whole_numbers(array: np.ndarray, name: str, low: int, high: int,
                  what: str, dtype) -> np.ndarray:
    """A one-dimensional array of integers (or whole-valued floats) within
    [low, high], as `dtype`: the array itself, strides and all, where it
    is one already, else a copy."""
    limits = np.iinfo(array.dtype) if array.dtype.kind in "iu" else None
    if limits is None or limits.min < low or limits.max > high:
        for start, block in _blocks(array):
            hit = _first(_bad_whole(block, low, high))
            if hit is not None:
                raise _fail(name, start + hit[0], what, block[hit[0]])
    wanted = np.dtype(dtype)
    if (low >= 0 and array.dtype.kind == "i" and wanted.kind == "u"
            and array.dtype.itemsize == wanted.itemsize
            and array.dtype.isnative):
        return array.view(wanted)  # the same bits, none of them negative
    return array.astype(wanted, copy=False)


def not_empty(array: np.ndarray, name: str, none: str) -> None:
    if array.size == 0:
        raise ValueError(f"{name}: {none}")


def positive_number(value, name: str) -> float:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name}: give a number, not {type(value).__name__}")
    number = float(value)
    if not number > 0 or not math.isfinite(number):
        raise ValueError(
            f"{name}: {_SAY['NotASampleRate']} {_shown(value)}")
    return number


def seconds_after(value, name: str = "stale_after") -> float:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name}: give a number, not {type(value).__name__}")
    number = float(value)
    if not number >= 0 or not math.isfinite(number):
        raise ValueError(f"{name}: not a number of seconds: {_shown(value)}")
    return number


def status_words(value, name: str, channel: Channel) -> np.ndarray:
    array = one_dimensional(value, name)
    not_empty(array, name, _SAY["NoStatusWords"])
    if array.size > channel.longest_samples:
        raise _fail(name, channel.longest_samples,
                    _SAY["TooManyStatusWords"],
                    array[channel.longest_samples])
    return whole_numbers(array, name, 0, np.iinfo(np.uint16).max,
                         _SAY["NotAStatusWord"], np.uint16)


def _marks_at_most(array: np.ndarray, name: str, channel: Channel) -> None:
    """Marks past one a sample of the longest stream cannot all be marks of
    their own: refused by their number before any is looked at."""
    at_most(array, name, channel.longest_samples + 1, "trigger marks",
            f"one a sample of {channel.name} in {_DAYS}")


def _rising_faults(block: np.ndarray, before, what: str, unreadable,
                   beyond) -> list:
    """The faults of a block of trigger times, in the order the replay host
    finds them for one element; `before` is the time above the block."""
    previous = np.empty(block.shape, dtype=block.dtype)
    previous[1:] = block[:-1]
    first = np.zeros(block.shape, dtype=bool)
    first[0] = before is None
    if before is not None:
        previous[0] = before
    with np.errstate(invalid="ignore"):
        same = ~first & (block == previous)
        falling = ~first & (block < previous)
    return [(unreadable, what),
            (same, _SAY["TimeEqualToTheOneAbove"]),
            (falling, _SAY["TimeBeforeTheOneAbove"]),
            (beyond, _SAY["TimeBeyondLongest"])]


def _unreadable_time(block: np.ndarray, fs: float | None) -> np.ndarray:
    with np.errstate(invalid="ignore"):
        if fs is None:
            return ~np.isfinite(block) | ~(block >= 0)
        # An index is a whole number from 0; the replay host reads it as
        # one, so a float index must hold a whole number exactly.
        if block.dtype.kind == "f":
            return (~np.isfinite(block) | (block < 0)
                    | (block != np.floor(block)))
        return block < 0


def trigger_seconds(value, name: str, fs: float | None,
                    channel: Channel) -> np.ndarray:
    """Trigger times, strictly rising: seconds (as float64), or sample
    indices at `fs` (as they are)."""
    array = one_dimensional(value, name)
    not_empty(array, name, _SAY["NoTriggerMarks"])
    _marks_at_most(array, name, channel)
    times = array.astype(np.float64, copy=False) if fs is None else array
    what = _SAY["NotATimeInSeconds" if fs is None else "NotASampleIndex"]
    before = None
    for start, block in _blocks(times):
        with np.errstate(invalid="ignore"):
            seconds = block if fs is None else block.astype(np.float64) / fs
            beyond = seconds > LONGEST_SECONDS
        faults = _rising_faults(block, before, what,
                                _unreadable_time(block, fs), beyond)
        hit = _first(*(mask for mask, _ in faults))
        if hit is not None:
            index = hit[0]
            fault = next(f for mask, f in faults if mask[index])
            raise _fail(name, start + index, fault, array[start + index])
        before = block[-1]
    return times


def _falling(block: np.ndarray, before) -> np.ndarray:
    """Where a value lies below the one before it; `before` is the value
    above the block, or None."""
    falling = np.zeros(block.shape, dtype=bool)
    falling[1:] = block[1:] < block[:-1]
    if before is not None:
        falling[0] = block[0] < before
    return falling


def _first_falling(array: np.ndarray) -> int | None:
    before = None
    for start, block in _blocks(array):
        hit = _first(_falling(block, before))
        if hit is not None:
            return start + hit[0]
        before = block[-1]
    return None


def marks(value, name: str, channel: Channel) -> np.ndarray:
    array = one_dimensional(value, name)
    not_empty(array, name, _SAY["NoTriggerMarks"])
    _marks_at_most(array, name, channel)
    placed = whole_numbers(array, name, 0, channel.longest_samples,
                           f"not a sample of the channel within {_DAYS}",
                           np.uint64)
    index = _first_falling(placed)
    if index is not None:
        raise _fail(name, index, "trigger mark before the one above it",
                    placed[index])
    return placed


def intervals(value, name: str, channel: Channel) -> np.ndarray:
    array = one_dimensional(value, name)
    not_empty(array, name, _SAY["NoIntervals"])
    # Each interval is a sample at least.
    at_most(array, name, channel.longest_samples, "intervals",
            f"the samples of {channel.name} in {_DAYS}")
    gaps = whole_numbers(array, name, 1, LONGEST_INTERVAL,
                         _SAY["NotAnInterval"], np.uint16)
    reached = 0
    for start, block in _blocks(gaps):
        reach = np.cumsum(block, dtype=np.uint64) + np.uint64(reached)
        hit = _first(reach > channel.longest_samples)
        if hit is not None:
            raise _fail(name, start + hit[0], _SAY["IntervalsBeyondLongest"],
                        block[hit[0]])
        reached = int(reach[-1])
    return gaps


def beats(value, name: str, fs: float, channel: Channel) -> np.ndarray:
    """Beat samples of a record at `fs`: whole numbers from 0, never
    falling, within the longest stream; `name` names the record."""
    array = one_dimensional(value, "samples")
    not_empty(array, name, _SAY["NoTriggerMarks"])
    _marks_at_most(array, name, channel)
    samples = whole_numbers(array, "samples", 0, np.iinfo(np.int64).max,
                            _SAY["NotASampleIndex"], np.int64)
    before = None
    for start, block in _blocks(samples):
        hit = _first(_falling(block, before), block / fs > LONGEST_SECONDS)
        if hit is not None:
            index, which = hit
            raise _fail("samples", start + index,
                        ("beat before the one above it",
                         _SAY["TimeBeyondLongest"])[which], block[index])
        before = block[-1]
    return samples
