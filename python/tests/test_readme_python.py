# SPDX-License-Identifier: MIT
"""The examples of docs/python.md, run as they stand there in a folder
that holds the PhysioNet records they read: each prints what the guide
says it prints, and the plot is written."""
from __future__ import annotations

import re
import shutil
import subprocess
import sys

import pytest
from conftest import ROOT, physionet_dir

GUIDE = ROOT / "docs" / "python.md"


def guide_block(word: str) -> str:
    blocks = re.findall(r"```python\n(.*?)```", GUIDE.read_text(), re.S)
    return next(b for b in blocks if word in b)


def said_after(block: str) -> str:
    """What the guide says the block prints: the text in backticks after
    the next 'It prints', or the text block after 'It prints:'."""
    rest = GUIDE.read_text().split(block, 1)[1]
    said = re.search(r"It prints(?:\s+`([^`]*)`|:\n(?:\n|<!--[^\n]*-->\n)*"
                     r"```text\n(.*?)```)", rest, re.S)
    return (said.group(1) or said.group(2)).strip()


def run_in_records(tmp_path, block: str, names) -> str:
    folder = physionet_dir()
    if folder is None:
        pytest.skip("no PhysioNet records: set PHYSIORATE_PHYSIONET_DIR")
    for name in names:
        shutil.copyfile(folder / name, tmp_path / name)
    script = tmp_path / "example.py"
    script.write_text(block)
    done = subprocess.run([sys.executable, str(script)], cwd=tmp_path,
                          check=True, capture_output=True, text=True)
    return done.stdout


def test_the_plot_example_runs_and_plots(tmp_path):
    pytest.importorskip("matplotlib", reason="no matplotlib (scripts/setup.sh "
                        "python installs it)")
    block = guide_block("savefig")
    out = run_in_records(tmp_path, block, ("100.atr", "100.hea"))
    assert out.strip() == said_after(block)
    assert (tmp_path / "hr-100.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"


def test_the_dask_example_prints_its_summaries(tmp_path):
    pytest.importorskip("distributed", reason="no dask.distributed (scripts/setup.sh "
                        "python installs it)")
    block = guide_block("LocalCluster")
    out = run_in_records(tmp_path, block, ("100.atr", "100.hea",
                                           "12726.wqrs", "12726.hea"))
    assert out.strip() == said_after(block)
