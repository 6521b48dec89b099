#!/usr/bin/env bash
# Start-up to the first command on the line, with a large sent-items index.
# Writes an OUT.IDX of LINES entries (the last one an unsent "Initiated" entry
# without a reference, so the start-up marking has one to mark and rewrites
# the index), starts the transceiver simulator and then the program on a
# virtual X display, and measures from the program's start to the first line
# the simulator receives. The same with an index of one entry gives the
# program's own start-up. Each round restores the index first. It also
# prints when the start-up marking of that unsent entry ("PC Cleared") was on
# disk, which now follows the first command; the window is busy for the
# marking's own time only (the rewrite of the whole index).
#   bench/startup_first_command.sh [rounds=3] [lines=1000000]
# KESTROVA_BIN names another program build to measure (default build/bin/kestrova).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
BIN="$ROOT/build/bin"
ROUNDS="${1:-3}"
LINES="${2:-1000000}"
PROGRAM="${KESTROVA_BIN:-$BIN/kestrova}"

throwaway_program_copy "$PROGRAM"
OUTBOX="$(sent_items_folder "$WORK")"

sent_items_index_ending_unsent "$LINES" "$WORK/large.idx"
sent_items_index_ending_unsent 1 "$WORK/small.idx"

start_simulator --quiet --record "$WORK/conversation.txt"

cat >"$WORK/round.sh" <<'INNER'
#!/usr/bin/env bash
# On one display: one start per index; prints "<large ms> <large marked ms>
# <small ms> <small marked ms>".
set -u
first_command() { # index file -> milliseconds from start to the first line sent
  cp "$1" "$OUTBOX/OUT.IDX"
  # On disk before the start, as a station's index is: otherwise the
  # write-back of the fresh copy holds up the start's own small writes.
  sync "$OUTBOX/OUT.IDX"
  rm -f "$WORK/data/#Kestrova.tmp" "$WORK/data/Kestrova.tmp"
  local before after t0 t1 p
  before=$(grep -c '^< ' "$WORK/conversation.txt" || true)
  t0=$(date +%s%N)
  "$WORK/kestrova" >/dev/null 2>&1 &
  p=$!
  for _ in $(seq 3000); do
    after=$(grep -c '^< ' "$WORK/conversation.txt" || true)
    [ "$after" -gt "$before" ] && break
    sleep 0.005
  done
  t1=$(date +%s%N)
  # The unsent entry is the index's last line.
  local marked=0
  for _ in $(seq 3000); do
    tail -c 200 "$OUTBOX/OUT.IDX" 2>/dev/null | grep -q ';<None>;PC Cleared;' && { marked=1; break; }
    sleep 0.005
  done
  t2=$(date +%s%N)
  kill $p; wait $p 2>/dev/null
  # A start that sent nothing or never marked the entry is no measure: the
  # index must still hold every line, the last one marked.
  if [ "$after" -le "$before" ] || [ "$marked" -ne 1 ] \
     || [ "$(grep -c $'\r$' "$OUTBOX/OUT.IDX")" -ne "$(grep -c $'\r$' "$1")" ]; then
    echo "round failed: first command or mark missing, or lines lost" >&2
    exit 1
  fi
  sleep 1 # the simulator answers what is still on its way
  echo "$(((t1 - t0) / 1000000)) $(((t2 - t0) / 1000000))"
}
read -r LARGE LARGE_MARKED < <(first_command "$WORK/large.idx") || exit 1
read -r SMALL SMALL_MARKED < <(first_command "$WORK/small.idx") || exit 1
echo "$LARGE $LARGE_MARKED $SMALL $SMALL_MARKED"
INNER
chmod +x "$WORK/round.sh"
export WORK OUTBOX

printf '%-6s %16s %16s %16s %16s\n' round "$LINES-line ms" "marked ms" "1-line ms" "marked ms"
LARGES=()
SMALLS=()
MARKED=()
for r in $(seq "$ROUNDS"); do
  read -r LARGE LARGE_MARKED SMALL SMALL_MARKED < <(virtual_display "$WORK/round.sh") \
    || { echo "round $r failed" >&2; exit 1; }
  printf '%-6s %16s %16s %16s %16s\n' "$r" "$LARGE" "$LARGE_MARKED" "$SMALL" "$SMALL_MARKED"
  LARGES+=("$LARGE")
  SMALLS+=("$SMALL")
  MARKED+=("$LARGE_MARKED")
done
echo "$LINES-line index: $(spread "${LARGES[@]}")"
echo "1-line index:      $(spread "${SMALLS[@]}")"
echo "$LINES-line index marked \"PC Cleared\" on disk: $(spread "${MARKED[@]}")"
