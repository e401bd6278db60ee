#!/usr/bin/env bash
# Start-up benchmark: the program against the smallest Qt Widgets main window
# (gaussbench-startup-reference: a menu bar and a status bar), each started
# as a fresh process under a virtual X server in a D-Bus session,
# interleaved pair by pair (the order alternates), so that a change in the
# machine's load hits both alike.
#
#   bench/startup.sh [BUILD_DIR [PAIRS [RESULT_RUNS]]]   (default build-release 12 5)
#
# Measured from outside: the wall time from the launch to the line the
# program prints once its main window has been painted (both print it with
# GAUSSBENCH_TRACE_STARTUP=1); the program's own processor time at that
# moment; the shared libraries mapped into it then; the dynamic loader's
# statistics (LD_DEBUG=statistics) and ldd's count; and the main thread's
# own processor time and the time it was ready to run but waited for a
# processor (the kernel's schedstat: other threads of the program, the X
# server and the session bus all want the two processors at the start).
# Then the program's
# phase timings (medians of its trace), and launch -> first result
# (gaussbench-first-result: start, core window on "Al value", AL computed).
# Reported as medians.  Other work on the machine spoils the numbers: the
# load average is shown before and after; run again when it was high.
#
# Needs: Xvfb (xvfb), dbus-launch (dbus-x11); build with GB_BUILD_BENCH=ON.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-release}
pairs=${2:-12}
resultRuns=${3:-5}
bin=$build/bin

for tool in Xvfb dbus-launch; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (apt-get install xvfb dbus-x11)" >&2; exit 2; }
done
for f in gaussbench gaussbench-startup-reference gaussbench-first-result gbx.db; do
  [ -e "$bin/$f" ] || { echo "startup.sh: $bin/$f is missing (build with -DGB_BUILD_BENCH=ON)" >&2; exit 2; }
done

# The programs run from a scratch copy of what they need, so that nothing
# they write (application.ini) lands in the build.
scratch=$(mktemp -d)
xpid=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  [ -n "${DBUS_SESSION_BUS_PID:-}" ] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$scratch/bin"
cp "$bin"/gaussbench "$bin"/gaussbench-startup-reference "$bin"/gaussbench-first-result "$bin"/gbx.db "$scratch/bin/"
# The program's own libraries (the base library and the windows module) sit beside it.
for lib in "$bin"/*.so; do
  [ -e "$lib" ] && cp "$lib" "$scratch/bin/"
done

# A virtual X server on a free display, and a session bus.
mkfifo "$scratch/displayfd"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$scratch/displayfd" >/dev/null 2>&1 &
xpid=$!
read -r -t 10 display <"$scratch/displayfd" || { echo "startup.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display
eval "$(dbus-launch --sh-syntax)"
export QT_QPA_PLATFORM=xcb
unset QT_ACCESSIBILITY

now_us() { echo "${EPOCHREALTIME/./}"; }

median() {  # median of the numbers on standard input
  sort -g | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
                 else printf "%.4g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

# The reader of the trace: awk, taking each line as it comes (mawk, Debian's
# awk, waits for a full buffer unless it runs interactive).
LINE_READER=(awk)
awk -W version 2>&1 | grep -q mawk && LINE_READER=(awk -W interactive)

# run_one EXE LOG: starts EXE (with the settings of RUN_ENV added to its
# environment), waits for its first-paint line, prints
# "<wall ms> <cpu ms> <shared libraries mapped> <launch-to-main ms>
# <main thread on a processor ms> <main thread ready, waiting ms>" and ends
# it (the main thread's times count from the launch).  Launch to main is the
# wall time less the trace's own time from main to the paint.  LOG gets
# EXE's standard error; a run without a first paint returns 1.
run_one() {
  local exe=$1 log=$2 fifo=$scratch/fifo line t0 t1 cpu libs pid sincemain ran=0 waited=0
  rm -f "$fifo" && mkfifo "$fifo"
  t0=$(now_us)
  env "${RUN_ENV[@]}" GAUSSBENCH_TRACE_STARTUP=1 "$exe" 2>"$fifo" &
  pid=$!
  # One reader copies the trace to LOG and ends at the first-paint line. Not
  # bash's own read: that takes a system call per byte and works at every
  # line, competing with the program for the two processors, and the program
  # traces three times as many steps as the yardstick before its first paint.
  t1=
  local reader=0 ended=
  timeout 30 "${LINE_READER[@]}" -v out="$log" '{print >>out; fflush(out)} /first paint/ {found = 1; exit}
                                             END {exit !found}' <"$fifo" || reader=$?
  if ((reader == 0)); then
    t1=$(now_us)
    line=$(grep "first paint" "$log" | tail -n 1)
    cpu=$(sed -E 's/.*cpu ([0-9.]+) ms.*/\1/' <<<"$line")
    sincemain=$(sed -E 's/.* at ([0-9.]+) ms .*/\1/' <<<"$line")
  fi
  libs=$(grep -oE '/[^ ]+\.so[^ /]*$' "/proc/$pid/maps" 2>/dev/null | sort -u | wc -l || echo 0)
  read -r ran waited _ <"/proc/$pid/task/$pid/schedstat" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || ended=$?
  if [ -z "$t1" ]; then
    echo "startup.sh: $exe printed no first paint (reader status $reader, 124: timed out; program status ${ended:-0})" >&2
    cat "$log" >&2 2>/dev/null || echo "startup.sh: it printed nothing" >&2
    return 1
  fi
  awk -v a="$t0" -v b="$t1" -v c="$cpu" -v l="$libs" -v m="$sincemain" -v r="$ran" -v w="$waited" \
    'BEGIN {printf "%.1f %.1f %d %.1f %.1f %.1f\n", (b - a) / 1000, c, l, (b - a) / 1000 - m, r / 1e6, w / 1e6}'
}

# A run that fails is tried once more (a run once in a few hundred printed
# nothing at all), then the benchmark stops.
measure() {  # measure EXE LOG
  run_one "$@" || { echo "startup.sh: once more" >&2; : >"$2"; run_one "$@"; } || exit 1
}

RUN_ENV=()
prog=$scratch/bin/gaussbench
ref=$scratch/bin/gaussbench-startup-reference
echo "load before: $(uptime | sed 's/.*load average: //')"

# One run of each, not counted: the file cache is then warm for both.
measure "$ref" "$scratch/warm.log" >/dev/null
measure "$prog" "$scratch/warm.log" >/dev/null

: >"$scratch/pairs"
for ((i = 1; i <= pairs; i++)); do
  # A pause after each run: the X server and the kernel are still clearing
  # up after the one before, which would slow whichever runs second.
  if ((i % 2)); then
    r=$(measure "$ref" "$scratch/ref.$i.log"); sleep 0.2; p=$(measure "$prog" "$scratch/prog.$i.log")
  else
    p=$(measure "$prog" "$scratch/prog.$i.log"); sleep 0.2; r=$(measure "$ref" "$scratch/ref.$i.log")
  fi
  echo "$p $r" >>"$scratch/pairs"
  sleep 0.2
done

echo
echo "pair  program: wall ms  cpu ms  libs  to main  main run/wait | reference: wall ms  cpu ms  libs  to main  main run/wait | ratio"
awk '{printf "%4d  %15.1f %7.1f %5d %8.1f %6.1f/%-6.1f | %17.1f %7.1f %5d %8.1f %6.1f/%-6.1f | %.2f\n",
      NR, $1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $1 / $7}' "$scratch/pairs"
echo
column() { awk -v c="$1" '{print $c}' "$scratch/pairs" | median; }
pw=$(column 1); pc=$(column 2); pl=$(column 3); pm=$(column 4); pr=$(column 5); pq=$(column 6)
rw=$(column 7); rc=$(column 8); rl=$(column 9); rm=$(column 10); rr=$(column 11); rq=$(column 12)
ratio=$(awk '{print $1 / $7}' "$scratch/pairs" | median)
echo "median           program   reference"
echo "wall to paint    ${pw} ms   ${rw} ms"
echo "cpu at paint     ${pc} ms   ${rc} ms"
echo "launch to main   ${pm} ms   ${rm} ms"
echo "main thread ran  ${pr} ms   ${rr} ms"
echo "main thread wait ${pq} ms   ${rq} ms   (ready to run, no processor free)"
echo "libraries mapped ${pl}        ${rl}"
echo "ldd              $(ldd "$prog" | wc -l)        $(ldd "$ref" | wc -l)"
echo "ratio program / reference: median of pairs ${ratio}, of medians $(awk -v a="$pw" -v b="$rw" 'BEGIN {printf "%.3f", a / b}')"

# The phases of the program (and of the yardstick, which traces its own
# few): the median of each phase's own wall time and processor time over
# the runs (the processor time of "main" is all that ran before main: the
# dynamic loader and the static initialisers), and when the phase ended.
phases() {  # phases LOG...
  awk '
    /^gaussbench-startup: / {
      line = $0; sub(/^gaussbench-startup: /, "", line)
      phase = line; sub(/ at [0-9.]+ ms .*/, "", phase)
      match(line, / at [0-9.]+ ms/); at = substr(line, RSTART + 4, RLENGTH - 7)
      match(line, /\(\+[0-9.]+ ms\)/); own = substr(line, RSTART + 2, RLENGTH - 6)
      match(line, /cpu [0-9.]+ ms/); cpu = substr(line, RSTART + 4, RLENGTH - 7)
      if (FNR == 1) last = 0
      printf "%s|%s|%s|%s\n", phase, own, cpu - last, at
      last = cpu
    }' "$@" >"$scratch/phase.rows"
  awk -F'|' '!($1 in seen) {seen[$1] = 1; print $1}' "$scratch/phase.rows" | while IFS= read -r phase; do
    own=$(awk -F'|' -v p="$phase" '$1 == p {print $2}' "$scratch/phase.rows" | median)
    cpu=$(awk -F'|' -v p="$phase" '$1 == p {print $3}' "$scratch/phase.rows" | median)
    at=$(awk -F'|' -v p="$phase" '$1 == p {print $4}' "$scratch/phase.rows" | median)
    printf "  %-32s %8s %8s %9s\n" "$phase" "$own" "$cpu" "$at"
  done
}
echo
echo "program phases, medians over $pairs runs:  wall ms  cpu ms  ends at ms"
phases "$scratch"/prog.*.log
echo "reference phases:"
phases "$scratch"/ref.*.log

# The dynamic loader's own work before main.
echo
for exe in "$prog" "$ref"; do
  echo "LD_DEBUG=statistics $(basename "$exe"):"
  RUN_ENV=(LD_DEBUG=statistics)
  measure "$exe" "$scratch/ld.log" >/dev/null
  RUN_ENV=()
  grep -E 'total startup time|time needed for relocation|number of relocations:|objects loaded' "$scratch/ld.log" |
    sed -E 's/^ *[0-9]+: *//; s/^/  /' | sort -u
  rm -f "$scratch/ld.log"
done

# Launch to first result.
echo
echo "launch -> first result (gaussbench-first-result, median over $resultRuns runs, ms from launch):"
for ((i = 1; i <= resultRuns; i++)); do
  GB_LAUNCH_NS="$(now_us)000" "$scratch/bin/gaussbench-first-result" 2>"$scratch/result.$i.log" || {
    echo "startup.sh: the first-result run failed:" >&2; cat "$scratch/result.$i.log" >&2; exit 1; }
  sleep 0.2
done
for step in "main" "main window painted" "core window made" "core window painted" "AL computed" "AL shown"; do
  at=$(grep -h "^first-result: $step at" "$scratch"/result.*.log | sed -E 's/.* at ([0-9.]+) ms.*/\1/' | median)
  printf "  %-22s %7s ms\n" "$step" "$at"
done
grep -h "^first-result: AL computed" "$scratch/result.1.log" | sed -E 's/.* ms /  result: /'
echo
echo "load after: $(uptime | sed 's/.*load average: //')"
