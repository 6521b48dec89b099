# Shared by the set-up scripts: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KESTROVA_BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake ninja-build g++ pkg-config ccache lld
  qt6-base-dev qt6-serialport-dev qt6-webengine-dev qt6-multimedia-dev
  libgl-dev libxkbcommon-dev libgtest-dev libgmock-dev
  libxcb1-dev
  xvfb xauth)

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  local args=("$@")
  # Under CI (the variable CI set, as CI services set it) a compiler warning
  # fails the build.
  if [ -n "${CI:-}" ] && [ "${CI}" != "false" ]; then
    args+=(-DKESTROVA_WERROR=ON)
  fi
  # An existing build tree is configured already: its source globs re-run by
  # themselves (CONFIGURE_DEPENDS), so configuring again would only cost time.
  if [ ! -f "$BUILD_DIR/build.ninja" ] || [ ${#args[@]} -gt 0 ]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${KESTROVA_BUILD_TYPE:-RelWithDebInfo}" "${args[@]}"
  fi
  # BUILD_TARGET names what to build (several, blank-separated: they are
  # split), everything when unset; KESTROVA_JOBS how many compilers run at
  # once (every core by default).
  cmake --build "$BUILD_DIR" --parallel "$(jobs_count)" ${BUILD_TARGET:+--target $BUILD_TARGET}
}

# The number of jobs a build or a test run uses: KESTROVA_JOBS, or every core.
jobs_count() {
  printf '%s' "${KESTROVA_JOBS:-$(nproc)}"
}

# Runs the command given on a virtual X display of its own, which goes when
# the command ends. A hang-up is kept from xvfb-run, which would end without
# ending the display (the display itself takes a hang-up for a reset, not an
# end): it lives on to end the display once the command, which a hang-up
# reaches as ever, has ended.
virtual_display() {
  (
    trap '' HUP
    exec xvfb-run -a -s "-screen 0 1280x1024x24" env --default-signal=HUP "$@"
  )
}

# A copy of the program under the folder $1 with a data folder, configuration
# home and runtime folder of its own, so that it never touches the user's data
# or settings and never waits on the instance lock of a program already
# running; started once so that it writes its settings file and folders, and
# past the disclaimer as an operator who has accepted it. $2 names the program
# (default the build's). Exports XDG_CONFIG_HOME and XDG_RUNTIME_DIR.
accepted_program_copy() {
  local work="$1" program="${2:-$BUILD_DIR/bin/kestrova}"
  mkdir -p "$work/data" "$work/config"
  mkdir -m 700 "$work/runtime"
  cp "$program" "$work/kestrova"
  # The forms view's browser library goes with it (a build from before it
  # existed has none).
  local library="$(dirname "$program")/libkestrova_webview.so"
  if [ -e "$library" ]; then cp "$library" "$work/"; fi
  printf '%s' "$work/data" >"$work/DataPath.txt"
  export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
  # The first start stops at the disclaimer and ends there.
  virtual_display "$work/kestrova" --screenshot "$work/first.png" >/dev/null 2>&1 || true
  sed -i '/^\[AS IS Accepted?\]\r\?$/{n;s/^NO/YES/}' "$work/data/Kestrova.ini"
}

# The temporary folders of this run go, with the simulator this shell
# started, when the script ends, however it ends: at its end, on an error, on
# Ctrl+C (INT), a closed terminal (HUP) or a kill (TERM). A signal ends the
# script, once the command it waits for has ended, with the status a shell
# gives a command that signal ended; while run_passing_signals runs the
# program, the signal goes to the program instead, and its end decides.
TEMPORARY_FOLDERS=()
PROGRAM_FOLDERS=() # those of them that hold a program copy
SIM_PID=""
PROGRAM_PID=""
PENDING_SIGNAL=""

end_of_run() {
  # Nothing here may fail: under set -e a failing command would end the trap
  # before the folders are gone, and the script with its own status.
  if [ -n "${SIM_PID:-}" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
  fi
  # A program copy that the same signal reached may still be closing, and
  # writing its settings beside it: its folder goes once it has ended (it is
  # given 10 s).
  if [ ${#PROGRAM_FOLDERS[@]} -gt 0 ]; then
    local tries=100
    while [ $tries -gt 0 ] && running_from "${PROGRAM_FOLDERS[@]}"; do
      sleep 0.1
      tries=$((tries - 1))
    done
  fi
  if [ ${#TEMPORARY_FOLDERS[@]} -gt 0 ]; then
    rm -rf "${TEMPORARY_FOLDERS[@]}" 2>/dev/null || true
  fi
}

# Whether a process runs a program file under one of the folders given.
running_from() {
  local folder
  for folder in "$@"; do
    { readlink /proc/[0-9]*/exe 2>/dev/null || true; } |
      awk -v f="$folder/" 'index($0, f) == 1 { found = 1 } END { exit !found }' && return 0
  done
  return 1
}

on_signal() { # name, number
  case "${PROGRAM_PID:-}" in
    "") exit $((128 + $2)) ;;
    starting) PENDING_SIGNAL="$1" ;;
    *) kill -s "$1" "$PROGRAM_PID" 2>/dev/null || true ;;
  esac
}

# Makes a temporary folder that goes when the script ends, and sets the
# variable named $1 to its path.
temporary_folder() {
  trap end_of_run EXIT
  trap 'on_signal INT 2' INT
  trap 'on_signal TERM 15' TERM
  trap 'on_signal HUP 1' HUP
  local folder
  folder="$(mktemp -d)"
  TEMPORARY_FOLDERS+=("$folder")
  printf -v "$1" '%s' "$folder"
}

# Runs the command given until it ends and returns its status. It runs in a
# session of its own, so that a signal sent to the script's process group
# (Ctrl+C, a closed terminal, a shutdown) reaches it once, passed on by the
# script, as one sent to the script alone does; its default dispositions are
# those a command started from a terminal has.
run_passing_signals() {
  # A signal that comes before its process id is known goes to it then.
  PENDING_SIGNAL=""
  PROGRAM_PID=starting
  (
    trap - INT QUIT
    exec setsid "$@"
  ) &
  PROGRAM_PID=$!
  if [ -n "$PENDING_SIGNAL" ]; then
    kill -s "$PENDING_SIGNAL" "$PROGRAM_PID" 2>/dev/null || true
  fi
  # A signal caught ends a wait early, the program still running or just
  # ending: it is waited for again until it has ended, and its own status
  # asked for once more then (the shell keeps it).
  while kill -0 "$PROGRAM_PID" 2>/dev/null; do
    wait "$PROGRAM_PID" || true
  done
  local status=0
  wait "$PROGRAM_PID" || status=$?
  PROGRAM_PID=""
  return "$status"
}

# A temporary folder WORK of this run holding an accepted copy of the program
# $1 (default the build's). What the script starts from here on keeps its
# temporary files in it too (TMPDIR), so that a virtual display ended by a
# signal leaves none behind.
throwaway_program_copy() {
  temporary_folder WORK
  PROGRAM_FOLDERS+=("$WORK")
  mkdir "$WORK/tmp"
  export TMPDIR="$WORK/tmp"
  accepted_program_copy "$WORK" "${1:-}"
}

# Starts the transceiver simulator with the options given (ending the one this
# shell started before), its output in a log file of the folder $WORK, and
# points every COM port at its pseudo-terminal. Sets SIM_PID, SIM_LOG and PTY.
# A simulator that ends at once (an option that only prints, a wrong one)
# ends the script with its status, what it printed shown.
start_simulator() {
  if [ -n "${SIM_PID:-}" ]; then
    kill "$SIM_PID" 2>/dev/null || true
    wait "$SIM_PID" 2>/dev/null || true
    SIM_PID=""
  fi
  SIM_LOG="$WORK/sim-$RANDOM.log"
  "$BUILD_DIR/bin/transceiver-sim" "$@" >"$SIM_LOG" 2>&1 &
  SIM_PID=$!
  PTY=""
  for _ in $(seq 50); do
    PTY="$(grep -m1 -o '/dev/pts/[0-9]*' "$SIM_LOG" || true)"
    [ -n "$PTY" ] && break
    # An option that only prints (--help, --list-personas) or a wrong one
    # ends the simulator.
    kill -0 "$SIM_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$PTY" ]; then
    PTY="$(grep -m1 -o '/dev/pts/[0-9]*' "$SIM_LOG" || true)"
  fi
  if [ -z "$PTY" ]; then
    if kill -0 "$SIM_PID" 2>/dev/null; then
      echo "The simulator did not start; its output:" >&2
      cat "$SIM_LOG" >&2
      exit 1
    fi
    # What it printed is the answer, and its status the script's.
    local status=0
    wait "$SIM_PID" || status=$?
    SIM_PID=""
    if [ "$status" -eq 0 ]; then cat "$SIM_LOG"; else cat "$SIM_LOG" >&2; fi
    exit "$status"
  fi
  for n in $(seq 16); do export "KESTROVA_COM$n=$PTY"; done
}

# The sent-items folder that the settings file of the program copy under $1
# names (made when missing), with forward slashes; fails when none is named.
sent_items_folder() {
  local folder
  folder="$(awk '/^\[outbox\]\r?$/ { getline; sub(/\r$/, ""); print; exit }' "$1/data/Kestrova.ini")"
  folder="${folder//\\//}"
  [ -n "$folder" ] || { echo "No sent-items folder in the settings file." >&2; return 1; }
  mkdir -p "$folder"
  printf '%s' "$folder"
}

# Writes an OUT.IDX of $1 lines to the file $2: delivered entries, the last one
# an unsent "Initiated" entry without a reference, so that a start marks it
# "PC Cleared" and rewrites the index. The lines are those the program writes
# (21 fields; the same bytes as its line writer gives such a message, then the
# reference and status its notices gave it, as outbox_bench builds them
# through the writer itself).
sent_items_index_ending_unsent() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n - 1; i++)
      printf "%d.out;someone%d@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;%d;Delivered;0;0;0;0;05;03;14;30;Someone %d;;;Subject of message %d\r\n", 260305000 + i, i, 40000 + i, i, i
    printf "%d.out;someone@example.com;102;E-Mail 7 Bit;26-03-05;14:30; 1234;<None>;Initiated;0;0;0;0;05;03;14;30;Someone;;;Unsent\r\n", 270305000
  }' >"$2"
}

# Points the forms server of the program copy under $1 at a free local port,
# and sets PORT to it. The server runs when the forms folder holds a page:
# it gets a plain one, "probe.htm", holding the word "probe".
forms_server_on_free_port() {
  mkdir -p "$1/data/html"
  printf 'probe' >"$1/data/html/probe.htm"
  PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  local conf="$1/config/Kestrova/Kestrova.conf"
  mkdir -p "$(dirname "$conf")"
  printf '\n[ElectronicForms]\nLocalPort=%s\n' "$PORT" >>"$conf"
}

# "min <v> median <v> max <v> ms" of the figures given.
spread() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "min %s median %s max %s ms", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
