# SPDX-License-Identifier: MIT
"""The package against physiorate-replay on the same inputs: the same
per-second series (rates and stale flags) and the same rate after every
trigger mark, on every input form, and the same CSV for several channels."""
from __future__ import annotations

import warnings

import numpy as np
import pytest
from conftest import (beat_samples, column, run_replay, write_lines,
                      write_record)

import physiorate as pr


def status_stream(seed: int, channel: pr.Channel) -> np.ndarray:
    """Beats as status words, with stray bits, a reset by RESET_BIT and a
    word with both bits, at the channel's rate."""
    fs = channel.samples_per_second
    marks = (np.round(breath_times(seed) * fs).astype(np.int64)
             if channel == pr.RR else beat_samples(seed, fs, 400))
    rng = np.random.default_rng(seed)
    words = (rng.integers(0, 0x10000, marks[-1] + fs) & 0x5FFF & ~0x2000)
    words = words.astype(np.uint16)
    words[marks] |= pr.TRIGGER_BIT
    words[[fs * 50, fs * 51 + 3]] |= pr.RESET_BIT
    return words


def breath_times(seed: int) -> np.ndarray:
    rng = np.random.default_rng(seed)
    return np.cumsum(rng.uniform(2.0, 6.5, 120))  # seconds, rising


# (channel, form, stale_after): each form as the replay host reads it.
CASES = [
    ("hr", "seconds", 10.0),
    ("hr", "status", 10.0),
    ("rr", "status", 3.5),
    ("pr", "indices-250", 2.0),
    ("rr", "indices-1000", 0.0),
    ("rr", "seconds", 10.0),
    ("pr", "intervals", 10.0),
    ("rr", "intervals", 4.0),
    ("hr", "wfdb-360", 10.0),
]


def inputs(channel: pr.Channel, form: str, folder, seed: int):
    """The stream for the package and the replay host's arguments."""
    fs = channel.samples_per_second
    if form == "status":
        words = status_stream(seed, channel)
        return pr.Status(words), ["--status", write_lines(
            folder / "status.txt", words.tolist())]
    if form == "intervals":
        gaps = np.diff(beat_samples(seed, fs, 600))
        gaps = gaps[gaps <= 0xFFFF]
        return pr.Intervals(gaps), ["--intervals", write_lines(
            folder / "intervals.txt", gaps.tolist())]
    kind, _, rate = form.partition("-")
    seconds = (breath_times(seed) if channel == pr.RR
               else beat_samples(seed, 1000.0, 600) / 1000.0)
    if kind == "seconds":
        return pr.Times(seconds), ["--times", write_lines(
            folder / "times.txt", seconds.tolist())]
    indices = np.unique(np.round(seconds * float(rate)).astype(np.int64))
    if kind == "wfdb":
        record = write_record(folder, "rec", indices, float(rate))
        return pr.read_wfdb(record), ["--wfdb", record]
    return pr.Times(indices, fs=float(rate)), [
        "--times", write_lines(folder / "indices.txt", indices.tolist()),
        "--fs", rate]


def rates_at_marks(given, channel: pr.Channel) -> np.ndarray:
    """The package's rate after each mark the replay host logs."""
    if isinstance(given, pr.Status):
        return pr.rates_from_status(given.words, channel)
    if isinstance(given, pr.Intervals):
        return pr.rates_from_intervals(given.values, channel)
    if isinstance(given, pr.Annotations):
        marks = given.marks(channel)
    else:
        marks = pr.marks_from_times(given.times, channel, given.fs)
    first = np.r_[True, marks[1:] != marks[:-1]]
    return pr.rates_from_marks(marks, channel)[first]


@pytest.mark.parametrize("name,form,stale_after", CASES)
@pytest.mark.parametrize("seed", [1, 2])
def test_same_series_and_rates_as_replay(replay_tool, tmp_path, name, form,
                                         stale_after, seed):
    channel = pr.Channel[name.upper()]
    given, args = inputs(channel, form, tmp_path, seed)
    rows, events = run_replay(replay_tool, tmp_path,
                              ["--channel", name, *map(str, args)],
                              stale_after)
    series = pr.display_series(channel, given, stale_after=stale_after)
    assert series["rate"].tolist() == column(rows, name)
    assert series["stale"].astype(int).tolist() == column(rows,
                                                          name + "_stale")
    assert series["time_s"].tolist() == [int(r["time_s"]) for r in rows]
    assert len(set(series["rate"].tolist())) > 3  # the rate moved

    logged = [e for e in events if e["channel"] == channel.name]
    ours = rates_at_marks(given, channel)
    if isinstance(given, pr.Status):
        assert ours[[int(e["sample"]) for e in logged]].tolist() == [
            int(e["rate"]) for e in logged]
    else:
        marks = [int(e["rate"]) for e in logged
                 if e["verdict"] not in ("reset", "arming")]
        if not isinstance(given, pr.Intervals):
            marks = [int(e["rate"]) for e in logged
                     if e["verdict"] != "reset"]
        assert ours.tolist() == marks


def test_table_of_three_channels_is_the_replay_csv(replay_tool, tmp_path):
    pytest.importorskip("pandas")
    hr, hr_args = inputs(pr.HR, "seconds", tmp_path, 3)
    pulse, pr_args = inputs(pr.PR, "status", tmp_path, 4)
    rr, rr_args = inputs(pr.RR, "intervals", tmp_path, 5)
    run_replay(replay_tool, tmp_path,
               ["--channel", "hr", *map(str, hr_args), "--channel", "pr",
                *map(str, pr_args), "--channel", "rr", *map(str, rr_args)],
               7.0)
    table = pr.display_table({pr.HR: hr, "pr": pulse, pr.RR: rr},
                             stale_after=7.0)
    expected = (tmp_path / "replay.csv").read_text()
    # Its cells are the CSV's: written out, it is the replay's file.
    assert table.to_csv(index=False, lineterminator="\n") == expected
    assert str(table["hr_stale"].dtype) == "Int8"
    assert table["pr"].isna().any()  # the status stream is the shortest


def test_physionet_records_as_replay(replay_tool, physionet, tmp_path):
    for name, record in (("hr", "100.atr"), ("hr", "12726.wqrs"),
                         ("pr", "12726.wabp")):
        channel = pr.Channel[name.upper()]
        path = physionet / record
        rows, _ = run_replay(replay_tool, tmp_path,
                             ["--channel", name, "--wfdb", str(path)])
        with warnings.catch_warnings():
            # A real record may hold beats that merge on one sample.
            warnings.simplefilter("ignore", pr.MergedMarksWarning)
            series = pr.display_series(channel, pr.read_wfdb(path))
        assert series["rate"].tolist() == column(rows, name), record
        assert series["stale"].astype(int).tolist() == column(
            rows, name + "_stale"), record
