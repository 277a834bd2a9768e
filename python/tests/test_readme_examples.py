# SPDX-License-Identifier: MIT
"""The host guide's worked examples, through the package: the same numbers as
the exported functions give them, on both routes."""
from __future__ import annotations

import numpy as np
import pytest

import physiorate as pr


def marks_every(interval: int, count: int) -> np.ndarray:
    return np.arange(count, dtype=np.uint64) * interval


# (channel, intervals, rates after each on the interval route, at each mark
# of the same stream on the front-end route: the first mark only arms).
EXAMPLES = [
    ("steady 500 on HR", pr.HR, [500] * 4, [0, 0, 60, 60], [0, 0, 0, 60, 60]),
    ("a lasting change is rejected once", pr.HR, [500] * 8 + [200] * 4,
     [0, 0] + [60] * 6 + [60, 65, 70, 77], None),
    ("an RR outlier blocks three answers; the host holds", pr.RR,
     [300, 300, 300, 450, 300, 300, 300], [0, 0, 20, 20, 20, 20, 20],
     [0, 0, 0, 20, 20, 20, 20, 20]),
    ("a true 15 breaths a minute can show 14", pr.RR, [400, 400, 401],
     [0, 0, 14], None),
    ("417s of a true 72 show 71", pr.HR, [417] * 8, None, None),
]


@pytest.mark.parametrize("title,channel,intervals,by_interval,by_mark",
                         EXAMPLES, ids=[e[0] for e in EXAMPLES])
def test_worked_example(title, channel, intervals, by_interval, by_mark):
    rates = pr.rates_from_intervals(intervals, channel)
    if by_interval is not None:
        assert rates.tolist() == by_interval
    marks = np.concatenate([[0], np.cumsum(intervals)]).astype(np.uint64)
    at_marks = pr.rates_from_marks(marks, channel)
    if by_mark is not None:
        assert at_marks.tolist() == by_mark
    # The routes agree after the arming mark, as the host guide says.
    assert at_marks[1:].tolist() == rates.tolist()
    if title.startswith("417s"):
        assert rates[-1] == 71


@pytest.mark.parametrize("channel", pr.CHANNELS)
def test_intervals_and_times_agree(channel):
    """--intervals 300 300 300 150 and the times 0 300 600 900 1050 at the
    channel's rate show the same rates, once a second too."""
    fs = channel.samples_per_second
    intervals = pr.display_series(channel, pr.Intervals([300, 300, 300, 150]))
    times = pr.display_series(channel, pr.Times([0, 300, 600, 900, 1050],
                                                fs=fs))
    assert intervals.tolist() == times.tolist()


def test_status_words_show_the_held_rate_every_sample():
    words = np.zeros(2501, dtype=np.uint16)
    words[::500] = pr.TRIGGER_BIT
    rates = pr.rates_from_status(words, pr.HR)
    assert rates.dtype == np.int32 and rates.size == words.size
    assert rates[[0, 1499, 1500, 1999, 2000, 2500]].tolist() == [
        0, 0, 60, 60, 60, 60]
    # A word with both bits is a reset; its trigger is ignored.
    words[2000] = pr.TRIGGER_BIT | pr.RESET_BIT
    assert pr.rates_from_status(words, pr.HR)[[1999, 2000, 2500]].tolist() == [
        60, 0, 0]


def test_a_gap_longer_than_65535_samples_keeps_the_held_rate():
    marks = np.concatenate([marks_every(500, 6),
                            [2500 + 65536 + 300, 2500 + 65536 + 800]])
    assert pr.rates_from_marks(marks, pr.HR).tolist() == [0, 0, 0, 60, 60, 60,
                                                          60, 60]


def test_the_series_as_a_data_frame():
    pandas = pytest.importorskip("pandas")
    given = pr.Intervals([300, 300, 300, 150])
    series = pr.display_series(pr.RR, given, stale_after=2)
    frame = pr.display_series(pr.RR, given, stale_after=2, frame=True)
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == ["time_s", "rate", "stale"]
    assert frame.to_records(index=False).tolist() == series.tolist()
    # Marks at 0, 3, 6, 9 and 10.5 s: stale at the end of seconds 3, 6 and
    # 9, two seconds after a mark; the first rate at the fourth mark; one
    # second of samples after the last.
    assert series["time_s"].tolist() == list(range(1, 13))
    assert np.flatnonzero(series["stale"]).tolist() == [2, 5, 8]
    assert series["rate"].tolist() == [0] * 9 + [20] * 3
