# SPDX-License-Identifier: MIT
"""Fixtures of the package's tests: physiorate-replay to compare with, the
PhysioNet records where the workplace has them, and writers of inputs
(text files for the replay host, MIT annotation files and headers)."""
from __future__ import annotations

import csv
import io
import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

import physiorate

ROOT = Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def replay_tool() -> str:
    tool = os.environ.get("PHYSIORATE_REPLAY")
    if not tool or not os.access(tool, os.X_OK):
        pytest.skip("no physiorate-replay: set PHYSIORATE_REPLAY "
                    "(the python preset does)")
    return tool


def physionet_dir() -> Path | None:
    given = os.environ.get("PHYSIORATE_PHYSIONET_DIR")
    folder = Path(given) if given else ROOT.parent / "shared/data/physionet"
    return folder if (folder / "100.atr").is_file() else None


@pytest.fixture
def physionet() -> Path:
    folder = physionet_dir()
    if folder is None:
        pytest.skip("no PhysioNet records: set PHYSIORATE_PHYSIONET_DIR, or "
                    "put them in ../shared/data/physionet beside the project")
    return folder


def run_replay(tool: str, folder: Path, args: list[str],
               stale_after: float = 10.0):
    """The replay host's CSV rows and event log for `args`."""
    table, events = folder / "replay.csv", folder / "events.csv"
    subprocess.run([tool, "--stale-after", repr(stale_after), "--csv",
                    str(table), "--events", str(events), *args],
                   check=True, capture_output=True)
    return (list(csv.DictReader(io.StringIO(table.read_text()))),
            list(csv.DictReader(io.StringIO(events.read_text()))))


def column(rows: list[dict], name: str) -> list:
    """One channel's cells while its stream lasts, as Python values."""
    cells = [row[name] for row in rows if row[name] != ""]
    return [int(cell) for cell in cells]


def write_lines(path: Path, values) -> Path:
    path.write_text("".join(f"{v!r}\n" if isinstance(v, float) else f"{v}\n"
                            for v in values))
    return path


def mit_bytes(samples) -> bytes:
    """An MIT annotation file of normal beats at `samples` (never falling):
    a SKIP before every gap longer than the 10-bit field holds."""
    words = []
    last = 0
    for sample in samples:
        gap = int(sample) - last
        if gap > 0x3FF:
            words += [59 << 10, gap >> 16 & 0xFFFF, gap & 0xFFFF]
            gap = 0
        words.append(1 << 10 | gap)
        last = int(sample)
    words.append(0)
    return np.array(words, dtype="<u2").tobytes()


def write_record(folder: Path, name: str, samples, fs: float) -> Path:
    annotations = folder / f"{name}.atr"
    annotations.write_bytes(mit_bytes(samples))
    (folder / f"{name}.hea").write_text(f"{name} 1 {fs!r} 1000\n")
    return annotations


def beat_samples(seed: int, fs: float, seconds: float) -> np.ndarray:
    """Beats of a restless heart at `fs`: drifting intervals, premature
    beats, missed beats and a loss of signal longer than a counter holds."""
    rng = np.random.default_rng(seed)
    times, t, interval = [], 0.5, 0.8
    while t < seconds:
        interval = float(np.clip(interval + rng.normal(0, 0.03), 0.3, 1.8))
        kind = rng.random()
        step = interval * (0.45 if kind < 0.04 else 2.1 if kind < 0.07 else 1)
        if rng.random() < 0.002:
            step += 140.0  # longer than 65535 samples at 500/s
        t += step
        times.append(t)
    return np.unique(np.round(np.array(times) * fs).astype(np.int64))


@pytest.fixture(scope="session")
def native():
    return physiorate._native
