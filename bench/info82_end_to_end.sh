#!/usr/bin/env bash
# A transceiver's "taken over" notice (INFO 82) through the whole program,
# measured from outside: a message is sent through the forms server
# (TXMESSAGE), the transceiver simulator accepts the "tx" and answers INFO 82,
# and the program marks the new sent item "Sending" in OUT.IDX. Timed from the
# moment the simulator writes the notice to the pseudo-terminal (its own
# record of the conversation, written just before) until the index on disk
# holds the entry as "Sending". The sent-items folder holds LINES entries
# (the program's own line shape) and as many message files; beside it, in
# the same round, a folder of one entry and one file. Each start is checked to
# have kept every line and added the one sent before a time is printed.
#   bench/info82_end_to_end.sh [rounds=5] [lines=100000]
# KESTROVA_BIN names another program build to measure (default build/bin/kestrova).
# Pinned to two cores: taskset -c 0,1 bench/info82_end_to_end.sh
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"
ROUNDS="${1:-5}"
LINES="${2:-100000}"
PROGRAM="${KESTROVA_BIN:-$BUILD_DIR/bin/kestrova}"

throwaway_program_copy "$PROGRAM"
forms_server_on_free_port "$WORK"
# E-mail goes out through the settings' default provider.
if grep -q '^\[Default ISP\]' "$WORK/data/Kestrova.ini"; then
  sed -i '/^\[Default ISP\]\r\?$/{n;s/^[^\r]*/FT SkyFile C/}' "$WORK/data/Kestrova.ini"
else
  printf '\r\n[Default ISP]\r\nFT SkyFile C\r\n' >>"$WORK/data/Kestrova.ini"
fi
mkdir -p "$WORK/large" "$WORK/small"
sent_items_index_ending_unsent "$LINES" "$WORK/large.idx"
sent_items_index_ending_unsent 1 "$WORK/small.idx"
python3 - "$WORK" "$LINES" <<'PY'
import os, sys
work, lines = sys.argv[1], int(sys.argv[2])
for folder, index in (("large", "large.idx"), ("small", "small.idx")):
    with open(os.path.join(work, index), "rb") as f:
        for line in f:
            name = line.split(b";", 1)[0].decode()
            with open(os.path.join(work, folder, name), "wb") as out:
                out.write(b"Subject of message\r\n")
PY
# On disk before the first start, as a station's files are: otherwise their
# write-back, some 30 s later, holds up the fsync of whichever rewrite comes
# then.
sync

# Every transmission is only taken over: no delivery or confirmation notice
# of an earlier start's message comes in the same reply as the INFO 82.
printf '{ "delivery": { "outcome": "withheld" } }' >"$WORK/scenario.json"
start_simulator --quiet --scenario "$WORK/scenario.json" --record "$WORK/conversation.txt"

cat >"$WORK/watch.py" <<'PY'
# Sends one message through the forms server, then prints the milliseconds
# from the simulator's INFO 82 to the index holding the entry as "Sending",
# and the message's file name.
import os, re, socket, sys, time, urllib.parse

port, index, conversation = int(sys.argv[1]), sys.argv[2], sys.argv[3]

def get(path):
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(b"GET %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nConnection: close\r\n\r\n" % (path, port))
        data = b""
        while chunk := s.recv(65536):
            data += chunk
    return data

def tail(path, n=400):
    with open(path, "rb") as f:
        f.seek(max(0, f.seek(0, 2) - n))
        return f.read()

deadline = time.time() + 60
while True:
    try:
        if get(b"/probe.htm").endswith(b"probe"):
            break
    except (ConnectionRefusedError, ConnectionResetError):
        pass
    if time.time() > deadline:
        sys.exit("the forms server did not answer")
    time.sleep(0.01)
# The start-up marks the entry the last run left unsent first.
while b";<None>;PC Cleared;" not in tail(index):
    if time.time() > deadline:
        sys.exit("the start-up did not mark the unsent entry")
    time.sleep(0.01)

seen = os.path.getsize(conversation)
query = urllib.parse.urlencode({"MSGADDRESS": "someone@example.com", "MSGSUBJECT": "Bench", "MSGTEXT": "Hello"})
# Until the program knows the ocean it is logged into, a message to a
# provider is refused ("Error 1001") without anything written.
while True:
    reply = get(b"/TXMESSAGE?" + query.encode())
    ref = re.search(rb"Ref:(\w+\.out)", reply)
    if ref or b"Error 1001:" not in reply or time.time() > deadline:
        break
    time.sleep(0.2)
if not ref:
    sys.exit("the message was not taken: %r" % reply[-200:])
name = ref.group(1)
notice = None
sending = re.compile(rb"^" + re.escape(name) + rb";[^\r\n]*;OUT\.\d+;Sending;", re.M)
stamp = None
deadline = time.time() + 30
while time.time() < deadline:
    now = time.perf_counter()
    if notice is None:
        with open(conversation, "rb") as f:
            f.seek(seen)
            if b"INFO 82: Message stored as" in f.read():
                notice = now
    st = os.stat(index)
    if (st.st_ino, st.st_size, st.st_mtime_ns) != stamp:
        stamp = (st.st_ino, st.st_size, st.st_mtime_ns)
        if sending.search(tail(index)):
            if notice is None:
                sys.exit("the entry was marked before the notice was seen")
            print("%.1f %s" % ((now - notice) * 1000, name.decode()))
            sys.exit(0)
sys.exit("no INFO 82, or the entry was not marked \"Sending\"")
PY

cat >"$WORK/round.sh" <<'INNER'
#!/usr/bin/env bash
# On one display: one start per folder; prints "<large ms> <small ms>".
set -u
start() { # folder name -> milliseconds
  local folder="$WORK/$1" ms name p status
  sed -i "/^\[outbox\]\r\?\$/{n;s|^[^\r]*|$folder/|}" "$WORK/data/Kestrova.ini"
  cp "$WORK/$1.idx" "$folder/OUT.IDX"
  sync "$folder/OUT.IDX"
  rm -f "$WORK/data/#Kestrova.tmp" "$WORK/data/Kestrova.tmp"
  "$WORK/kestrova" >/dev/null 2>&1 &
  p=$!
  read -r ms name < <(python3 "$WORK/watch.py" "$PORT" "$folder/OUT.IDX" "$WORK/conversation.txt")
  kill $p; wait $p 2>/dev/null
  if [ -z "${name:-}" ] || [ "$(grep -c $'\r$' "$folder/OUT.IDX")" -ne $(($(grep -c $'\r$' "$WORK/$1.idx") + 1)) ]; then
    echo "round failed: no notice, no mark, or lines lost" >&2
    exit 1
  fi
  rm -f "$folder/$name"
  sleep 1 # the simulator answers what is still on its way
  echo "$ms"
}
LARGE=$(start large) || exit 1
SMALL=$(start small) || exit 1
echo "$LARGE $SMALL"
INNER
chmod +x "$WORK/round.sh"
export WORK PORT

printf '%-6s %20s %20s %12s\n' round "$LINES lines ms" "1 line ms" "over it ms"
LARGES=()
SMALLS=()
OVERS=()
for r in $(seq "$ROUNDS"); do
  read -r LARGE SMALL < <(virtual_display "$WORK/round.sh") \
    || { echo "round $r failed" >&2; exit 1; }
  OVER=$(awk -v a="$LARGE" -v b="$SMALL" 'BEGIN { printf "%.1f", a - b }')
  printf '%-6s %20s %20s %12s\n' "$r" "$LARGE" "$SMALL" "$OVER"
  LARGES+=("$LARGE")
  SMALLS+=("$SMALL")
  OVERS+=("$OVER")
done
echo "INFO 82 to \"Sending\" on disk, $LINES-line index and files: $(spread "${LARGES[@]}")"
echo "the same, 1-line index and 1 file:                 $(spread "${SMALLS[@]}")"
echo "over the 1-line index, round by round:             $(spread "${OVERS[@]}")"
