#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The replay chart as a browser reads it.  Chromium headless parses each
# chart as SVG (an XML fault shows as a parsererror element) and lays it
# out; a script added to a copy of the chart then measures it: no two
# texts overlap, every text lies inside the figure, and each panel has 2 to
# 10 time labels.  Charts: the simulated session's (three panels, rate
# lines, the resets at 0 s and 240 s on each channel, a stale stretch), and
# long synthetic sessions of 1 h, 24 h and 7 days written by long_charts
# (three panels, each with its rate line, a file of bounded size).
#
# Without Chromium, Python's XML parser checks that the charts parse and
# hold their panels, and the test is then reported skipped (exit 77), since
# the layout went unchecked; with neither, it is skipped, never passed.
# Usage: check_chart.sh PHYSIORATE_REPLAY LONG_CHARTS
. "$(dirname "$0")/../prelude.sh"
tool=$1
long_charts=$2
"$tool" --seed 1 --svg "$work/sim.svg" >"$work/table.txt"
"$long_charts" "$work"

max_bytes=400000 # a week's chart is reduced to the pixels

browser=""
for candidate in chromium chromium-browser; do
  if command -v "$candidate" >/dev/null 2>&1; then
    browser=$candidate
    break
  fi
done

# The measuring script, added before </svg> in a copy of the chart.  It
# writes its findings into the root element's data-layout attribute.
cat >"$work/measure.js" <<'JS'
(function () {
  const root = document.documentElement;
  const width = root.viewBox.baseVal.width, height = root.viewBox.baseVal.height;
  const frame = root.getBoundingClientRect();
  const problems = [];
  const texts = Array.from(document.querySelectorAll('text'))
    .filter(t => t.textContent.length > 0)
    .map(t => ({ text: t.textContent, box: t.getBoundingClientRect() }));
  const scale = frame.width / width;
  for (const t of texts) {
    const b = t.box;
    if (b.width === 0) problems.push('no width: ' + t.text);
    if (b.left < frame.left - 1 || b.right > frame.left + width * scale + 1 ||
        b.top < frame.top - 1 || b.bottom > frame.top + height * scale + 1) {
      problems.push('outside the figure: ' + t.text);
    }
  }
  for (let i = 0; i < texts.length; ++i) {
    for (let j = i + 1; j < texts.length; ++j) {
      const a = texts[i].box, b = texts[j].box;
      const apart = a.right <= b.left + 0.5 || b.right <= a.left + 0.5 ||
                    a.bottom <= b.top + 0.5 || b.bottom <= a.top + 0.5;
      if (!apart) problems.push('"' + texts[i].text + '" overlaps "' + texts[j].text + '"');
    }
  }
  for (const panel of document.querySelectorAll('g.panel')) {
    const n = panel.querySelectorAll('text.x-label').length;
    if (n < 2 || n > 10) problems.push(n + ' time labels in panel ' + panel.id);
  }
  root.setAttribute('data-layout', problems.length ? problems.slice(0, 5).join('; ') : 'ok');
  root.setAttribute('data-texts', String(texts.length));
})();
JS

# read NAME: the chart's DOM (measured, with Chromium) in NAME.dom.
read_chart() {
  if [ -n "$browser" ]; then
    {
      sed '$d' "$work/$1.svg"
      printf '<script><![CDATA[\n'
      cat "$work/measure.js"
      printf ']]></script>\n</svg>\n'
    } >"$work/$1.measured.svg"
    timeout 120 "$browser" --headless --no-sandbox --disable-gpu \
      --user-data-dir="$work/profile" --dump-dom \
      "file://$work/$1.measured.svg" >"$work/$1.dom" 2>/dev/null
  else
    python3 - "$work/$1.svg" >"$work/$1.dom" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
sys.stdout.write(ET.tostring(root, encoding="unicode"))
PY
  fi
}

if [ -n "$browser" ]; then
  reader="$browser"
elif command -v python3 >/dev/null 2>&1; then
  reader="python3 xml.etree"
else
  echo "skipped: neither chromium nor python3 to read the chart (scripts/setup.sh chart default installs them)"
  exit 77
fi

count() { { grep -o "$2" "$work/$1.dom" || true; } | wc -l | tr -d ' '; }
wrong() { die "chart check ($reader), $1"; }

check_common() {
  [ "$(count "$1" parsererror)" -eq 0 ] || wrong "$1: the SVG does not parse"
  [ "$(count "$1" 'class="panel"')" -eq 3 ] || wrong "$1: not three panels"
  for id in HR PR RR; do
    grep -q "id=\"$id\"" "$work/$1.dom" || wrong "$1: no $id panel"
  done
  grep -q 'g class="legend"' "$work/$1.dom" || wrong "$1: no legend"
  if [ -n "$browser" ]; then
    layout=$(sed -n 's/.*data-layout="\([^"]*\)".*/\1/;T;p;q' "$work/$1.dom")
    [ "$layout" = "ok" ] || wrong "$1: layout: ${layout:-not measured}"
  fi
}

read_chart sim
check_common sim
[ "$(count sim 'class="rate"')" -eq 3 ] || wrong "sim: rate lines missing"
resets=$({ grep -o 'path class="reset" d="[^"]*"' "$work/sim.dom" || true; } |
  { grep -o 'M' || true; } | wc -l | tr -d ' ')
[ "$resets" -eq 6 ] || wrong "sim: $resets resets, not two per channel"
[ "$(count sim 'class="stale"')" -ge 1 ] || wrong "sim: no stale stretch"

for name in 1h 24h 7d; do
  read_chart "$name"
  check_common "$name"
  [ "$(count "$name" 'class="rate"')" -eq 3 ] || wrong "$name: rate lines missing"
  bytes=$(wc -c <"$work/$name.svg" | tr -d ' ')
  [ "$bytes" -le "$max_bytes" ] || wrong "$name: $bytes bytes"
done

echo "charts parsed by $reader: the simulated session (3 panels, 6 resets," \
  "$(count sim 'class="stale"') stale stretch(es)) and 1 h, 24 h, 7 days"
if [ -z "$browser" ]; then
  echo "skipped: the layout was not measured without chromium (scripts/setup.sh chart installs it)"
  exit 77
fi
echo "layout measured: no overlapping text, 2 to 10 time labels per panel"
