#!/usr/bin/env bash
# Idle CPU of the program against a bare Qt window with the same timers.
# Starts the transceiver simulator and the program on a virtual X display, with
# a throw-away data folder and configuration home, lets it connect, then reads
# its CPU time (/proc/<pid>/schedstat, nanoseconds) over a quiet spell; then the
# same for build/bin/idle_bench on the same display. Prints both and the ratio,
# once per round.
#   bench/idle_cpu.sh [rounds=3] [seconds=20]
# KESTROVA_BIN names another program build to measure (default build/bin/kestrova).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
BIN="$ROOT/build/bin"
ROUNDS="${1:-3}"
SECONDS_QUIET="${2:-20}"
PROGRAM="${KESTROVA_BIN:-$BIN/kestrova}"

WORK="$(mktemp -d)"
SIM_PID=""
trap '[ -n "$SIM_PID" ] && kill $SIM_PID 2>/dev/null; rm -rf "$WORK"' EXIT
accepted_program_copy "$WORK" "$PROGRAM"

start_simulator

cat >"$WORK/round.sh" <<'INNER'
#!/usr/bin/env bash
# On one display: the program, then the bare window; prints "<program ns> <bare ns>".
set -u
cpu() { awk '{print $1}' "/proc/$1/schedstat"; }
quiet() { # pid seconds -> CPU nanoseconds over the spell
  local a b; a=$(cpu "$1"); sleep "$2"; b=$(cpu "$1"); echo $((b - a))
}
"$WORK/kestrova" >/dev/null 2>&1 &
P=$!
sleep 12 # start-up, connection and the first polls
PROG=$(quiet $P "$QUIET")
kill $P; wait $P 2>/dev/null
"$BIN/idle_bench" >/dev/null 2>&1 &
B=$!
sleep 3
BARE=$(quiet $B "$QUIET")
kill $B; wait $B 2>/dev/null
echo "$PROG $BARE"
INNER
chmod +x "$WORK/round.sh"
export WORK BIN QUIET="$SECONDS_QUIET"

printf '%-6s %12s %12s %7s\n' round program% bare% ratio
RATIOS=()
for r in $(seq "$ROUNDS"); do
  read -r PROG BARE < <(xvfb-run -a -s "-screen 0 1280x1024x24" "$WORK/round.sh")
  LINE=$(awk -v p="$PROG" -v b="$BARE" -v s="$SECONDS_QUIET" \
    'BEGIN { printf "%12.3f %12.3f %7.2f", p / (s * 1e7), b / (s * 1e7), (b > 0 ? p / b : 0) }')
  printf '%-6s %s\n' "$r" "$LINE"
  RATIOS+=("$(echo "$LINE" | awk '{print $3}')")
done
printf '%s\n' "${RATIOS[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "ratio min %.2f median %.2f max %.2f\n", v[1], v[int((NR + 1) / 2)], v[NR] }'
