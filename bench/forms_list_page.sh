#!/usr/bin/env bash
# The forms server's sent-items list page measured from outside, on the
# program itself: an OUT.IDX of LINES entries written as the program writes
# them (the lines of bench/SentItemsIndex.h, which mailbox_pages_bench and
# forms_server_bench prove equal to the program's own), a forms folder with a
# page holding the sent-items list (the 1024 newest) and a plain page. The
# program runs against the transceiver simulator on a virtual X display.
# Each round fetches the list page with curl while a probe asks for the plain
# page again and again on new connections: the server answers the probe on
# the window's thread, so the probe's longest wait is how long the window's
# thread was kept from its events while the list page was served. Beside it,
# in the same round: a bare read of the index, and the probe's longest wait
# with no list page asked for. Prints min / median / max of the rounds, and
# refuses to print times when a list page does not list its 1024 rows.
#   bench/forms_list_page.sh [lines=100000] [rounds=10]
# KESTROVA_BIN names another program build to measure (default build/bin/kestrova).
# Pinned to two cores: taskset -c 0,1 bench/forms_list_page.sh
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
LINES="${1:-100000}"
ROUNDS="${2:-10}"
PROGRAM="${KESTROVA_BIN:-$BUILD_DIR/bin/kestrova}"

throwaway_program_copy "$PROGRAM"
OUTBOX="$(sent_items_folder "$WORK")"
mkdir -p "$WORK/data/html"

awk -v n="$LINES" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "%08d.out;someone%d@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;%d;Delivered;0;0;0;0;05;03;14;30;Someone %d;;;Subject of message %d\r\n", 10101 + i, i, 40000 + i, i, i
}' >"$OUTBOX/OUT.IDX"
printf '<html><body><h1>Sent items</h1><%%=REQUESTOUTBOX%%></body></html>' >"$WORK/data/html/list.htm"

forms_server_on_free_port "$WORK"

start_simulator --quiet

cat >"$WORK/measure.py" <<'PY'
import socket, statistics, sys, threading, time

port, rounds, lines, index = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]

def get(path):
    s = socket.create_connection(("127.0.0.1", port))
    s.sendall(b"GET " + path + b" HTTP/1.1\r\nHost: 127.0.0.1:%d\r\n\r\n" % port)
    data = b""
    while True:
        chunk = s.recv(1 << 16)
        if not chunk:
            break
        data += chunk
    s.close()
    return data

def probing(during):
    """The probe's longest wait (ms) while during() runs, and what it returned."""
    stop = threading.Event()
    worst = [0.0]
    def probe():
        while not stop.is_set():
            t = time.perf_counter()
            if not get(b"/probe.htm").endswith(b"probe"):
                worst[0] = float("inf")
            worst[0] = max(worst[0], (time.perf_counter() - t) * 1000)
    thread = threading.Thread(target=probe)
    thread.start()
    time.sleep(0.02)
    result = during()
    stop.set()
    thread.join()
    return worst[0], result

def spread(values):
    v = sorted(values)
    return "%.1f / %.1f / %.1f" % (v[0], v[len(v) // 2], v[-1])

# The server answers once the program has started.
for _ in range(600):
    try:
        if get(b"/probe.htm").endswith(b"probe"):
            break
    except OSError:
        pass
    time.sleep(0.05)
else:
    sys.exit("the forms server did not answer")

expected = min(lines, 1024)
page, stall, idle, bare = [], [], [], []
get(b"/list.htm")  # warm-up
for r in range(rounds):
    t = time.perf_counter()
    with open(index, "rb") as f:
        f.read()
    bare.append((time.perf_counter() - t) * 1000)
    idle.append(probing(lambda: time.sleep(0.3))[0])
    def fetch():
        t = time.perf_counter()
        body = get(b"/list.htm")
        return (time.perf_counter() - t) * 1000, body
    worst, (ms, body) = probing(fetch)
    rows = body.count(b"<a href=REQUESTTXMSG?ID=")
    if rows != expected or b"ID=%08d.out>" % (10101 + lines - 1) not in body:
        sys.exit("round %d: the list page lists %d rows (%d expected) or misses the newest: no figures" % (r, rows, expected))
    page.append(ms)
    stall.append(worst)
print("%d-line OUT.IDX, %d rounds, list page of %d rows (%d bytes), min / median / max:" % (lines, rounds, rows, len(body)))
print("  list page served in        %s ms" % spread(page))
print("  window's longest wait      %s ms  (the probe's longest answer while the list page was served)" % spread(stall))
print("  the same with no list page %s ms" % spread(idle))
print("  bare read of the index     %s ms" % spread(bare))
PY

cat >"$WORK/round.sh" <<'INNER'
#!/usr/bin/env bash
set -u
"$WORK/kestrova" >/dev/null 2>&1 &
p=$!
python3 "$WORK/measure.py" "$PORT" "$ROUNDS" "$LINES" "$OUTBOX/OUT.IDX"
status=$?
kill $p
wait $p 2>/dev/null
exit $status
INNER
chmod +x "$WORK/round.sh"
export WORK OUTBOX PORT ROUNDS LINES
virtual_display "$WORK/round.sh"
