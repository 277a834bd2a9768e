# SPDX-License-Identifier: MIT
"""The library's state is one record per channel for the whole process:
calls from threads give the same answers as serial calls, whether they
share a channel (serialised by its lock, never interleaved) or not (run
at once, the interpreter's lock released around the native loop)."""
from __future__ import annotations

import threading
import time
from concurrent.futures import ThreadPoolExecutor

import numpy as np

import physiorate as pr


def stream(channel: pr.Channel, seed: int) -> np.ndarray:
    """Status words long enough that two unserialised runs would overlap:
    marks at a rate of its own per seed, so each answer tells them apart."""
    fs = channel.samples_per_second
    interval = int(fs * (1.5 if channel == pr.RR else 0.5)) + 7 * seed
    words = np.zeros(fs * 3000, dtype=np.uint16)
    words[::interval] = pr.TRIGGER_BIT
    return words


JOBS = [(channel, seed) for channel in pr.CHANNELS for seed in range(4)]


def test_threads_give_the_serial_answers():
    serial = {job: pr.rates_from_status(stream(*job), job[0]) for job in JOBS}
    inputs = {job: stream(*job) for job in JOBS}
    with ThreadPoolExecutor(max_workers=len(JOBS)) as pool:
        for _ in range(3):
            futures = {job: pool.submit(pr.rates_from_status, inputs[job],
                                        job[0]) for job in JOBS}
            for job, future in futures.items():
                assert np.array_equal(future.result(), serial[job]), job


def test_channels_run_at_once_and_one_channel_waits():
    """While one thread streams HR, another's PR stream finishes, and
    another's HR stream waits for the first."""
    long_hr = np.tile(stream(pr.HR, 0), 8)
    short = {pr.PR: stream(pr.PR, 1)[:20000], pr.HR: stream(pr.HR, 1)[:20000]}
    finished = {}

    def run(name, channel, words):
        pr.rates_from_status(words, channel)
        finished[name] = time.perf_counter()

    first = threading.Thread(target=run, args=("long", pr.HR, long_hr))
    first.start()
    # The other two start once the long run holds the HR channel.
    deadline = time.perf_counter() + 10
    while not pr._native.locks[pr.HR].locked():
        assert time.perf_counter() < deadline and first.is_alive()
    others = [threading.Thread(target=run, args=(c, c, short[c]))
              for c in short]
    for thread in others:
        thread.start()
    for thread in [first, *others]:
        thread.join()
    assert finished[pr.PR] < finished["long"] < finished[pr.HR]
