# Shared by the set-up scripts: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KESTROVA_BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake ninja-build g++ pkg-config ccache lld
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
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}
