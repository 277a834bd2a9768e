#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Kills the tools at random moments with SIGKILL, SIGTERM and SIGINT while
# they write, and finds every output either as it was before the run or
# whole as an undisturbed run writes it, and no other file anywhere: no
# temporary left behind, torn or whole, but for the one window the outputs
# document: SIGKILL between the link of a whole new output to its
# temporary name and its rename over the file it replaces.
#
# replay: physiorate-replay writes --csv, --svg and --events from a long
# status-word input, over old files or where there were none; RUNS runs,
# each killed after a random part (a third and more) of an undisturbed
# run's time.  Where the folder's file system makes no unnamed files
# (O_TMPFILE), SIGKILL is left out: the named temporaries it leaves there
# are known.
# disclose: physiorate-disclose writes its report folder; two runs, one
# ended by SIGKILL and one by SIGTERM or SIGINT (by the seed), each at a
# random moment up to 5 ms after it has begun to write, beside an
# undisturbed run, all three at once; without unnamed files, SIGKILL is
# left out again.
#
# Usage: check_killed_runs.sh replay PHYSIORATE-REPLAY [RUNS [SEED]]
#        check_killed_runs.sh disclose PHYSIORATE-DISCLOSE [SEED]
. "$(dirname "$0")/../prelude.sh"
mode=$1
tool=$(realpath "$2")
work=$(cd "$work" && pwd -P)
signals=(KILL TERM INT)

# Whether the file system of folder $1 makes unnamed files (without
# Debian's Python to ask, taken to make them).
unnamed_here() {
  [ -x /usr/bin/python3 ] || return 0
  /usr/bin/python3 -c 'import os, sys
os.close(os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY, 0o600))' "$1" 2>/dev/null
}

# Runs the tool in the background with the signals at their defaults (a
# shell's background job would ignore SIGINT); its pid is in $!.
start() { env --default-signal=INT,TERM "$@" >/dev/null 2>&1 & }
seconds() { awk -v ns="$1" 'BEGIN { printf "%.6f", ns / 1e9 }'; }

# Each name in folder $1 is one of the outputs after the signal $2, and
# nothing else is; but SIGKILL inside the final link-and-rename of an
# output that replaces a file may leave that output, whole and new, under
# its temporary name .NAME.XXXXXX (a folder: only whole files of it),
# which is counted and allowed, as the tools' outputs document it.
caught=0
only_names() {
  local folder=$1 signal=$2 path name
  shift 2
  for path in "$folder"/* "$folder"/.[!.]* "$folder"/..?*; do
    [ -e "$path" ] || [ -L "$path" ] || continue
    name=${path##*/}
    case " $* " in
      *" $name "*) continue ;;
    esac
    if [ "$signal" = KILL ] && whole_temporary "$path" "$@"; then
      caught=$((caught + 1))
      echo "$folder: $name, whole and new, left by SIGKILL within the final link and rename"
      continue
    fi
    say "$folder: a stray file $name"
  done
}

# Path $1 is .OUTPUT.XXXXXX for one of the outputs after it, holding what
# an undisturbed run wrote there (for a folder: only files of it, whole).
whole_temporary() {
  local path=$1 name=${1##*/} output file
  shift
  for output; do
    case $name in
      ".$output".??????) ;;
      *) continue ;;
    esac
    if [ -d "$path" ]; then
      for file in "$path"/*; do
        [ -e "$file" ] || continue
        cmp -s "$file" "$work/new/$output/${file##*/}" || return 1
      done
      return 0
    fi
    cmp -s "$path" "$work/new/$output"
    return
  done
  return 1
}

# File $1 is the old contents $2 (or absent if $2 is "-") or whole as $3.
old=0
new=0
old_or_whole() {
  if [ ! -e "$1" ]; then
    [ "$2" = - ] && old=$((old + 1)) && return 0
    say "$1: gone, though it was there before the run"; return
  fi
  if [ "$2" != - ] && cmp -s "$1" "$2"; then old=$((old + 1)); return 0; fi
  cmp -s "$1" "$3" && new=$((new + 1)) && return 0
  say "$1: neither the old file nor the whole new one ($(wc -c <"$1") bytes)"
}

replay_runs() {
  local runs=${1:-24} seed=${2:-$$}
  RANDOM=$seed
  echo "seed $seed"
  if ! unnamed_here "$work"; then
    signals=(TERM INT)
    echo "no unnamed files in $work: SIGKILL left out"
  fi
  awk 'BEGIN { for (i = 0; i < 4000000; ++i) print (i % 100 == 99) ? "0x8000" : "0" }' \
    >"$work/hr.txt"
  mkdir "$work/new" "$work/run"
  printf 'old\n' >"$work/old"
  local outputs=(out.csv out.svg ev.csv)
  local command=(--channel hr --status ../hr.txt --csv out.csv --svg out.svg
    --events ev.csv)
  local start end
  start=$(date +%s%N)
  (cd "$work/new" && "$tool" "${command[@]}" >/dev/null)
  end=$(date +%s%N)
  local whole_ns=$(((end - start) * 11 / 10))
  local run signal delay before name killed=0
  for ((run = 0; run < runs; ++run)); do
    signal=${signals[run % ${#signals[@]}]}
    rm -f "$work/run"/* "$work/run"/.[!.]* 2>/dev/null || true
    before=-
    if [ $((RANDOM % 3)) -ne 0 ]; then
      before=$work/old
      for name in "${outputs[@]}"; do cp "$work/old" "$work/run/$name"; done
    fi
    # Mostly late in the run, where it writes.
    delay=$((RANDOM * 32768 + RANDOM))
    delay=$((whole_ns / 3 + delay % (whole_ns * 2 / 3)))
    cd "$work/run"
    start "$tool" "${command[@]}"
    local pid=$! status=0
    cd "$work"
    sleep "$(seconds "$delay")"
    kill -s "$signal" "$pid" 2>/dev/null || true
    { wait "$pid"; } 2>/dev/null || status=$?
    [ "$status" -gt 128 ] && killed=$((killed + 1))
    only_names "$work/run" "$signal" "${outputs[@]}"
    for name in "${outputs[@]}"; do
      old_or_whole "$work/run/$name" "$before" "$work/new/$name"
    done
  done
  echo "$runs runs, $killed ended by the signal (${signals[*]} in turn)"
  echo "outputs: $old as they were, $new whole and new; $caught whole under a temporary name"
}

# Whether process $1 has an output open in folder $2: an unnamed file or a
# named temporary there.  One ls a look, to look often.
writing() {
  local open
  # shellcheck disable=SC2012
  open=$(ls -l "/proc/$1/fd" 2>/dev/null)
  case $open in
    *" $2"/.* | *" $2"/\#*) return 0 ;;
  esac
  return 1
}

disclose_runs() {
  local seed=${1:-$$}
  RANDOM=$seed
  echo "seed $seed"
  mkdir "$work/new"
  "$tool" "$work/new/report" >/dev/null &
  local pids=($!)
  local use=(KILL "${signals[1 + RANDOM % 2]}")
  if ! unnamed_here "$work"; then
    use=("${use[1]}")
    echo "no unnamed files in $work: SIGKILL left out"
  fi
  local signal
  for signal in "${use[@]}"; do
    mkdir "$work/$signal"
    (
      start "$tool" "$work/$signal/report"
      pid=$! status=0
      while kill -0 "$pid" 2>/dev/null && ! writing "$pid" "$work/$signal"; do
        sleep 0.005
      done
      sleep "$(printf '0.%03d' $((RANDOM % 5)))"
      kill -s "$signal" "$pid" 2>/dev/null || true
      { wait "$pid"; } 2>/dev/null || status=$?
      if [ "$status" -gt 128 ]; then echo "$signal: ended by the signal"
      else echo "$signal: ended before the signal ($status)"; fi
    ) &
    pids+=($!)
  done
  wait "${pids[@]}"
  for signal in "${use[@]}"; do
    local folder=$work/$signal
    only_names "$folder" "$signal" report
    if [ -e "$folder/report" ]; then
      diff -r "$folder/report" "$work/new/report" >/dev/null || {
        say "$folder/report: not the whole report"
      }
    fi
  done
}

case $mode in
  replay) replay_runs "${3:-}" "${4:-}" ;;
  disclose) disclose_runs "${3:-}" ;;
  *) printf 'usage: check_killed_runs.sh replay|disclose TOOL ...\n' >&2; exit 2 ;;
esac
exit "$fail"
