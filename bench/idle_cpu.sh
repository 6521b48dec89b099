#!/usr/bin/env bash
# Idle cost of the program against a bare Qt window (build/bin/idle_bench: an
# empty QWidget shown, no timers), both running at the same time on one
# virtual X display, so that both see the same machine load.
#
# The program runs on a throw-away data folder and configuration home, joined
# to the transceiver simulator on a pseudo-terminal; after a settling spell
# (start-up, connection, the first polls) both processes' CPU time, all their
# threads summed (the window's thread, the serial and D-Bus threads, the
# software renderer's), is read from /proc/<pid>/task/*/schedstat over SAMPLES
# spells of SECONDS each, side by side,
# and their resident memory (VmRSS, of it anonymous and file-backed) at the end.
# Prints every spell, then min/median/max of each, against the goals
# (program idle CPU <= 0.3 % of a core, resident memory <= 80 MiB with the
# forms view not opened).
#
# What it does not cover: the forms view opened (the web engine loaded), a
# busy link (messages, EGCs, uploads), a real serial adapter (a pseudo-terminal
# stands in; its driver differs), a real X server, compositor or Wayland
# session (Xvfb draws nothing on screen), the X server's own CPU spent on the
# program's behalf, and the start-up boxes answered (they stay open, as an
# operator away from the PC leaves them).
#   bench/idle_cpu.sh [samples=5] [seconds=10]
# KESTROVA_BIN names another program build to measure (default build/bin/kestrova).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
BIN="$ROOT/build/bin"
SAMPLES="${1:-5}"
SPELL="${2:-10}"
PROGRAM="${KESTROVA_BIN:-$BIN/kestrova}"
SETTLE=15

throwaway_program_copy "$PROGRAM"

start_simulator

cat >"$WORK/run.sh" <<'INNER'
#!/usr/bin/env bash
# On one display, both at once: prints "cpu <program ns> <bare ns>" per spell,
# then "mem <pid kind> <VmRSS kB> <RssAnon kB> <RssFile kB>" for each.
set -u
cpu() { cat /proc/$1/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
mem() { awk '/^VmRSS:/{r=$2} /^RssAnon:/{a=$2} /^RssFile:/{f=$2} END{print r, a, f}' "/proc/$1/status"; }
"$WORK/kestrova" >/dev/null 2>&1 &
P=$!
"$BIN/idle_bench" >/dev/null 2>&1 &
B=$!
sleep "$SETTLE"
for _ in $(seq "$SAMPLES"); do
  p0=$(cpu $P); b0=$(cpu $B)
  sleep "$SPELL"
  p1=$(cpu $P); b1=$(cpu $B)
  echo "cpu $((p1 - p0)) $((b1 - b0))"
done
echo "mem program $(mem $P)"
echo "mem bare $(mem $B)"
kill $P $B; wait $P $B 2>/dev/null || true
INNER
chmod +x "$WORK/run.sh"
export WORK BIN SAMPLES SPELL SETTLE

# The two processes end by signal; what counts is what they printed.
virtual_display "$WORK/run.sh" >"$WORK/out.txt" || true
grep -q "^mem bare" "$WORK/out.txt" || { echo "The run did not finish." >&2; exit 1; }

printf '%-6s %10s %10s\n' spell program% bare%
awk -v s="$SPELL" '/^cpu/ { n++; printf "%-6d %10.3f %10.3f\n", n, $2 / (s * 1e7), $3 / (s * 1e7) }' "$WORK/out.txt"
spread() { # column -> "min median max" of the per-spell percentages
  awk -v c="$1" -v s="$SPELL" '/^cpu/ { print $c / (s * 1e7) }' "$WORK/out.txt" | sort -g |
    awk '{ v[NR] = $1 } END { printf "min %.3f  median %.3f  max %.3f", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
echo "idle CPU, % of one core, $SAMPLES spells of $SPELL s after $SETTLE s of settling:"
echo "  program:    $(spread 2)   (goal <= 0.3)"
echo "  bare window: $(spread 3)"
awk '/^mem/ { printf "resident memory, %-7s: %6.1f MiB (anonymous %5.1f, file-backed %5.1f)%s\n", $2, $3 / 1024,
              $4 / 1024, $5 / 1024, ($2 == "program" ? "   (goal <= 80 MiB, forms view not opened)" : "") }' \
  "$WORK/out.txt"
