# SPDX-License-Identifier: MIT
"""Rates from whole arrays, each computed by the library itself: the
per-sample and per-interval loops run in the native helper, which calls
the library's exported functions as a monitoring host does.

Every function here streams one channel from its reset: it holds the
channel's lock throughout, so that calls on one channel never interleave,
while calls on different channels may run in threads at the same time.
"""
from __future__ import annotations

import ctypes
import warnings

import numpy as np

from . import _checks, _native
from .channels import Channel, channel_named


class MergedMarksWarning(UserWarning):
    """Distinct trigger times fell on one sample of the channel's rate and
    were merged into one mark, as physiorate-replay merges them."""


NO_ROWS = _native.Rows(None, None, 0, 0.0)

# The element type each of the helper's streams reads, in the order of
# the helper's route numbers.
_ROUTE_DTYPES = {"status": np.dtype(np.uint16), "marks": np.dtype(np.uint64),
                 "intervals": np.dtype(np.uint16)}


def _pointer(array: np.ndarray | None):
    return None if array is None else array.ctypes.data_as(ctypes.c_void_p)


def _checked_route(route: str, values: np.ndarray) -> None:
    if values.dtype != _ROUTE_DTYPES[route] or values.ndim != 1:
        raise RuntimeError(f"physiorate: {route} given as {values.dtype}")


def row_count(route: str, channel: Channel, values: np.ndarray) -> int:
    """The display rows of the stream, as the helper makes them."""
    _checked_route(route, values)
    count = _native.helper.physiorate_py_row_count(
        int(channel), list(_ROUTE_DTYPES).index(route), _pointer(values),
        values.strides[0], values.size)
    if count < 0:
        raise RuntimeError(f"physiorate: no rows for the {route} route")
    return count


def stream(route: str, channel: Channel, values: np.ndarray,
           rates: np.ndarray | None, rows=NO_ROWS) -> int:
    """Runs one channel's stream through the helper under its lock; the
    helper reads `values` where they lie, strides and all."""
    _checked_route(route, values)
    function = getattr(_native.helper, "physiorate_py_" + route)
    with _native.locks[channel]:
        made = function(int(channel), _pointer(values), values.strides[0],
                        values.size, _pointer(rates), rows)
    if made < 0:
        raise RuntimeError(f"physiorate: the native {route} loop refused "
                           f"its arguments ({made})")
    return made


def rates_from_status(status, channel: Channel | str) -> np.ndarray:
    """The held rate after every sample of a stream of status words.

    The channel is reset first, as a host resets it before a stream; then
    its front end (``MRI_HR_Cal``, ``MRI_PR_Cal``, ``MRI_RR_Cal``) gets
    every word in order.  A word with ``RESET_BIT`` resets it again.

    Args:
        status: one status word per sample at the channel's own rate,
            integers from 0 to 65535 (``uint16`` is taken as it is).
        channel: ``HR``, ``PR`` or ``RR`` (or its name).

    Returns:
        ``int32`` array, one rate per word; 0 where no rate is available.
    """
    channel = channel_named(channel)
    words = _checks.status_words(status, "status", channel)
    rates = np.empty(words.size, dtype=np.int32)
    stream("status", channel, words, rates)
    return rates


def _placed(seconds: np.ndarray, divisor: float, channel: Channel,
            name: str, warn: bool) -> np.ndarray:
    values = np.ascontiguousarray(seconds, dtype=np.float64)
    samples = np.empty(values.size, dtype=np.uint64)
    if _native.helper.physiorate_py_to_samples(
            int(channel), _pointer(values), values.size, divisor,
            _pointer(samples)) != 0:
        raise RuntimeError("physiorate: the native placing of trigger times "
                           "refused its arguments")
    merged = int(np.count_nonzero(samples[1:] == samples[:-1]))
    if warn and merged:
        warnings.warn(
            f"{name}: {merged} trigger marks fell on the same sample as the "
            f"mark before them at {channel.samples_per_second} samples/s and "
            "were merged with it", MergedMarksWarning, stacklevel=3)
    return samples


def marks_from_times(times, channel: Channel | str, fs: float | None = None,
                     ) -> np.ndarray:
    """The channel sample of each trigger time, as physiorate-replay
    ``--times`` places it: the time in seconds (or sample index / ``fs``)
    times the channel's rate, to the nearest sample.

    Args:
        times: strictly rising; seconds, or sample indices at ``fs``.
        channel: ``HR``, ``PR`` or ``RR``.
        fs: the sample rate of the indices; None: the times are seconds.

    Returns:
        ``uint64`` array, one sample per time, never falling.  Times that
        fall on one sample share it (a MergedMarksWarning says how many).
    """
    channel = channel_named(channel)
    if fs is not None:
        fs = _checks.positive_number(fs, "fs")
    seconds = _checks.trigger_seconds(times, "times", fs, channel)
    return _placed(seconds, 1.0 if fs is None else fs, channel, "times",
                   warn=True)


def rates_from_marks(marks, channel: Channel | str) -> np.ndarray:
    """The held rate after each trigger mark, the marks given as samples of
    the channel's own stream (from 0, never falling; equal ones are one
    mark).  The front end gets every sample from 0 to the last mark: the
    marks with ``TRIGGER_BIT``, plain words between them.

    Returns:
        ``int32`` array, one rate per mark.
    """
    channel = channel_named(channel)
    placed = _checks.marks(marks, "marks", channel)
    rates = np.empty(placed.size, dtype=np.int32)
    stream("marks", channel, placed, rates)
    return rates


def rates_from_times(times, channel: Channel | str,
                     fs: float | None = None) -> np.ndarray:
    """The held rate after each trigger time (see marks_from_times for the
    placing), as physiorate-replay ``--times`` shows them.

    Returns:
        ``int32`` array, one rate per time.
    """
    channel = channel_named(channel)
    return rates_from_marks(marks_from_times(times, channel, fs), channel)


def rates_from_intervals(intervals, channel: Channel | str) -> np.ndarray:
    """The held rate after each interval, handed to the channel's
    estimator (``CalcHR``, ``CalcPR``, ``CalcRR``) after its reset, as
    physiorate-replay ``--intervals`` does.  A host on this route keeps
    the held rate itself: on RR only a positive answer replaces it.

    Args:
        intervals: samples between trigger marks at the channel's rate,
            1 to 65535 each.

    Returns:
        ``int32`` array, one rate per interval.
    """
    channel = channel_named(channel)
    gaps = _checks.intervals(intervals, "intervals", channel)
    rates = np.empty(gaps.size, dtype=np.int32)
    stream("intervals", channel, gaps, rates)
    return rates
