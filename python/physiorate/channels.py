# SPDX-License-Identifier: MIT
"""The library's three channels, their sample rates and the status bits,
as the native helper states them.

Each channel runs at the one sample rate its scale constants assume: a
stream at another rate gives wrong numbers.
"""
from __future__ import annotations

import enum

from . import _native

TRIGGER_BIT = _native.facts.trigger_bit
"""Bit 15 of a status word: a beat (HR, PR) or breath (RR) at this sample."""

RESET_BIT = _native.facts.reset_bit
"""Bit 13 of a status word: reset the channel at this sample (its trigger
bit is then ignored)."""

LONGEST_SECONDS = _native.facts.longest_seconds
"""The longest stream any input form gives (7 days), as physiorate-replay
has it."""

LONGEST_INTERVAL = _native.facts.longest_interval
"""The longest interval in samples handed to an estimator (65535)."""


class Channel(enum.IntEnum):
    """A channel of the library: ``HR``, ``PR`` or ``RR``."""

    HR = 0
    PR = 1
    RR = 2

    @property
    def samples_per_second(self) -> int:
        """The sample rate the channel's rates assume (500, 200, 100)."""
        return _SAMPLES_PER_SECOND[self]

    @property
    def longest_samples(self) -> int:
        """The samples of the longest stream (7 days) at this rate."""
        return LONGEST_SECONDS * self.samples_per_second


HR, PR, RR = Channel.HR, Channel.PR, Channel.RR
CHANNELS = (HR, PR, RR)
_SAMPLES_PER_SECOND = dict(zip(CHANNELS, _native.samples_per_second,
                               strict=True))


def channel_named(channel: Channel | str, name: str = "channel") -> Channel:
    """`channel` as a Channel: a Channel, or its name in either case."""
    if isinstance(channel, Channel):
        return channel
    if isinstance(channel, str):
        try:
            return Channel[channel.upper()]
        except KeyError:
            raise ValueError(
                f"{name}: unknown channel {channel[:40]!r}: give hr, pr or rr"
            ) from None
    raise TypeError(
        f"{name}: give physiorate.HR, PR or RR (or 'hr', 'pr', 'rr'), "
        f"not {type(channel).__name__}"
    )
