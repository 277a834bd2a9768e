# SPDX-License-Identifier: MIT
"""Bad input gets a TypeError or ValueError that names the argument (and
the element), in physiorate-replay's words where the two overlap; random
and extreme arrays never crash the interpreter and never give a rate
outside the library's ranges."""
from __future__ import annotations

import subprocess

import numpy as np
import pytest
from conftest import mit_bytes, write_lines, write_record

import physiorate as pr

NAN, INF = float("nan"), float("inf")

# (call, exception, the message's start or a part of it)
BAD = [
    (lambda: pr.rates_from_status([0, 1.5], pr.HR), ValueError,
     "status[1]: not a 16-bit status word: 1.5"),
    (lambda: pr.rates_from_status([0, 70000], "hr"), ValueError,
     "status[1]: not a 16-bit status word: 70000"),
    (lambda: pr.rates_from_status([-1], pr.HR), ValueError,
     "status[0]: not a 16-bit status word: -1"),
    (lambda: pr.rates_from_status([], pr.HR), ValueError,
     "status: no status words"),
    (lambda: pr.rates_from_status(np.array(["1"]), pr.HR), TypeError,
     "status: wrong dtype <U1"),
    (lambda: pr.rates_from_status([[1, 2]], pr.HR), ValueError,
     "status: give a one-dimensional array"),
    (lambda: pr.rates_from_status("0 1", pr.HR), TypeError,
     "status: give an array, not str"),
    (lambda: pr.rates_from_status(np.array([True]), pr.HR), TypeError,
     "status: wrong dtype bool"),
    (lambda: pr.rates_from_status([0], "ecg"), ValueError,
     "channel: unknown channel 'ecg': give hr, pr or rr"),
    (lambda: pr.rates_from_status([0], 3), TypeError, "channel: give"),
    (lambda: pr.rates_from_times([0.0, NAN], pr.HR), ValueError,
     "times[1]: not a time in seconds: nan"),
    (lambda: pr.rates_from_times([0.0, -1.0], pr.HR), ValueError,
     "times[1]: not a time in seconds: -1.0"),
    (lambda: pr.rates_from_times([0.0, INF], pr.HR), ValueError,
     "times[1]: not a time in seconds: inf"),
    (lambda: pr.rates_from_times([1.0, 1.0], pr.HR), ValueError,
     "times[1]: trigger time equal to the one above it: 1.0"),
    (lambda: pr.rates_from_times([2.0, 1.0], pr.HR), ValueError,
     "times[1]: trigger time before the one above it: 1.0"),
    (lambda: pr.rates_from_times([0.0, 604800.5], pr.HR), ValueError,
     "times[1]: trigger time beyond 7 days"),
    (lambda: pr.rates_from_times([], pr.HR), ValueError,
     "times: no trigger marks"),
    (lambda: pr.rates_from_times([0, 2.5], pr.PR, fs=250), ValueError,
     "times[1]: not a sample index: 2.5"),
    (lambda: pr.rates_from_times([-3, 2], pr.PR, fs=250), ValueError,
     "times[0]: not a sample index: -3"),
    (lambda: pr.rates_from_times([0, 1], pr.PR, fs=0), ValueError,
     "fs: sample rate must be a positive number, not 0"),
    (lambda: pr.rates_from_times([0, 1], pr.PR, fs=NAN), ValueError,
     "fs: sample rate must be a positive number, not nan"),
    (lambda: pr.rates_from_times([0, 1], pr.PR, fs="250"), TypeError,
     "fs: give a number, not str"),
    (lambda: pr.rates_from_marks([5, 4], pr.HR), ValueError,
     "marks[1]: trigger mark before the one above it: 4"),
    (lambda: pr.rates_from_marks([2**64 - 1], pr.HR), ValueError,
     "marks[0]: not a sample of the channel within 7 days"),
    (lambda: pr.rates_from_intervals([300, 0], pr.RR), ValueError,
     "intervals[1]: not an interval of 1 to 65535 samples: 0"),
    (lambda: pr.rates_from_intervals([65536], pr.RR), ValueError,
     "intervals[0]: not an interval of 1 to 65535 samples: 65536"),
    (lambda: pr.rates_from_intervals([65535] * 923, pr.RR), ValueError,
     "intervals[922]: intervals reach beyond 7 days"),
    (lambda: pr.rates_from_intervals([], pr.RR), ValueError,
     "intervals: no intervals"),
    (lambda: pr.display_series(pr.HR, pr.Times([0.0]), stale_after=-1),
     ValueError, "stale_after: not a number of seconds: -1"),
    (lambda: pr.display_series(pr.HR, [0.0, 1.0]), TypeError,
     "stream: give Status, Times, Marks, Intervals or Annotations, not list"),
    (lambda: pr.display_table({pr.HR: pr.Times([0.0]), "hr":
                               pr.Times([0.0])}), ValueError,
     "streams: HR given twice"),
    (lambda: pr.read_wfdb(42), TypeError, "path: give a file name, not int"),
    (lambda: pr.Annotations(np.array([5, 3]), 360.0).marks(pr.HR), ValueError,
     "samples[1]: beat before the one above it: 3"),
    (lambda: pr.Annotations(np.array([0, 2**40]), 360.0).marks(pr.HR),
     ValueError, "samples[1]: trigger time beyond 7 days"),
]


@pytest.mark.parametrize("call,error,message", BAD,
                         ids=[str(i) for i in range(len(BAD))])
def test_bad_input_is_refused_by_name(call, error, message):
    with pytest.raises(error) as raised:
        call()
    if message is not None:
        assert str(raised.value).startswith(message)


def test_float_status_words_are_taken_when_whole():
    assert pr.rates_from_status(np.zeros(3, np.float32), pr.HR).tolist() == [
        0, 0, 0]


# (what the folder holds, the message after the file's name)
BAD_FILES = [
    ({"rec.atr": b"\0\0"},
     ": no sampling frequency: give fs, or put {h} beside it"),
    ({"rec.hea": b"rec 1\n", "rec.atr": b"\0\0"},
     ".hea:1: no sampling frequency in the record line: 'rec 1'"),
    ({"rec.hea": b"rec 1 0\n", "rec.atr": b"\0\0"},
     ".hea:1: sample rate must be a positive number, not '0'"),
    ({"rec.hea": b"rec 1 360\n", "rec.atr": b""},
     ": byte 0: truncated annotation file (no end marker)"),
    ({"rec.hea": b"rec 1 360\n", "rec.atr": bytes([5, 4, 0xFF])},
     ": byte 2: truncated annotation file (no end marker)"),
    ({"rec.hea": b"rec 1 360\n",
      "rec.atr": np.array([59 << 10, 0xFFFF, 0xFFFF, 0], "<u2").tobytes()},
     ": byte 0: skip back in time (-1 samples)"),
    ({"rec.hea": b"rec 1 360\n",
      "rec.atr": np.array([59 << 10, 0x7FFF, 0xFFFF, 1 << 10, 0],
                          "<u2").tobytes()},
     ": byte 0: annotation beyond 7 days"),
]


@pytest.mark.parametrize("files,message", BAD_FILES,
                         ids=[str(i) for i in range(len(BAD_FILES))])
def test_bad_records_are_refused_as_the_replay_host_does(tmp_path, files,
                                                         message):
    for name, data in files.items():
        (tmp_path / name).write_bytes(data)
    record, header = str(tmp_path / "rec.atr"), str(tmp_path / "rec.hea")
    with pytest.raises(pr.RecordError) as raised:
        pr.read_wfdb(record)
    named = header if message.startswith(".hea") else record
    expected = message.removeprefix(".hea").format(h=header)
    assert str(raised.value) == named + expected


@pytest.mark.parametrize("fs", [360, None])
def test_unreadable_files_are_named_before_their_header(tmp_path, fs):
    (tmp_path / "none.hea").write_text("none 1 360\n")
    with pytest.raises(pr.RecordError, match="none.atr: cannot open: No such"):
        pr.read_wfdb(tmp_path / "none.atr", fs=fs)
    (tmp_path / "folder.atr").mkdir()
    with pytest.raises(pr.RecordError, match="folder.atr: is a directory, "
                       "not a file"):
        pr.read_wfdb(tmp_path / "folder.atr", fs=fs)


def test_a_rate_that_contradicts_the_header_is_refused(tmp_path):
    record = write_record(tmp_path, "rec", [360, 720, 1080], 360.0)
    with pytest.raises(pr.RecordError) as raised:
        pr.read_wfdb(record, fs=250)
    assert str(raised.value) == (
        f"{record}: fs 250 contradicts {tmp_path}/rec.hea, which gives 360 "
        "samples/s: leave fs out to use it")
    assert pr.read_wfdb(record, fs=360.0).fs == 360.0


def test_unreadable_files(tmp_path):
    with pytest.raises(OSError):  # a RecordError is an OSError too
        pr.read_wfdb(tmp_path / "none.atr", fs=360)
    (tmp_path / "big.atr").write_bytes(b"\0" * ((16 << 20) + 1))
    with pytest.raises(pr.RecordError, match="larger than 16777216 bytes"):
        pr.read_wfdb(tmp_path / "big.atr", fs=360)
    with pytest.raises(ValueError, match="empty.atr: no trigger marks"):
        pr.display_series(pr.HR, pr.read_wfdb(
            _written(tmp_path / "empty.atr", b"\0\0"), fs=360))


def _written(path, data: bytes):
    path.write_bytes(data)
    return path


ROUTES = [
    lambda a: pr.rates_from_status(a, pr.HR),
    lambda a: pr.rates_from_times(a, pr.PR),
    lambda a: pr.rates_from_times(a, pr.RR, fs=1234.5),
    lambda a: pr.rates_from_marks(a, pr.HR),
    lambda a: pr.rates_from_intervals(a, pr.RR),
    lambda a: pr.display_series(pr.PR, pr.Intervals(a), stale_after=3),
]
RANGES = {0: (0, 306), 1: (0, 307), 2: (0, 65), 3: (0, 306), 4: (0, 65),
          5: (0, 307)}


def random_arrays(seed: int):
    """Random arrays of every dtype, with huge, tiny and special values."""
    rng = np.random.default_rng(seed)
    specials = np.array([0, 1, -1, 2**15, 2**16, 2**31, 2**53, 2**63, 1e300,
                         -0.0, NAN, INF, -INF, 0.5], dtype=np.float64)
    for _ in range(40):
        size = int(rng.integers(0, 2000))
        kind = rng.integers(0, 4)
        if kind == 0:
            yield rng.integers(0, 0x10000, size, dtype=np.uint16)
        elif kind == 1:
            yield rng.integers(-2**62, 2**62, size)
        elif kind == 2:
            yield np.sort(rng.uniform(0, 600, size))
        else:
            yield rng.choice(specials, size)


@pytest.mark.filterwarnings("ignore::physiorate.MergedMarksWarning")
@pytest.mark.parametrize("seed", range(5))
def test_random_arrays_give_rates_or_a_clear_error(seed):
    for array in random_arrays(seed):
        for route, call in enumerate(ROUTES):
            try:
                result = call(array)
            except (TypeError, ValueError):
                continue
            rates = result["rate"] if result.dtype.names else result
            low, high = RANGES[route]
            assert rates.dtype == np.int32
            assert rates.size == 0 or low <= rates.min() <= rates.max() <= high


def test_random_annotation_bytes_decode_or_are_refused(tmp_path):
    rng = np.random.default_rng(7)
    path = tmp_path / "fuzz.atr"
    for size in list(range(0, 12)) + [100, 1000, 5000] * 5:
        data = rng.integers(0, 256, size, dtype=np.uint8).tobytes()
        if rng.random() < 0.5:
            data += mit_bytes(np.cumsum(rng.integers(1, 3000, 20)))
        path.write_bytes(data)
        try:
            beats = pr.read_wfdb(path, fs=float(rng.uniform(1, 1e4)))
        except pr.RecordError as error:
            assert str(error).startswith(f"{path}: byte ")
            continue
        assert np.all(np.diff(beats.samples) >= 0)


def test_times_on_one_sample_are_merged_with_a_warning():
    with pytest.warns(pr.MergedMarksWarning,
                      match="times: 2 trigger marks fell on the same sample "
                      "as the mark before them at 100 samples/s and were "
                      "merged with it"):
        marks = pr.marks_from_times([1.0, 1.001, 1.002, 4.0], pr.RR)
    assert marks.tolist() == [100, 100, 100, 400]


def test_arrays_of_any_layout_and_byte_order_give_the_same_rates():
    words = np.zeros(20000, dtype=np.uint16)
    words[::400] = pr.TRIGGER_BIT
    expected = pr.rates_from_status(words, pr.HR)
    spaced = np.zeros(40000, dtype=np.uint16)
    spaced[::2] = words
    for given in (spaced[::2], words.astype(">u2"), words.astype(np.int64),
                  words.tolist()):
        assert np.array_equal(pr.rates_from_status(given, pr.HR), expected)


# (the replay's input option, the values, the package's call on them)
SHARED_FAULTS = [
    ("--status", [0, 70000], lambda a: pr.rates_from_status(a, pr.HR)),
    ("--times", [1.0, 1.0], lambda a: pr.rates_from_times(a, pr.HR)),
    ("--times", [2.0, 1.0], lambda a: pr.rates_from_times(a, pr.HR)),
    ("--times", [0.0, 604800.5], lambda a: pr.rates_from_times(a, pr.HR)),
    ("--times", [], lambda a: pr.rates_from_times(a, pr.HR)),
    ("--intervals", [500, 0], lambda a: pr.rates_from_intervals(a, pr.HR)),
    ("--intervals", [65535] * 4615,
     lambda a: pr.rates_from_intervals(a, pr.HR)),
]


@pytest.mark.parametrize("option,values,call", SHARED_FAULTS,
                         ids=[f"{f[0]}{i}" for i, f in
                              enumerate(SHARED_FAULTS)])
def test_shared_faults_in_the_replay_hosts_words(replay_tool, tmp_path,
                                                 option, values, call):
    """The package's words for a fault are the replay host's for the same
    values in a file, so that the two cannot drift apart."""
    with pytest.raises(ValueError) as raised:
        call(np.asarray(values))
    what = str(raised.value).split(": ")[1]
    done = subprocess.run(
        [replay_tool, "--channel", "hr", option,
         str(write_lines(tmp_path / "input.txt", values))],
        capture_output=True, text=True)
    assert done.returncode == 1, done.stderr
    assert f": {what}" in done.stderr, (what, done.stderr)
