# SPDX-License-Identifier: MIT
"""An input's length alone never exhausts memory: a view of 2**40
elements that takes no memory itself (stride 0) is refused at once with
the ValueError that names the argument, and a call on a view of a length
it takes costs memory of the order of its own output.  Each case runs in
a process of its own, which measures its peak with tracemalloc (NumPy's
buffers included) and the growth of its resident high-water mark."""
from __future__ import annotations

import json
import os
import subprocess
import sys
from pathlib import Path

import pytest

HUGE = 2**40
MB = 1 << 20

MEASURE = """
import json, resource, sys, time, tracemalloc, warnings
import numpy as np
import physiorate as pr
try:
    import pandas  # imported before the clock starts, as a caller has it
except ImportError:
    pass

def view(value, dtype, n):
    return np.lib.stride_tricks.as_strided(np.full(1, value, dtype),
                                           shape=(n,), strides=(0,))

call = eval("lambda: " + sys.argv[1])
warnings.simplefilter("ignore", pr.MergedMarksWarning)
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
tracemalloc.start()
started = time.monotonic()
try:
    result = call()
    outcome = "returned"
    size = result.nbytes if hasattr(result, "nbytes") else 0
except Exception as error:
    outcome, size = f"{type(error).__name__}: {error}", 0
seconds = time.monotonic() - started
peak = tracemalloc.get_traced_memory()[1]
grown = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before
print(json.dumps({"outcome": outcome, "seconds": seconds, "peak": peak,
                  "grown": grown * 1024, "output": size}))
"""


def measured(call: str) -> dict:
    done = subprocess.run([sys.executable, "-c", MEASURE, call],
                          capture_output=True, text=True, env=os.environ,
                          cwd=Path(__file__).parent, timeout=120)
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


# (the call on a view of 2**40 elements, the start of its message)
HUGE_VIEWS = [
    ("pr.rates_from_status(view(0, np.uint16, N), pr.HR)",
     "ValueError: status[302400000]: more status words than 7 days"),
    ("pr.rates_from_status(view(0.5, np.float64, N), pr.RR)",
     "ValueError: status[60480000]: more status words than 7 days"),
    ("pr.rates_from_intervals(view(1, np.uint16, N), pr.RR)",
     "ValueError: intervals: 1099511627776 intervals"),
    ("pr.rates_from_intervals(view(-1, np.int64, N), pr.HR)",
     "ValueError: intervals: 1099511627776 intervals"),
    ("pr.rates_from_marks(view(0, np.uint64, N), pr.PR)",
     "ValueError: marks: 1099511627776 trigger marks"),
    ("pr.rates_from_times(view(1.0, np.float64, N), pr.HR)",
     "ValueError: times: 1099511627776 trigger marks"),
    ("pr.marks_from_times(view(0, np.int32, N), pr.RR, fs=360)",
     "ValueError: times: 1099511627776 trigger marks"),
    ("pr.display_series(pr.HR, pr.Status(view(0, np.int8, N)))",
     "ValueError: status[302400000]: more status words than 7 days"),
    ("pr.display_series(pr.PR, pr.Intervals(view(200, np.float32, N)))",
     "ValueError: intervals: 1099511627776 intervals"),
    ("pr.display_series(pr.RR, pr.Marks(view(7, np.uint64, N)))",
     "ValueError: marks: 1099511627776 trigger marks"),
    ("pr.display_series(pr.HR, pr.Times(view(3, np.uint64, N), fs=250))",
     "ValueError: times: 1099511627776 trigger marks"),
    ("pr.Annotations(view(0, np.int64, N), 360.0).marks(pr.HR)",
     "ValueError: samples: 1099511627776 trigger marks"),
    ("pr.display_table({pr.HR: pr.Status(view(0, np.uint16, 1000)), "
     "pr.RR: pr.Intervals(view(100, np.uint16, N))})",
     "ValueError: intervals: 1099511627776 intervals"),
]


@pytest.mark.parametrize("call,message", HUGE_VIEWS,
                         ids=[str(i) for i in range(len(HUGE_VIEWS))])
def test_huge_views_are_refused_at_once_in_little_memory(call, message):
    if "display_table" in call:
        pytest.importorskip("pandas")
    got = measured(call.replace("N)", f"{HUGE})"))
    assert got["outcome"].startswith(message), got
    assert got["seconds"] < 1, got
    assert got["peak"] < 100 * MB, got
    assert got["grown"] < 100 * MB, got


# Views of lengths the calls take: the memory is of the order of the
# output (int32 rates, or the marks), never of a copy per check.
TAKEN_VIEWS = [
    "pr.rates_from_status(view(0x8000, np.uint16, 10**7), pr.HR)",
    "pr.rates_from_status(view(0.0, np.float64, 10**7), pr.HR)",
    "pr.rates_from_intervals(view(3.0, np.float64, 10**7), pr.RR)",
    "pr.rates_from_marks(view(5, np.int64, 10**7), pr.HR)",
    "pr.display_series(pr.PR, pr.Status(view(0, np.uint16, 10**7)))",
]


@pytest.mark.parametrize("call", TAKEN_VIEWS,
                         ids=[str(i) for i in range(len(TAKEN_VIEWS))])
def test_memory_is_a_small_multiple_of_the_output(call):
    got = measured(call)
    assert got["outcome"] == "returned", got
    assert got["output"] > 0, got
    assert got["peak"] < 3 * got["output"], got
