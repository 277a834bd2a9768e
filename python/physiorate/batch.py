# SPDX-License-Identifier: MIT
"""Many recordings in parallel, one process each at a time.

The library's state lives once per process, so a process runs one stream
per channel at a time; an archive is spread over processes.  map_records
maps a function over recordings with a ProcessPoolExecutor, or with
dask.distributed where a Client is given (a LocalCluster of worker
processes, or a real cluster by its scheduler's address), and returns the
results in the recordings' order, equal to a serial run.

Worker processes are started fresh ("spawn"), never forked: a fork taken
while another thread holds a channel's lock would copy that lock held.
"""
from __future__ import annotations

import multiprocessing
import os
from concurrent.futures import ProcessPoolExecutor
from typing import Callable, Iterable

import numpy as np

from .channels import HR
from .display import display_series
from .rates import rates_from_marks
from .wfdb import read_wfdb


def map_records(function: Callable, records: Iterable, *,
                workers: int | None = None, client=None) -> list:
    """``[function(r) for r in records]``, computed in other processes.

    Args:
        function: importable by name (a module-level function), taking one
            recording and returning a picklable result.
        records: the recordings (paths, arrays, ...).
        workers: processes of the pool (default: the machine's cores);
            ignored with ``client``.
        client: a ``dask.distributed.Client``; None: a ProcessPoolExecutor.
    """
    records = list(records)
    if client is not None:
        futures = client.map(function, records, pure=False)
        return client.gather(futures)
    context = multiprocessing.get_context("spawn")
    with ProcessPoolExecutor(max_workers=workers or os.cpu_count(),
                             mp_context=context) as pool:
        return list(pool.map(function, records))


def heart_rate_summary(path: str) -> dict:
    """A WFDB annotation file's heart rate: its beats, the HR shown after
    each beat, and the display series, as physiorate-replay ``--wfdb`` on
    the HR channel shows them.  A ready function for map_records."""
    beats = read_wfdb(path)
    marks = beats.marks(HR)
    series = display_series(HR, beats)
    shown = series["rate"][series["rate"] > 0]
    return {
        "path": path,
        "beats": int(beats.samples.size),
        "fs": beats.fs,
        "rates": rates_from_marks(marks, HR),
        "series": series,
        "median_hr": float(np.median(shown)) if shown.size else 0.0,
        "stale_seconds": int(np.count_nonzero(series["stale"])),
    }
