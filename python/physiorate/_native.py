# SPDX-License-Identifier: MIT
"""The package's native library, loaded with ctypes, the host layer's
facts and words it hands up, and the locks that make the library's
process-wide state safe to share between threads.

The library keeps one record per channel for the whole process.  So every
call that streams a channel holds that channel's lock from its reset to its
last sample: calls on one channel never interleave, and calls on different
channels run at once (ctypes releases the interpreter's lock around each
foreign call).

The libraries are found in the folder named by the environment variable
PHYSIORATE_NATIVE_DIR (a build's ``python/physiorate`` folder, for the
tests), or else beside this file, where installing puts them.
"""
from __future__ import annotations

import ctypes
import itertools
import os
import threading
from pathlib import Path

HELPER = "libphysiorate_python.so"
LIBRARY = "libphysiorate.so.1"


def native_dir() -> Path:
    """The folder that holds the two native libraries."""
    given = os.environ.get("PHYSIORATE_NATIVE_DIR")
    return Path(given) if given else Path(__file__).resolve().parent


class Facts(ctypes.Structure):
    """The host layer's facts (physiorate_py_facts)."""

    _fields_ = [
        ("trigger_bit", ctypes.c_uint16),
        ("reset_bit", ctypes.c_uint16),
        ("longest_interval", ctypes.c_uint16),
        ("longest_seconds", ctypes.c_uint64),
        ("longest_text", ctypes.c_char_p),
    ]


class Rows(ctypes.Structure):
    """Where the helper writes the display rows (physiorate_py_rows)."""

    _fields_ = [
        ("rate", ctypes.POINTER(ctypes.c_int32)),
        ("stale", ctypes.POINTER(ctypes.c_uint8)),
        ("capacity", ctypes.c_size_t),
        ("stale_after", ctypes.c_double),
    ]


BAD_INPUT = -4


def _load() -> ctypes.CDLL:
    path = native_dir() / HELPER
    try:
        helper = ctypes.CDLL(str(path))
    except OSError as error:
        raise ImportError(
            f"physiorate: cannot load {path}: {error}; build the project "
            "and install the package (docs/python.md)"
        ) from error
    c = ctypes
    signatures = {
        "physiorate_py_version": ([], c.c_char_p),
        "physiorate_py_samples_per_second": ([c.c_int], c.c_uint),
        "physiorate_py_host_facts": ([], c.POINTER(Facts)),
        "physiorate_py_fault_name": ([c.c_int], c.c_char_p),
        "physiorate_py_fault_text": ([c.c_int], c.c_char_p),
        "physiorate_py_status": (
            [c.c_int, c.c_void_p, c.c_ssize_t, c.c_size_t, c.c_void_p, Rows],
            c.c_int64),
        "physiorate_py_marks": (
            [c.c_int, c.c_void_p, c.c_ssize_t, c.c_size_t, c.c_void_p, Rows],
            c.c_int64),
        "physiorate_py_intervals": (
            [c.c_int, c.c_void_p, c.c_ssize_t, c.c_size_t, c.c_void_p, Rows],
            c.c_int64),
        "physiorate_py_row_count": (
            [c.c_int, c.c_int, c.c_void_p, c.c_ssize_t, c.c_size_t],
            c.c_int64),
        "physiorate_py_to_samples": (
            [c.c_int, c.c_void_p, c.c_size_t, c.c_double, c.c_void_p],
            c.c_int),
        "physiorate_py_open_wfdb": (
            [c.c_char_p, c.c_double, c.POINTER(c.c_int), c.c_char_p,
             c.c_size_t], c.c_void_p),
        "physiorate_py_record_fs": ([c.c_void_p], c.c_double),
        "physiorate_py_record_beats": ([c.c_void_p], c.c_size_t),
        "physiorate_py_record_copy": ([c.c_void_p, c.c_void_p], None),
        "physiorate_py_close_record": ([c.c_void_p], None),
    }
    for name, (arguments, result) in signatures.items():
        function = getattr(helper, name)
        function.argtypes = arguments
        function.restype = result
    return helper


helper = _load()
version = helper.physiorate_py_version().decode()
facts = helper.physiorate_py_host_facts().contents
longest_text = facts.longest_text.decode()

# The channels' sample rates, HR, PR, RR: the helper has none beyond.
samples_per_second = tuple(itertools.takewhile(
    bool, map(helper.physiorate_py_samples_per_second, itertools.count())))


def _faults() -> dict:
    """The readers' words for each fault in a stream's values, by name."""
    names = map(helper.physiorate_py_fault_name, itertools.count())
    return {name.decode(): helper.physiorate_py_fault_text(i).decode()
            for i, name in enumerate(itertools.takewhile(bool, names))}


faults = _faults()

# One lock per channel: a channel is its front end and its estimator.
locks = tuple(threading.Lock() for _ in samples_per_second)


def library_path() -> Path:
    """The libphysiorate.so.1 that the helper runs (for direct ctypes use)."""
    return native_dir() / LIBRARY
