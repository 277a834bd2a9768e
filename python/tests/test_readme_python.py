# SPDX-License-Identifier: MIT
"""The README's example of the package, run as it stands there in a folder
that holds record 100: it prints what it says it prints and writes the
PNG."""
from __future__ import annotations

import re
import shutil
import subprocess
import sys

import pytest
from conftest import ROOT, physionet_dir


def readme_block() -> str:
    text = (ROOT / "README.md").read_text()
    section = text.split("\n## From Python\n", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```python\n(.*?)```", section, re.S)
    return next(b for b in blocks if "savefig" in b)


def test_the_readme_example_runs_and_plots(tmp_path):
    pytest.importorskip("matplotlib", reason="no matplotlib (Debian: "
                        "python3-matplotlib)")
    folder = physionet_dir()
    if folder is None:
        pytest.skip("no PhysioNet record 100: set PHYSIORATE_PHYSIONET_DIR")
    for name in ("100.atr", "100.hea"):
        shutil.copyfile(folder / name, tmp_path / name)
    script = tmp_path / "example.py"
    script.write_text(readme_block())
    done = subprocess.run([sys.executable, str(script)], cwd=tmp_path,
                          check=True, capture_output=True, text=True)
    said = re.search(r"It prints `([^`]*)`", (ROOT / "README.md").read_text())
    assert done.stdout.strip() == said.group(1)
    assert (tmp_path / "hr-100.png").read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
