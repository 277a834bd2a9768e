#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the package as the README says, from a copy of python/ with the
# build's native libraries, into a temporary folder (pip --target, offline,
# Debian's setuptools), imports it from there alone and computes a rate;
# then builds the wheel and checks its name and contents.  Exit status 77
# (skipped) where the interpreter lacks pip, setuptools or wheel.
# Usage: check_install.sh PYTHON BUILD_DIR PACKAGE_SOURCE VERSION
set -eu
python=$1 build=$2 source=$3 version=$4
for module in pip setuptools wheel numpy; do
  if ! "$python" -c "import $module" 2>/dev/null; then
    echo "skipped: $python has no $module (Debian: python3-$module)"
    exit 77
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/src"
cp -R "$source/physiorate" "$source/setup.py" "$source/pyproject.toml" "$tmp/src/"
rm -rf "$tmp/src/physiorate/__pycache__"

export PHYSIORATE_BUILD="$build"
"$python" -m pip install --quiet --no-build-isolation --no-deps --no-index \
  --target "$tmp/site" "$tmp/src"
for lib in libphysiorate.so.1 libphysiorate_python.so; do
  [ -f "$tmp/site/physiorate/$lib" ] || { echo "not installed: $lib"; exit 1; }
done
cd "$tmp"
got=$(env -u PHYSIORATE_NATIVE_DIR PYTHONPATH="$tmp/site" "$python" -c '
import physiorate
print(physiorate.__version__, physiorate.rates_from_intervals([500] * 4, "hr").tolist(), physiorate.__file__)')
echo "installed: $got"
case $got in
  "$version [0, 0, 60, 60] $tmp/site/physiorate/__init__.py") ;;
  *) echo "expected version $version, rates [0, 0, 60, 60], from $tmp/site"; exit 1 ;;
esac

"$python" -m pip wheel --quiet --no-build-isolation --no-deps --no-index \
  --wheel-dir "$tmp/wheel" "$tmp/src"
wheel=$tmp/wheel/physiorate-$version-py3-none-linux_x86_64.whl
[ -f "$wheel" ] || { echo "no $wheel:"; ls "$tmp/wheel"; exit 1; }
listed=$("$python" -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$wheel" | grep '^physiorate/')
for file in libphysiorate.so.1 libphysiorate_python.so __init__.py batch.py; do
  echo "$listed" | grep -qx "physiorate/$file" || { echo "wheel lacks physiorate/$file"; exit 1; }
done
echo "wheel: $(basename "$wheel"), $(echo "$listed" | wc -l) files of the package"
