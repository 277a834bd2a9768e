# SPDX-License-Identifier: MIT
"""Speed of the Python package, not a test: samples per second on each
route (status words, trigger marks, intervals), against per-sample ctypes
calls of the library and against physiorate-replay on the same data; a day
of three channels, serially and in threads; and a batch of recordings
serially, over a process pool and over a local Dask cluster.

Usage (after the project's build; BUILD holds python/physiorate/ and
tools/replay/physiorate-replay):
    /usr/bin/python3 python/bench/bench.py [BUILD]
"""
from __future__ import annotations

import ctypes
import os
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
BUILD = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build/default")
os.environ.setdefault("PHYSIORATE_NATIVE_DIR", str(BUILD / "python/physiorate"))
sys.path.insert(0, str(ROOT / "python"))
sys.path.insert(0, str(ROOT / "python/tests"))

import numpy as np  # noqa: E402

import physiorate as pr  # noqa: E402
from physiorate import batch  # noqa: E402
from conftest import write_record  # noqa: E402

DAY = 86400
REPLAY = BUILD / "tools/replay/physiorate-replay"


def best(function, repeat: int = 3) -> float:
    """The shortest of `repeat` runs, in seconds."""
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times)


def beat_times(seconds: float, per_minute: float, seed: int) -> np.ndarray:
    rng = np.random.default_rng(seed)
    gaps = 60.0 / per_minute * rng.uniform(0.9, 1.1, int(seconds * per_minute
                                                         / 60 * 1.2))
    times = np.cumsum(gaps)
    return times[times < seconds]


def day_of(channel: pr.Channel, seed: int = 1) -> np.ndarray:
    rate = 15 if channel == pr.RR else 72
    return beat_times(DAY, rate, seed)


def status_words(channel: pr.Channel, seconds: int) -> np.ndarray:
    fs = channel.samples_per_second
    words = np.zeros(seconds * fs, dtype=np.uint16)
    marks = np.round(day_of(channel) * fs).astype(np.int64)
    words[marks[marks < words.size]] = pr.TRIGGER_BIT
    return words


def line(what: str, seconds: float, samples: float, unit="samples") -> None:
    print(f"  {what:<58} {seconds:8.3f} s  {samples / seconds / 1e6:8.1f} "
          f"M {unit}/s")


def routes() -> None:
    print("one channel, one core:")
    for channel in pr.CHANNELS:
        words = status_words(channel, DAY)
        line(f"{channel.name} status words, a day, rate after every word",
             best(lambda: pr.rates_from_status(words, channel)), words.size)
        line(f"{channel.name} status words, a day, display series",
             best(lambda: pr.display_series(channel, pr.Status(words))),
             words.size)
    times = day_of(pr.HR)
    marks = pr.marks_from_times(times, pr.HR)
    samples = int(marks[-1]) + 1
    line("HR trigger marks, a day, rate after every mark",
         best(lambda: pr.rates_from_marks(marks, pr.HR)), samples)
    gaps = np.diff(marks).astype(np.uint16)
    line("HR intervals, a day (intervals)",
         best(lambda: pr.rates_from_intervals(gaps, pr.HR)), gaps.size,
         "intervals")


def per_sample_ctypes() -> None:
    library = ctypes.CDLL(str(pr._native.library_path()))
    call = library.MRI_HR_Cal
    call.argtypes = [ctypes.c_uint16, ctypes.c_uint16]
    call.restype = ctypes.c_int32
    words = status_words(pr.HR, 600).tolist()  # ten minutes

    def loop():
        with pr._native.locks[pr.HR]:
            call(0, 1)
            for word in words:
                call(word, 0)
    line("HR status words, one ctypes call each (ten minutes)", best(loop, 1),
         len(words))


def a_day_of_three_channels() -> None:
    streams = {c: pr.Times(day_of(c, seed=int(c) + 1)) for c in pr.CHANNELS}
    samples = sum(DAY * c.samples_per_second for c in pr.CHANNELS)
    print("a day of three channels (trigger times, display series):")
    line("serially", best(lambda: [pr.display_series(c, s)
                                   for c, s in streams.items()]), samples)
    with ThreadPoolExecutor(3) as pool:
        line("in three threads", best(lambda: list(pool.map(
            lambda item: pr.display_series(*item), streams.items()))),
            samples)
    line("as one table (pandas)", best(lambda: pr.display_table(streams)),
         samples)


def replay_tool(folder: Path) -> None:
    if not os.access(REPLAY, os.X_OK):
        print(f"  (no {REPLAY}: the replay tool is not compared)")
        return
    print("physiorate-replay on the same data, with --csv:")
    words = status_words(pr.HR, 3600)
    status = folder / "status.txt"
    status.write_text("\n".join(map(str, words.tolist())) + "\n")
    run = [str(REPLAY), "--csv", str(folder / "out.csv"), "--channel", "hr",
           "--status", str(status)]
    line("HR status words, an hour, from a file",
         best(lambda: subprocess.run(run, check=True, capture_output=True),
              1), words.size)
    line("the same words through the package, display series",
         best(lambda: pr.display_series(pr.HR, pr.Status(words))),
         words.size)
    args = [str(REPLAY), "--csv", str(folder / "out.csv")]
    for channel in pr.CHANNELS:
        path = folder / f"{channel.name}.txt"
        path.write_text("\n".join(map(repr, day_of(channel, int(channel) + 1)
                                      .tolist())) + "\n")
        args += ["--channel", channel.name.lower(), "--times", str(path)]
    samples = sum(DAY * c.samples_per_second for c in pr.CHANNELS)
    line("a day of three channels, trigger times from files",
         best(lambda: subprocess.run(args, check=True, capture_output=True),
              1), samples)


def batch_of_records(folder: Path) -> None:
    records = [str(write_record(folder, f"rec{i}", np.round(
        beat_times(4 * 3600, 72, i) * 360).astype(np.int64), 360.0))
        for i in range(16)]
    beats = sum(pr.read_wfdb(r).samples.size for r in records)
    print(f"a batch: 16 records of 4 hours at 360 Hz ({beats} beats), "
          "heart_rate_summary each:")
    samples = 16 * 4 * 3600 * pr.HR.samples_per_second
    serial = [batch.heart_rate_summary(r) for r in records]
    line("serially", best(lambda: [batch.heart_rate_summary(r)
                                   for r in records], 1), samples)
    workers = min(4, os.cpu_count() or 1)
    line(f"ProcessPoolExecutor, {workers} processes (start-up included)",
         best(lambda: batch.map_records(batch.heart_rate_summary, records,
                                        workers=workers), 1), samples)
    try:
        import distributed
    except ImportError:
        print("  (no dask.distributed: the python group of scripts/debian-packages.txt)")
        return
    start = time.perf_counter()
    with distributed.LocalCluster(n_workers=workers, threads_per_worker=1,
                                  processes=True, dashboard_address=None,
                                  silence_logs=40) as cluster, \
            distributed.Client(cluster) as client:
        print(f"  LocalCluster of {workers} worker processes started in "
              f"{time.perf_counter() - start:.2f} s")
        result = []
        line(f"dask.distributed LocalCluster, {workers} processes",
             best(lambda: result.append(batch.map_records(
                 batch.heart_rate_summary, records, client=client)), 3),
             samples)
        equal = all(np.array_equal(a["series"], b["series"])
                    for a, b in zip(result[-1], serial))
        print(f"  results equal to the serial run: {equal}")


def main() -> None:
    print(f"physiorate {pr.__version__}, native libraries in "
          f"{pr._native.native_dir()}")
    routes()
    per_sample_ctypes()
    a_day_of_three_channels()
    with tempfile.TemporaryDirectory() as folder:
        replay_tool(Path(folder))
        batch_of_records(Path(folder))


if __name__ == "__main__":
    main()
