# SPDX-License-Identifier: MIT
"""The once-a-second display series of physiorate-replay's CSV: per
second, the rate shown at the end of it and whether it is stale (the
channel's last trigger mark, or reset, or the start of its stream, lies
more than ``stale_after`` seconds back).  The library never times a rate
out; marking it stale is the host's rule.

A stream is given as one of ``Status``, ``Times``, ``Marks``,
``Intervals`` or ``Annotations`` (from ``read_wfdb``), each replayed as
physiorate-replay replays the same input: status words and marks through
the front end once a sample, with one second of plain samples after the
last mark; intervals through the estimator.
"""
from __future__ import annotations

import ctypes
from dataclasses import dataclass

import numpy as np

from . import _checks, _native
from .channels import CHANNELS, Channel, channel_named
from .rates import marks_from_times, row_count, stream
from .wfdb import Annotations

DISPLAY_DTYPE = np.dtype([("time_s", "<u8"), ("rate", "<i4"),
                          ("stale", "?")])
"""One row a second: the second it ends, the rate shown, stale or not."""

DEFAULT_STALE_AFTER = 10.0  # seconds, as physiorate-replay's default


@dataclass(frozen=True)
class Status:
    """Per-sample status words at the channel's rate (``--status``)."""
    words: object


@dataclass(frozen=True)
class Times:
    """Trigger times, seconds or sample indices at ``fs`` (``--times``)."""
    times: object
    fs: float | None = None


@dataclass(frozen=True)
class Marks:
    """Trigger marks already on the channel's samples."""
    samples: object


@dataclass(frozen=True)
class Intervals:
    """Intervals in samples at the channel's rate (``--intervals``)."""
    values: object


def _route(channel: Channel, given) -> tuple[str, np.ndarray]:
    """The helper's route and its array."""
    if isinstance(given, Status):
        return "status", _checks.status_words(given.words, "status", channel)
    if isinstance(given, Intervals):
        return "intervals", _checks.intervals(given.values, "intervals",
                                              channel)
    if isinstance(given, Times):
        placed = marks_from_times(given.times, channel, given.fs)
    elif isinstance(given, Marks):
        placed = _checks.marks(given.samples, "marks", channel)
    elif isinstance(given, Annotations):
        placed = given.marks(channel)
    else:
        raise TypeError(
            "stream: give Status, Times, Marks, Intervals or Annotations, "
            f"not {type(given).__name__}")
    return "marks", placed


def display_series(channel: Channel | str, given, *,
                   stale_after: float = DEFAULT_STALE_AFTER,
                   frame: bool = False):
    """One channel's display rows, one a second while its stream lasts.

    Args:
        channel: ``HR``, ``PR`` or ``RR``.
        given: the stream (Status, Times, Marks, Intervals, Annotations).
        stale_after: seconds without a trigger mark after which the shown
            rate is stale.
        frame: return a pandas DataFrame instead (pandas must be there).

    Returns:
        NumPy structured array of DISPLAY_DTYPE (``time_s``, ``rate``,
        ``stale``), or the same as a DataFrame.
    """
    channel = channel_named(channel)
    stale_after = _checks.seconds_after(stale_after)
    route, values = _route(channel, given)
    count = row_count(route, channel, values)
    rate = np.empty(count, dtype=np.int32)
    stale = np.empty(count, dtype=np.uint8)
    rows = _native.Rows(rate.ctypes.data_as(ctypes.POINTER(ctypes.c_int32)),
                        stale.ctypes.data_as(ctypes.POINTER(ctypes.c_uint8)),
                        count, stale_after)
    made = stream(route, channel, values, None, rows)
    if made != count:
        raise RuntimeError(f"physiorate: {made} rows made, {count} expected")
    series = np.empty(count, dtype=DISPLAY_DTYPE)
    series["time_s"] = np.arange(1, count + 1, dtype=np.uint64)
    series["rate"] = rate
    series["stale"] = stale.astype(bool)
    return _frame(series) if frame else series


def _pandas():
    try:
        import pandas
    except ImportError as error:
        raise ImportError("physiorate: a DataFrame needs pandas") from error
    return pandas


def _frame(series: np.ndarray):
    return _pandas().DataFrame({name: series[name]
                                for name in DISPLAY_DTYPE.names})


def display_table(streams: dict, *, stale_after: float = DEFAULT_STALE_AFTER):
    """The display of several channels side by side, as physiorate-replay's
    ``--csv``: columns ``time_s, hr, pr, rr, hr_stale, pr_stale,
    rr_stale``, one row a second until the longest stream ends; a channel
    not given, and every row after its stream ends, holds <NA>.

    Args:
        streams: ``{HR: stream, PR: stream, ...}`` (channels or names).
        stale_after: as for display_series.

    Returns:
        pandas DataFrame whose cells are the CSV's: nullable ``Int32``
        rates and ``Int8`` stale flags (1 stale, 0 not), so that
        ``to_csv(index=False)`` writes physiorate-replay's CSV.
    """
    pandas = _pandas()
    if not isinstance(streams, dict) or not streams:
        raise TypeError("streams: give a dict of channel to stream")
    series = {}
    for key, given in streams.items():
        channel = channel_named(key, "streams")
        if channel in series:
            raise ValueError(f"streams: {channel.name} given twice")
        series[channel] = display_series(channel, given,
                                         stale_after=stale_after)
    count = max(s.size for s in series.values())
    table = {"time_s": np.arange(1, count + 1, dtype=np.uint64)}
    for part, dtype in (("rate", np.int32), ("stale", np.int8)):
        for channel in CHANNELS:
            values = np.zeros(count, dtype=dtype)
            missing = np.ones(count, dtype=bool)  # <NA> where not shown
            if channel in series:
                shown = series[channel][part]
                values[: shown.size] = shown
                missing[: shown.size] = False
            name = channel.name.lower()
            table[name if part == "rate" else name + "_stale"] = (
                pandas.arrays.IntegerArray(values, missing))
    return pandas.DataFrame(table)
