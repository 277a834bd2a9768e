# SPDX-License-Identifier: MIT
"""docs/python.md's table of what the package offers gives each function
with the signature the code has, and lists every public function."""
from __future__ import annotations

import inspect
import re

import physiorate
from physiorate import batch
from conftest import ROOT

GUIDE = ROOT / "docs" / "python.md"


def written(function, prefix: str = "") -> str:
    """NAME(a, b, *, c=None) as the guide writes it: no annotations."""
    parts, starred = [], False
    for p in inspect.signature(function).parameters.values():
        if p.kind is p.KEYWORD_ONLY and not starred:
            parts.append("*")
            starred = True
        parts.append(p.name if p.default is p.empty
                     else f"{p.name}={p.default!r}")
    return f"{prefix}{function.__name__}({', '.join(parts)})"


def public_functions():
    for name in physiorate.__all__:
        value = getattr(physiorate, name)
        if inspect.isfunction(value):
            yield value, ""
    for name in ("map_records", "heart_rate_summary"):
        yield getattr(batch, name), "batch."


def table_entries() -> set[str]:
    text = GUIDE.read_text()
    table = text.split("| Name | What |", 1)[1].split("\n\n", 1)[0]
    return set(re.findall(r"`([A-Za-z_.]+\([^`]*\))`", table))


def test_every_function_is_in_the_table_as_the_code_declares_it():
    entries = table_entries()
    missing = [written(f, prefix) for f, prefix in public_functions()
               if written(f, prefix) not in entries]
    assert not missing, f"not in {GUIDE.name}'s table as declared: {missing}"


def test_the_table_names_no_function_the_code_lacks():
    declared = {written(f, prefix) for f, prefix in public_functions()}
    assert table_entries() <= declared, table_entries() - declared
