#!/usr/bin/env bash
# How long the window's thread is kept from its events during start-up, with
# a large sent-items index whose last entry an earlier run left unsent,
# measured from outside the program. The forms server answers on the window's
# thread, and it listens from early in the start-up, before the sent-items
# index is first read: a probe asks it for a plain page again and again, on
# new connections, from the moment it answers until the start-up has marked
# the unsent entry "PC Cleared" on disk and 2 s after, and keeps its longest
# wait. The same with an index of that one entry gives the program's own
# start-up beside it, in the same round. Each start is checked to have marked
# the entry and kept every line before a time is printed.
#   bench/startup_window_wait.sh [rounds=3] [lines=1000000]
# KESTROVA_BIN names another program build to measure (default build/bin/kestrova).
# Pinned to two cores: taskset -c 0,1 bench/startup_window_wait.sh
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
ROUNDS="${1:-3}"
LINES="${2:-1000000}"
PROGRAM="${KESTROVA_BIN:-$BUILD_DIR/bin/kestrova}"

throwaway_program_copy "$PROGRAM"
OUTBOX="$(sent_items_folder "$WORK")"
sent_items_index_ending_unsent "$LINES" "$WORK/large.idx"
sent_items_index_ending_unsent 1 "$WORK/small.idx"

forms_server_on_free_port "$WORK"

start_simulator --quiet

cat >"$WORK/probe.py" <<'PY'
# Prints "<longest wait ms> <when, s after start> <probes> <marked, s after start>".
import socket, sys, time

port, index, started = int(sys.argv[1]), sys.argv[2], float(sys.argv[3])
request = b"GET /probe.htm HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n" % port

def get():
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(request)
        data = b""
        while chunk := s.recv(65536):
            data += chunk
    if not data.endswith(b"\r\n\r\nprobe"):
        sys.exit("the forms server answered %r" % data[:80])
    return data

def marked():
    with open(index, "rb") as f:
        f.seek(max(0, f.seek(0, 2) - 200))
        return b";<None>;PC Cleared;" in f.read()

# Until the server listens. A connection it has taken counts from here on,
# however long the start-up keeps it waiting.
deadline = time.time() + 60
while True:
    try:
        t = time.perf_counter()
        get()
        break
    except (ConnectionRefusedError, ConnectionResetError):
        if time.time() > deadline:
            sys.exit("the forms server did not answer")
        time.sleep(0.005)
worst = (time.perf_counter() - t) * 1000
worst_at = time.time() - started
probes, marked_at, end = 1, None, time.time() + 60
while time.time() < end:
    t = time.perf_counter()
    get()
    wait = (time.perf_counter() - t) * 1000
    probes += 1
    if wait > worst:
        worst, worst_at = wait, time.time() - started
    if marked_at is None and marked():
        marked_at = time.time() - started
        end = time.time() + 2
if marked_at is None:
    sys.exit("the unsent entry was not marked within a minute")
print("%.1f %.2f %d %.2f" % (worst, worst_at, probes, marked_at))
PY

cat >"$WORK/round.sh" <<'INNER'
#!/usr/bin/env bash
# On one display: one start per index; prints the probe's line for each.
set -u
start() { # index file -> the probe's line
  cp "$1" "$OUTBOX/OUT.IDX"
  # On disk before the start, as a station's index is.
  sync "$OUTBOX/OUT.IDX"
  rm -f "$WORK/data/#Kestrova.tmp" "$WORK/data/Kestrova.tmp"
  local started p line status
  started=$(date +%s.%N)
  "$WORK/kestrova" >/dev/null 2>&1 &
  p=$!
  line=$(python3 "$WORK/probe.py" "$PORT" "$OUTBOX/OUT.IDX" "$started")
  status=$?
  kill $p; wait $p 2>/dev/null
  if [ $status -ne 0 ] || [ "$(grep -c $'\r$' "$OUTBOX/OUT.IDX")" -ne "$(grep -c $'\r$' "$1")" ]; then
    echo "round failed: no answer, no mark, or lines lost" >&2
    exit 1
  fi
  sleep 1 # the simulator answers what is still on its way
  echo "$line"
}
LARGE=$(start "$WORK/large.idx") || exit 1
SMALL=$(start "$WORK/small.idx") || exit 1
echo "$LARGE $SMALL"
INNER
chmod +x "$WORK/round.sh"
export WORK OUTBOX PORT

printf '%-6s %26s %14s %26s\n' round "$LINES-line wait ms (at s)" "marked s" "1-line wait ms (at s)"
LARGES=()
SMALLS=()
for r in $(seq "$ROUNDS"); do
  read -r LW LAT LN LM SW SAT SN SM < <(virtual_display "$WORK/round.sh") \
    || { echo "round $r failed" >&2; exit 1; }
  printf '%-6s %17s (%5s) %14s %17s (%5s)   probes %s / %s\n' "$r" "$LW" "$LAT" "$LM" "$SW" "$SAT" "$LN" "$SN"
  LARGES+=("$LW")
  SMALLS+=("$SW")
done
echo "window's longest wait, $LINES-line index: $(spread "${LARGES[@]}")"
echo "window's longest wait, 1-line index:      $(spread "${SMALLS[@]}")"
