# SPDX-License-Identifier: MIT
"""The physiorate package, with the native libraries of a CMake build.

The build stages libphysiorate.so.1 and libphysiorate_python.so (and the
version header) in BUILD/python/physiorate/; BUILD is the environment
variable PHYSIORATE_BUILD (absolute, or relative to the project's root),
by default the project's ``build`` folder.  The version is the build's,
which is project()'s in CMakeLists.txt.  The wheel is for Linux x86-64:
the libraries are native, but no Python C API is used, so one wheel serves
every Python 3.
"""
import os
import re
import shutil
import sysconfig
from pathlib import Path

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py
from wheel.bdist_wheel import bdist_wheel

HERE = Path(__file__).resolve().parent
NATIVE = ("libphysiorate.so.1", "libphysiorate_python.so")


def stage() -> Path:
    given = Path(os.environ.get("PHYSIORATE_BUILD", "build"))
    build = given if given.is_absolute() else HERE.parent / given
    folder = build / "python" / "physiorate"
    missing = [name for name in NATIVE + ("physiorate_version.h",)
               if not (folder / name).is_file()]
    if missing:
        raise SystemExit(
            f"physiorate: no {', '.join(missing)} in {folder}: build the "
            "project first (cmake -S . -B build && cmake --build build), "
            "or name its build folder in PHYSIORATE_BUILD")
    return folder


def version(folder: Path) -> str:
    header = (folder / "physiorate_version.h").read_text()
    found = re.search(r'#define PHYSIORATE_VERSION_STRING "([^"]+)"', header)
    if not found:
        raise SystemExit(f"physiorate: no version in {folder}")
    return found.group(1)


class BuildWithNative(build_py):
    """Copies the build's native libraries into the package."""

    def run(self):
        super().run()
        target = Path(self.build_lib) / "physiorate"
        for name in NATIVE:
            shutil.copyfile(stage() / name, target / name)


class NativeDistribution(Distribution):
    """Native libraries inside: installed as platform files."""

    def has_ext_modules(self):
        return True


class PlatformWheel(bdist_wheel):
    """A wheel for this platform, for any Python 3 (no Python C API)."""

    def get_tag(self):
        platform = sysconfig.get_platform().replace("-", "_").replace(".", "_")
        return "py3", "none", platform


setup(
    name="physiorate",
    version=version(stage()),
    description="Heart, pulse and respiration rates per minute from trigger "
    "marks, through libphysiorate.so.1",
    license="MIT",
    python_requires=">=3.9",
    install_requires=["numpy"],
    extras_require={"pandas": ["pandas"], "dask": ["distributed"],
                    "plot": ["matplotlib"]},
    packages=["physiorate"],
    distclass=NativeDistribution,
    cmdclass={"build_py": BuildWithNative, "bdist_wheel": PlatformWheel},
    zip_safe=False,
)
