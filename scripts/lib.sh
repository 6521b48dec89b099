# Shared by the set-up scripts: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KESTROVA_BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-webengine-dev qt6-multimedia-dev
  libgl-dev libxkbcommon-dev libgtest-dev libgmock-dev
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
  # New Q_OBJECT headers picked up by the source globs are not always seen by
  # an existing build tree's moc step; make it scan again.
  [ -d "$BUILD_DIR" ] && find "$BUILD_DIR" -path "*_autogen/timestamp" -delete

  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${KESTROVA_BUILD_TYPE:-RelWithDebInfo}" "$@"
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
