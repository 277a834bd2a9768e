# SPDX-License-Identifier: MIT
"""WFDB annotation files (MIT format: ``.atr``, ``.qrs``, ``.wqrs``,
``.wabp``, ...) read with the project's own decoder, the one that
physiorate-replay ``--wfdb`` runs and the fuzz targets drive.

Beat times from another WFDB reader are used as they are: hand their
sample numbers and the record's frequency to ``Annotations``, or to the
rate functions with ``fs``.
"""
from __future__ import annotations

import ctypes
import os
import stat
from dataclasses import dataclass

import numpy as np

from . import _checks, _native
from .channels import Channel, channel_named
from .rates import _placed, _pointer

LARGEST_FILE = 16 << 20  # a week of beats at 300 a minute takes about 6 MB
_MESSAGE = 512


class RecordError(ValueError, OSError):
    """A record that cannot be read or decoded; the message names the file
    (and byte offset), as physiorate-replay says it."""


@dataclass(frozen=True)
class Annotations:
    """The beat annotations of a record.

    Attributes:
        samples: ``int64`` array, the record sample of each beat, never
            falling (two beats may share a sample).
        fs: the record's sampling frequency, per second.
        path: where they were read from ("" when given).
    """

    samples: np.ndarray
    fs: float
    path: str = ""

    @property
    def seconds(self) -> np.ndarray:
        """Each beat's time in seconds from the record's start."""
        return self.samples / self.fs

    def marks(self, channel: Channel | str) -> np.ndarray:
        """The beats on the channel's samples, as physiorate-replay
        ``--wfdb`` places them (nearest sample; beats that fall on one
        sample are one mark, with a MergedMarksWarning)."""
        channel = channel_named(channel)
        fs = _checks.positive_number(self.fs, "fs")
        samples = _checks.beats(self.samples, self.path or "samples", fs,
                                channel)
        return _placed(samples, fs, channel, self.path or "samples",
                       warn=True)


def _read(path: str, limit: int) -> bytes:
    try:
        directory = stat.S_ISDIR(os.stat(path).st_mode)
    except (OSError, ValueError):
        directory = False  # open() says why
    if directory:
        raise RecordError(f"{path}: is a directory, not a file")
    try:
        with open(path, "rb") as file:
            data = file.read(limit + 1)
    except OSError as error:
        raise RecordError(
            f"{path}: cannot open: {error.strerror or error}") from error
    except ValueError as error:  # a NUL in the name
        raise RecordError(f"{path}: cannot open: {error}") from error
    if len(data) > limit:
        raise RecordError(f"{path}: larger than {limit} bytes")
    return data


def header_beside(path: str) -> str | None:
    """The record's ``.hea`` beside an annotation file: its name up to the
    last '.', or None for a name without an extension."""
    dot, slash = path.rfind("."), path.rfind("/")
    if dot < 0 or dot < slash:
        return None
    return path[:dot] + ".hea"


def read_frequency(header: str) -> float:
    """The sampling frequency on the record line of a WFDB header file."""
    text = _read(header, LARGEST_FILE)
    fs = ctypes.c_double()
    message = ctypes.create_string_buffer(_MESSAGE)
    if _native.helper.physiorate_py_wfdb_frequency(
            text, len(text), os.fsencode(header), ctypes.byref(fs), message,
            _MESSAGE) != 0:
        raise RecordError(message.value.decode(errors="backslashreplace"))
    return fs.value


def _rate_text(fs: float) -> str:
    """The shortest text that reads back as the same rate ("360")."""
    return repr(float(fs)).removesuffix(".0")


def _record_rate(path: str, given: float | None) -> float:
    """The record's sampling frequency: the header's beside the file, or
    the one given where there is no header.  A rate given that contradicts
    the header is refused: replayed at it, every rate would be wrong."""
    header = header_beside(path)
    if header is None or not os.path.exists(header):
        if given is not None:
            return given
        raise RecordError(f"{path}: no sampling frequency: give fs" + (
            f", or put {header} beside it" if header else ""))
    recorded = read_frequency(header)
    if given is not None and given != recorded:
        raise RecordError(f"{path}: fs {_rate_text(given)} contradicts "
                          f"{header}, which gives {_rate_text(recorded)} "
                          "samples/s: leave fs out to use it")
    return recorded


def read_wfdb(path: str | os.PathLike, fs: float | None = None,
              ) -> Annotations:
    """The beat annotations of a WFDB annotation file in MIT format.

    Args:
        path: the annotation file, such as ``"100.atr"``.
        fs: the record's sampling frequency where no ``.hea`` lies beside
            the file; None: read from the record's ``.hea`` (``100.hea``).
            Where the header is there, a given fs must agree with it.

    Returns:
        Annotations with the beat samples and the frequency.

    Raises:
        RecordError (a ValueError and OSError) for a file that cannot be
        read or decoded, with physiorate-replay's message.
    """
    if not isinstance(path, (str, os.PathLike)):
        raise TypeError(f"path: give a file name, not {type(path).__name__}")
    path = os.fsdecode(os.fspath(path))
    if fs is not None:
        fs = _checks.positive_number(fs, "fs")
    # The file named is read before its header is looked for, so that a
    # mistyped name or a directory is reported as what it is.
    data = _read(path, LARGEST_FILE)
    fs = _record_rate(path, fs)
    times = np.empty(len(data) // 2, dtype=np.int64)
    offset = ctypes.c_uint64()
    message = ctypes.create_string_buffer(_MESSAGE)
    count = _native.helper.physiorate_py_decode_mit(
        data, len(data), fs, _pointer(times), ctypes.byref(offset), message,
        _MESSAGE)
    if count < 0:
        what = message.value.decode(errors="backslashreplace")
        if count == _native.BAD_INPUT:
            raise RecordError(f"{path}: byte {offset.value}: {what}")
        raise RuntimeError(f"{path}: {what}")
    return Annotations(times[:count].copy(), fs, path)
