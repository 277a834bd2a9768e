#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the package as docs/python.md says: into a virtual environment made
# from Debian's interpreter with its site packages, offline, from a copy of
# python/ with the build's native libraries; imports it from there alone
# and computes a rate.  Then builds the wheel with scripts/python-wheel.sh
# and checks its name and contents.  Exit status 77 (skipped) where the
# interpreter lacks venv, pip, setuptools, wheel or NumPy.
# Usage: check_install.sh PYTHON BUILD_DIR PROJECT_SOURCE VERSION
set -eu
python=$1 build=$2 project=$3 version=$4
for module in venv pip setuptools wheel numpy; do
  if ! "$python" -c "import $module" 2>/dev/null; then
    echo "skipped: $python has no $module (scripts/setup.sh python installs it)"
    exit 77
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/src"
cp -R "$project/python/physiorate" "$project/python/setup.py" \
  "$project/python/pyproject.toml" "$tmp/src/"
rm -rf "$tmp/src/physiorate/__pycache__"

"$python" -m venv --system-site-packages "$tmp/env"
PHYSIORATE_BUILD="$build" "$tmp/env/bin/python" -m pip install --quiet \
  --no-build-isolation --no-index "$tmp/src"
cd "$tmp"
got=$(env -u PHYSIORATE_NATIVE_DIR -u PYTHONPATH "$tmp/env/bin/python" -c '
import physiorate
print(physiorate.__version__, physiorate.rates_from_intervals([500] * 4, "hr").tolist(), physiorate.__file__)')
echo "installed: $got"
case $got in
  "$version [0, 0, 60, 60] $tmp/env/lib/python3"*"/site-packages/physiorate/__init__.py") ;;
  *) echo "expected version $version, rates [0, 0, 60, 60], from $tmp/env"; exit 1 ;;
esac

"$project/scripts/python-wheel.sh" "$build" "$tmp/wheel" >/dev/null
wheel=$tmp/wheel/physiorate-$version-py3-none-linux_x86_64.whl
[ -f "$wheel" ] || { echo "no $wheel:"; ls "$tmp/wheel"; exit 1; }
listed=$("$python" -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$wheel")
for file in libphysiorate.so.1 libphysiorate_python.so __init__.py batch.py; do
  echo "$listed" | grep -qx "physiorate/$file" || { echo "wheel lacks physiorate/$file"; exit 1; }
done
echo "wheel: $(basename "$wheel"), $(echo "$listed" | grep -c '^physiorate/') files of the package"
