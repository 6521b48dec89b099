#!/usr/bin/env bash
# The forms server's limits measured from outside, on the program itself with
# its default figures, over real sockets: the program runs against the
# transceiver simulator on a virtual X display, and clients that misbehave
# ask it for pages while a probe asks for a small page and a status command.
#   a. one client asks for a page of PAGE_MB MiB and reads nothing: when it
#      is let go;
#   b. twenty such clients at once (more than the 64 MiB the server holds for
#      answers): when they are let go, and what a small page asked for
#      meanwhile gets, and when;
#   c. four clients that read 8 KiB every 29 s of a 20 MiB page: when they
#      are let go, and what a small page asked for meanwhile gets, and when;
#   d. 512 clients that read 8 KiB every 29 s of a 1 MiB page (every
#      connection the server keeps): what a status command and a send asked
#      for meanwhile get, and when;
#   e. five clients that take 24 KiB every 25 s of a 20 MiB page (within
#      every limit of the server): what small pages asked for meanwhile get,
#      and when;
#   f. 520 clients that hold a send half-sent (a byte of its body every
#      20 s): what a page, a status command and a send asked for meanwhile
#      get, and when.
# Run by hand (never by ctest); about four minutes:
#   bench/forms_limits.sh [PAGE_MB=4] [CASES=abcdef]
# KESTROVA_BIN names another program build to measure (default build/bin/kestrova).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
PAGE_MB="${1:-4}"
CASES="${2:-abcdef}"
PROGRAM="${KESTROVA_BIN:-$BUILD_DIR/bin/kestrova}"

throwaway_program_copy "$PROGRAM"
mkdir -p "$WORK/data/html"
head -c $((PAGE_MB * 1024 * 1024)) /dev/zero | tr '\0' 'p' >"$WORK/data/html/big.htm"
head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' 'p' >"$WORK/data/html/huge.htm"
head -c $((1024 * 1024)) /dev/zero | tr '\0' 'p' >"$WORK/data/html/small.htm"
forms_server_on_free_port "$WORK"
start_simulator --quiet

cat >"$WORK/measure.py" <<'PY'
import socket, struct, sys, threading, time

port = int(sys.argv[1])
cases = sys.argv[3]
HOST = b"Host: 127.0.0.1:%d\r\n" % port

def connect(path, rcvbuf=None):
    s = socket.socket()
    if rcvbuf:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, rcvbuf)
    s.connect(("127.0.0.1", port))
    s.sendall(b"GET " + path + b" HTTP/1.1\r\n" + HOST + b"\r\n")
    return s

def closed(s):
    # The connection's state without reading from it: TCP_CLOSE (7) once the
    # server has reset it, TCP_CLOSE_WAIT (8) once it has closed it.
    return struct.unpack("B", s.getsockopt(socket.IPPROTO_TCP, socket.TCP_INFO, 8)[:1])[0] in (7, 8)

def fetch(request, timeout=120):
    """(seconds, first line and body start) of a whole exchange."""
    t = time.monotonic()
    s = socket.create_connection(("127.0.0.1", port))
    s.settimeout(timeout)
    s.sendall(request)
    data = b""
    try:
        while True:
            chunk = s.recv(1 << 16)
            if not chunk:
                break
            data += chunk
    except OSError as e:
        data += b" [" + str(e).encode() + b"]"
    s.close()
    return time.monotonic() - t, data.replace(b"\r\n", b" | ")[:90].decode("latin-1")

def get(path):
    return fetch(b"GET " + path + b" HTTP/1.1\r\n" + HOST + b"\r\n")

def let_go_times(sockets, start, limit=400, reader=None):
    """Seconds from start at which each socket was let go."""
    times = [None] * len(sockets)
    while None in times and time.monotonic() - start < limit:
        for i, s in enumerate(sockets):
            if times[i] is None and closed(s):
                times[i] = time.monotonic() - start
        if reader:
            reader()
        time.sleep(0.1)
    return times

def spread(values):
    v = sorted(x for x in values if x is not None)
    missing = sum(1 for x in values if x is None)
    text = "%.1f / %.1f / %.1f s" % (v[0], v[len(v) // 2], v[-1]) if v else "none"
    return text + (" (%d never)" % missing if missing else "")

def slow_reader(sockets, every=29.0, piece=8192):
    due = [time.monotonic()] * len(sockets)
    def read():
        now = time.monotonic()
        for i, s in enumerate(sockets):
            if now >= due[i]:
                due[i] = now + every
                try:
                    s.recv(piece, socket.MSG_DONTWAIT)
                except OSError:
                    pass
    return read

def meanwhile(after, what):
    result = {}
    def run():
        time.sleep(after)
        result["r"] = what()
    t = threading.Thread(target=run)
    t.start()
    return t, result

for _ in range(600):
    try:
        if get(b"/probe.htm")[1].endswith("probe"):
            break
    except OSError:
        pass
    time.sleep(0.05)
else:
    sys.exit("the forms server did not answer")

def case_a():
    print("a. one client reads nothing of the %s MiB page: let go after" % sys.argv[2], end=" ", flush=True)
    start = time.monotonic()
    s = connect(b"/big.htm")
    print(spread(let_go_times([s], start)))
    s.close()

def case_b():
    print("b. twenty such clients: let go after", end=" ", flush=True)
    start = time.monotonic()
    clients = [connect(b"/big.htm") for _ in range(20)]
    probe, got = meanwhile(1.0, lambda: get(b"/probe.htm"))
    times = let_go_times(clients, start)
    probe.join()
    print(spread(times), "(min / median / max)")
    print("   a 5-byte page asked 1 s in: answered after %.1f s: %s" % got["r"])
    for c in clients:
        c.close()

def case_c():
    print("c. four clients read 8 KiB every 29 s of a 20 MiB page: let go after", end=" ", flush=True)
    start = time.monotonic()
    clients = [connect(b"/huge.htm") for _ in range(4)]
    probe, got = meanwhile(1.0, lambda: get(b"/probe.htm"))
    times = let_go_times(clients, start, reader=slow_reader(clients))
    probe.join()
    print(spread(times), "(min / median / max)")
    print("   a 5-byte page asked 1 s in: answered after %.1f s: %s" % got["r"])
    for c in clients:
        c.close()

def case_d():
    print("d. 512 clients read 8 KiB every 29 s of a 1 MiB page:", flush=True)
    start = time.monotonic()
    clients = [connect(b"/small.htm", rcvbuf=16384) for _ in range(512)]
    read = slow_reader(clients)
    read()
    time.sleep(2)
    print("   status asked 2 s in: answered after %.2f s: %s" % get(b"/REQUESTMSGSTATUS?REF=26121401.out"))
    body = b"msgaddress=ops%40example.org&msgtext=cod"
    print("   send asked then: answered after %.2f s: %s" % fetch(
        b"POST /TXMESSAGE HTTP/1.1\r\n" + HOST + b"Content-Length: %d\r\n\r\n" % len(body) + body))
    times = let_go_times(clients, start, reader=read)
    print("   the 512 let go after", spread(times), "(min / median / max)")
    for c in clients:
        c.close()

def case_e():
    print("e. five clients take 24 KiB every 25 s of a 20 MiB page:", flush=True)
    start = time.monotonic()
    clients = [connect(b"/huge.htm") for _ in range(5)]
    read = slow_reader(clients, every=25.0, piece=24576)
    read()
    for after in (2, 20, 45, 70):
        while time.monotonic() - start < after:
            read()
            time.sleep(0.1)
        print("   a 5-byte page asked %d s in: answered after %.1f s: %s" % ((after,) + get(b"/probe.htm")),
              flush=True)
    for c in clients:
        c.close()

def case_f():
    print("f. 520 clients hold a send half-sent:", flush=True)
    body = b"msgaddress=ops%40example.org&msgtext=cod"
    head = b"POST /TXMESSAGE HTTP/1.1\r\n" + HOST + b"Content-Length: %d\r\n\r\n" % len(body)
    clients = []
    for _ in range(520):
        try:
            s = socket.create_connection(("127.0.0.1", port))
            s.sendall(head + body[:10])
            clients.append(s)
        except OSError:
            break
    start = time.monotonic()
    sent = [10] * len(clients)
    def trickle():
        for i, s in enumerate(clients):
            if sent[i] < len(body) - 1:
                try:
                    s.send(body[sent[i]:sent[i] + 1], socket.MSG_DONTWAIT)
                    sent[i] += 1
                except OSError:
                    pass
    print("   %d held" % len(clients), flush=True)
    due = start + 20
    for after in (2, 10, 25):
        while time.monotonic() - start < after:
            if time.monotonic() >= due:
                trickle()
                due += 20
            time.sleep(0.1)
        print("   %d s in: page after %.2f s: %s" % ((after,) + get(b"/probe.htm")), flush=True)
        print("   %d s in: status after %.2f s: %s" % ((after,) + get(b"/REQUESTMSGSTATUS?REF=26121401.out")),
              flush=True)
        print("   %d s in: send after %.2f s: %s" % ((after,) + fetch(head + body)), flush=True)
    for c in clients:
        c.close()

for letter in cases:
    globals()["case_" + letter]()
PY

cat >"$WORK/round.sh" <<'INNER'
#!/usr/bin/env bash
set -u
"$WORK/kestrova" >/dev/null 2>&1 &
p=$!
python3 "$WORK/measure.py" "$PORT" "$PAGE_MB" "$CASES"
status=$?
kill $p
wait $p 2>/dev/null
exit $status
INNER
chmod +x "$WORK/round.sh"
export WORK PORT PAGE_MB CASES
virtual_display "$WORK/round.sh"
