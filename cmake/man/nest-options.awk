# Restores in a help2man page the nesting that --help shows by indenting:
# the options that --help indents further than the others (the inputs of
# --channel) are set in between .RS and .RE under the option before them.
# help2man itself lists every option at one level.
# Usage: awk -v nested="--status --times" -f nest-options.awk PAGE
BEGIN {
  n = split(nested, names, " ")
  for (i = 1; i <= n; i++) {
    escaped = names[i]
    gsub(/-/, "\\-", escaped)
    inner["\\fB" escaped "\\fR"] = 1
  }
}
function is_inner(line,    key) {
  for (key in inner)
    if (index(line, key) == 1) return 1
  return 0
}
pending {
  pending = 0
  if (is_inner($0) && !inside) { print ".RS"; inside = 1 }
  else if (!is_inner($0) && inside) { print ".RE"; inside = 0 }
  print ".TP"
  print
  next
}
$0 == ".TP" { pending = 1; next }
/^\.(SH|SS|PP)/ && inside { print ".RE"; inside = 0 }
{ print }
