# SPDX-License-Identifier: MIT
"""physiorate from Python: heart, pulse and respiration rates per minute
from trigger marks, computed by the very libphysiorate.so.1 that a
monitoring host loads, through its six exported functions.

    >>> import physiorate
    >>> beats = physiorate.read_wfdb("100.atr")          # doctest: +SKIP
    >>> hr = physiorate.display_series(physiorate.HR, beats)  # +SKIP

The library's state is one record per channel for the whole process.
Every call here that streams a channel starts with the channel's reset
and holds the channel's lock until its last sample; calls on different
channels may run in threads at once.  For many recordings at once, use
processes: physiorate.batch.
"""
from ._native import version as __version__
from .channels import (CHANNELS, HR, LONGEST_SECONDS, PR, RESET_BIT, RR,
                       TRIGGER_BIT, Channel)
from .display import (DEFAULT_STALE_AFTER, DISPLAY_DTYPE, Intervals, Marks,
                      Status, Times, display_series, display_table)
from .rates import (MergedMarksWarning, marks_from_times, rates_from_intervals,
                    rates_from_marks, rates_from_status, rates_from_times)
from .wfdb import Annotations, RecordError, read_wfdb

__all__ = [
    "CHANNELS", "HR", "LONGEST_SECONDS", "PR", "RESET_BIT", "RR",
    "TRIGGER_BIT", "Channel", "DEFAULT_STALE_AFTER", "DISPLAY_DTYPE",
    "Intervals", "Marks", "Status", "Times", "display_series",
    "display_table", "MergedMarksWarning", "marks_from_times",
    "rates_from_intervals", "rates_from_marks", "rates_from_status",
    "rates_from_times", "Annotations", "RecordError", "read_wfdb",
    "__version__",
]
