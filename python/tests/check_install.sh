#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the package as docs/python.md says: into a virtual environment made
# from Debian's interpreter with its site packages, offline, from a copy of
# python/ with the build's native libraries; imports it from there alone
# and computes a rate.  Then builds the wheel with scripts/python-wheel.sh
# and checks its name and contents.  Exit status 77 (skipped) where the
# interpreter lacks venv, pip, setuptools, wheel or NumPy.
# Usage: check_install.sh PYTHON BUILD_DIR PROJECT_SOURCE VERSION
. "$(dirname "$0")/../../tests/prelude.sh"
python=$1 build=$2 project=$3 version=$4
for module in venv pip setuptools wheel numpy; do
  if ! "$python" -c "import $module" 2>/dev/null; then
    echo "skipped: $python has no $module (scripts/setup.sh python installs it)"
    exit 77
  fi
done
mkdir "$work/src"
cp -R "$project/python/physiorate" "$project/python/setup.py" \
  "$project/python/pyproject.toml" "$work/src/"
rm -rf "$work/src/physiorate/__pycache__"

"$python" -m venv --system-site-packages "$work/env"
PHYSIORATE_BUILD="$build" "$work/env/bin/python" -m pip install --quiet \
  --no-build-isolation --no-index "$work/src"
cd "$work"
got=$(env -u PHYSIORATE_NATIVE_DIR -u PYTHONPATH "$work/env/bin/python" -c '
import physiorate
print(physiorate.__version__, physiorate.rates_from_intervals([500] * 4, "hr").tolist(), physiorate.__file__)')
echo "installed: $got"
case $got in
  "$version [0, 0, 60, 60] $work/env/lib/python3"*"/site-packages/physiorate/__init__.py") ;;
  *) echo "expected version $version, rates [0, 0, 60, 60], from $work/env"; exit 1 ;;
esac

"$project/scripts/python-wheel.sh" "$build" "$work/wheel" >/dev/null
wheel=$work/wheel/physiorate-$version-py3-none-linux_x86_64.whl
[ -f "$wheel" ] || { echo "no $wheel:"; ls "$work/wheel"; exit 1; }
listed=$("$python" -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$wheel")
for file in libphysiorate.so.1 libphysiorate_python.so __init__.py batch.py; do
  grep -qx "physiorate/$file" <<<"$listed" || { echo "wheel lacks physiorate/$file"; exit 1; }
done
echo "wheel: $(basename "$wheel"), $(echo "$listed" | grep -c '^physiorate/') files of the package"
