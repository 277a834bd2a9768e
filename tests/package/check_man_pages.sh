#!/bin/sh
# SPDX-License-Identifier: MIT
# The tools' manual pages as built: each has its EXAMPLES and SEE ALSO,
# names every option its --help lists, and sets the options that --help
# indents under another (the inputs of --channel) between .RS and .RE, as
# nested under it.  It reads the pages and the tools; it writes nothing.
# Usage: check_man_pages.sh MAN_DIR TOOL...
set -eu
dir=$1
shift
fail=0
say() { printf '%s\n' "$*" >&2; fail=1; }
for tool in "$@"; do
  name=$(basename "$tool")
  page=$(gzip -dc "$dir/$name.1.gz") || { say "$name: no page $dir/$name.1.gz"; continue; }
  for section in '.SH EXAMPLES' '.SH "SEE ALSO"'; do
    printf '%s\n' "$page" | grep -qx "$section" || say "$name: no $section"
  done
  help=$("$tool" --help)
  for option in $(printf '%s\n' "$help" | sed -n 's/^ *\(--[a-z-]*\).*/\1/p'); do
    escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    printf '%s\n' "$page" | grep -q "^\\\\fB$escaped\\\\fR" || say "$name: $option is not listed"
  done
  # Each option of the page with the depth of .RS it stands at.
  depths=$(printf '%s\n' "$page" | awk '
    /^\.RS/ { depth++ } /^\.RE/ { depth-- }
    /^\\fB\\-\\-/ { o = $1; gsub(/\\fB|\\fR|\\/, "", o); print o, depth + 0 }')
  for option in $(printf '%s\n' "$help" | sed -n 's/^  \(--[a-z-]*\).*/\1/p'); do
    printf '%s\n' "$depths" | grep -qx -- "$option 0" || say "$name: $option is nested, want it at the top"
  done
  for option in $(printf '%s\n' "$help" | sed -n 's/^    \(--[a-z-]*\).*/\1/p'); do
    printf '%s\n' "$depths" | grep -qx -- "$option 1" || say "$name: $option is not nested under the option before it"
  done
done
[ "$fail" -eq 0 ] && echo "manual pages: examples, see also, every option, nesting as --help shows it"
exit "$fail"
