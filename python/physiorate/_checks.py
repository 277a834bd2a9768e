# SPDX-License-Identifier: MIT
"""Checks of the arrays and numbers a caller hands over, before anything
reaches the native library.  Each fault is a TypeError (wrong type or
dtype) or ValueError (a wrong value), naming the argument and, for an
array, the index of the first faulty element, with the words the replay
host uses for the same fault in a file.
"""
from __future__ import annotations

import math
import numbers

import numpy as np

from .channels import LONGEST_SECONDS, Channel

_SHOWN = 40  # characters of a faulty value quoted in a message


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


def whole_numbers(value, name: str, low: int, high: int, what: str,
                  dtype) -> np.ndarray:
    """An integer array (or whole-valued floats) within [low, high]."""
    array = one_dimensional(value, name)
    limits = np.iinfo(array.dtype) if array.dtype.kind in "iu" else None
    if limits is not None and limits.min >= low and limits.max <= high:
        return np.ascontiguousarray(array.astype(dtype, copy=False))
    if array.dtype.kind == "f":
        bad = ~np.isfinite(array) | (array != np.floor(array))
    else:
        bad = np.zeros(array.shape, dtype=bool)
    with np.errstate(invalid="ignore"):
        bad |= (array < low) | (array > high)
    hit = _first(bad)
    if hit is not None:
        raise _fail(name, hit[0], what, array[hit[0]])
    return np.ascontiguousarray(array.astype(dtype))


def not_empty(array: np.ndarray, name: str, none: str) -> None:
    if array.size == 0:
        raise ValueError(f"{name}: {none}")


def positive_number(value, name: str) -> float:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name}: give a number, not {type(value).__name__}")
    number = float(value)
    if not number > 0 or not math.isfinite(number):
        raise ValueError(
            f"{name}: sample rate must be a positive number, not "
            f"{_shown(value)}")
    return number


def seconds_after(value, name: str = "stale_after") -> float:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name}: give a number, not {type(value).__name__}")
    number = float(value)
    if not number >= 0 or not math.isfinite(number):
        raise ValueError(f"{name}: not a number of seconds: {_shown(value)}")
    return number


def status_words(value, name: str, channel: Channel) -> np.ndarray:
    words = whole_numbers(value, name, 0, 0xFFFF, "not a 16-bit status word",
                          np.uint16)
    not_empty(words, name, "no status words")
    if words.size > channel.longest_samples:
        raise _fail(name, channel.longest_samples,
                    "more status words than 7 days of samples",
                    words[channel.longest_samples])
    return words


def trigger_seconds(value, name: str, fs: float | None) -> np.ndarray:
    """Trigger times, strictly rising, as seconds: seconds themselves, or
    sample indices at `fs`."""
    array = one_dimensional(value, name)
    not_empty(array, name, "no trigger marks")
    if fs is None:
        what = "not a time in seconds"
        times = array.astype(np.float64)
        with np.errstate(invalid="ignore"):
            unreadable = ~np.isfinite(times) | ~(times >= 0)
    else:
        what = "not a sample index"
        # An index is a whole number from 0; the replay host reads it as
        # one, so a float index must hold a whole number exactly.
        if array.dtype.kind == "f":
            with np.errstate(invalid="ignore"):
                unreadable = (~np.isfinite(array) | (array < 0)
                              | (array != np.floor(array)))
        else:
            unreadable = array < 0
        times = array
    same = np.zeros(array.shape, dtype=bool)
    before = np.zeros(array.shape, dtype=bool)
    with np.errstate(invalid="ignore"):
        same[1:] = times[1:] == times[:-1]
        before[1:] = times[1:] < times[:-1]
        seconds = (times.astype(np.float64) if fs is None
                   else times.astype(np.float64) / fs)
        beyond = seconds > LONGEST_SECONDS
    hit = _first(unreadable, same, before, beyond)
    if hit is not None:
        index, which = hit
        # For one element, the faults in the order the replay host finds them.
        for mask, fault in ((unreadable, what),
                            (same, "trigger time equal to the one above it"),
                            (before, "trigger time before the one above it"),
                            (beyond, "trigger time beyond 7 days")):
            if mask[index]:
                raise _fail(name, index, fault, array[index])
    return times


def marks(value, name: str, channel: Channel) -> np.ndarray:
    placed = whole_numbers(value, name, 0, channel.longest_samples,
                           "not a sample of the channel within 7 days",
                           np.uint64)
    not_empty(placed, name, "no trigger marks")
    hit = _first(placed[1:] < placed[:-1])
    if hit is not None:
        raise _fail(name, hit[0] + 1, "trigger mark before the one above it",
                    placed[hit[0] + 1])
    return placed


def intervals(value, name: str, channel: Channel) -> np.ndarray:
    gaps = whole_numbers(value, name, 1, 0xFFFF,
                         "not an interval of 1 to 65535 samples", np.uint16)
    not_empty(gaps, name, "no intervals")
    reach = np.cumsum(gaps, dtype=np.uint64)
    hit = _first(reach > channel.longest_samples)
    if hit is not None:
        raise _fail(name, hit[0], "intervals reach beyond 7 days",
                    gaps[hit[0]])
    return gaps


def beats(samples: np.ndarray, fs: float) -> None:
    """Beat samples of a record at `fs`: never falling, within 7 days."""
    hit = _first(np.r_[False, samples[1:] < samples[:-1]],
                 samples / fs > LONGEST_SECONDS)
    if hit is not None:
        index, which = hit
        raise _fail("samples", index, ("beat before the one above it",
                                       "trigger time beyond 7 days")[which],
                    samples[index])
