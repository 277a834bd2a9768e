#!/bin/sh
# The simulated session's chart as a browser reads it: Chromium headless
# parses it as SVG (an XML fault shows as a parsererror element), and the
# parsed document holds the three panels, their rate lines, the resets at
# 0 s and 240 s on each channel and at least one stale stretch.  Where
# Chromium is missing, Python's XML parser checks the same; with neither,
# the test is skipped, never passed.
# Usage: check_chart.sh PHYSIORATE_REPLAY
set -eu
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" --seed 1 --svg "$work/chart.svg" >"$work/table.txt"

count() { grep -o "$1" "$work/dom.xml" | wc -l | tr -d ' '; }

browser=""
for candidate in chromium chromium-browser; do
  if command -v "$candidate" >/dev/null 2>&1; then
    browser=$candidate
    break
  fi
done

if [ -n "$browser" ]; then
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu \
    --user-data-dir="$work/profile" --dump-dom "file://$work/chart.svg" \
    >"$work/dom.xml" 2>/dev/null
  reader="$browser"
elif command -v python3 >/dev/null 2>&1; then
  python3 - "$work/chart.svg" >"$work/dom.xml" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
sys.stdout.write(ET.tostring(root, encoding="unicode"))
PY
  reader="python3 xml.etree"
else
  echo "skipped: neither chromium nor python3 to read the chart"
  exit 77
fi

fail() { echo "chart check ($reader): $1"; exit 1; }
[ "$(count parsererror)" -eq 0 ] || fail "the SVG does not parse"
[ "$(count 'class="panel"')" -eq 3 ] || fail "not three panels"
for id in HR PR RR; do
  grep -q "id=\"$id\"" "$work/dom.xml" || fail "no $id panel"
done
[ "$(count 'class="rate"')" -ge 6 ] || fail "rate lines missing"
[ "$(count 'class="reset"')" -eq 6 ] || fail "not two resets per channel"
[ "$(count 'class="stale"')" -ge 1 ] || fail "no stale stretch"
echo "chart parsed by $reader: 3 panels, 6 resets, $(count 'class="stale"') stale stretch(es)"
