# SPDX-License-Identifier: MIT
"""An archive over processes: map_records with a ProcessPoolExecutor and
with a dask.distributed LocalCluster of worker processes gives exactly the
serial results, on the PhysioNet records and on generated ones."""
from __future__ import annotations

import numpy as np
import pytest
from conftest import beat_samples, physionet_dir, write_record

from physiorate import batch


def same(results: list, expected: list) -> bool:
    def equal(a, b):
        if isinstance(a, np.ndarray):
            return a.dtype == b.dtype and np.array_equal(a, b)
        return a == b
    return all(r.keys() == e.keys() and all(equal(r[k], e[k]) for k in r)
               for r, e in zip(results, expected, strict=True))


@pytest.fixture(scope="module")
def generated(tmp_path_factory) -> list[str]:
    folder = tmp_path_factory.mktemp("records")
    return [str(write_record(folder, f"rec{seed}",
                             beat_samples(seed, fs, 1800), fs))
            for seed, fs in enumerate([360.0, 250.0, 500.0, 1000.0, 128.0,
                                       360.0])]


def archives(generated):
    physionet = physionet_dir()
    yield "generated", generated
    if physionet is not None:
        yield "physionet", [str(physionet / name)
                            for name in ("100.atr", "12726.wqrs",
                                         "12726.wabp")]


@pytest.fixture(scope="module")
def records(generated) -> dict:
    found = dict(archives(generated))
    if "physionet" not in found:
        print("PhysioNet records absent: the batch runs on generated ones "
              "alone")
    return found


@pytest.mark.filterwarnings("ignore::physiorate.MergedMarksWarning")
def test_process_pool_equals_serial(records):
    for name, paths in records.items():
        serial = [batch.heart_rate_summary(p) for p in paths]
        assert same(batch.map_records(batch.heart_rate_summary, paths,
                                      workers=3), serial), name


def test_physionet_records_are_there(records):
    if "physionet" not in records:
        pytest.skip("no PhysioNet records: set PHYSIORATE_PHYSIONET_DIR, or "
                    "put them in ../shared/data/physionet beside the project")
    assert len(records["physionet"]) == 3


@pytest.mark.filterwarnings("ignore::physiorate.MergedMarksWarning")
def test_dask_local_cluster_equals_serial(records):
    distributed = pytest.importorskip(
        "distributed", reason="no dask.distributed (scripts/setup.sh "
        "python installs it)")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2,
                                  processes=True, dashboard_address=None,
                                  silence_logs=40) as cluster, \
            distributed.Client(cluster) as client:
        for name, paths in records.items():
            serial = [batch.heart_rate_summary(p) for p in paths]
            assert same(batch.map_records(batch.heart_rate_summary,
                                          paths * 3, client=client),
                        serial * 3), name
