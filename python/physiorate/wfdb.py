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
from dataclasses import dataclass

import numpy as np

from . import _checks, _native
from .channels import Channel, channel_named
from .rates import _placed, _pointer

_MESSAGE = 512


class RecordError(ValueError, OSError):
    """A record that cannot be read or decoded; the message names the file
    (and byte offset), in the words of the project's record reader."""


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
        read or decoded, with the project's record reader's message (the
        one physiorate-replay gives, with ``fs`` for its ``--fs``).
    """
    if not isinstance(path, (str, os.PathLike)):
        raise TypeError(f"path: give a file name, not {type(path).__name__}")
    path = os.fsdecode(os.fspath(path))
    if fs is not None:
        fs = _checks.positive_number(fs, "fs")
    # The record reader takes "-" for standard input; here it is a file.
    name = os.fsencode("./-" if path == "-" else path)
    if b"\0" in name:
        raise RecordError(f"{path!r}: cannot open: a NUL in the name")
    status = ctypes.c_int()
    message = ctypes.create_string_buffer(_MESSAGE)
    record = _native.helper.physiorate_py_open_wfdb(
        name, 0.0 if fs is None else fs, ctypes.byref(status), message,
        _MESSAGE)
    if not record:
        what = message.value.decode(errors="backslashreplace")
        if status.value == _native.BAD_INPUT:
            raise RecordError(what)
        raise RuntimeError(f"{path}: {what}")
    try:
        times = np.empty(_native.helper.physiorate_py_record_beats(record),
                         dtype=np.int64)
        _native.helper.physiorate_py_record_copy(record, _pointer(times))
        return Annotations(times, _native.helper.physiorate_py_record_fs(
            record), path)
    finally:
        _native.helper.physiorate_py_close_record(record)
