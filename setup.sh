#!/usr/bin/env bash
# One entry for a new machine: installs what is missing, builds, then runs the game or the tests.
#   ./setup.sh run [game options]   build and start the game
#   ./setup.sh test                 build and run the whole test suite
#   ./setup.sh build                build only
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libstb-dev libpugixml-dev
          libmp3lame-dev fonts-dejavu-core openjdk-17-jdk-headless libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth libegl-dev libgles-dev libgl1-mesa-dri)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

build() {
  export JAVA_HOME=${JAVA_HOME:-/usr/lib/jvm/java-17-openjdk-amd64}
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
  cmake --build build -j "$(nproc)"
}

mode=${1:-run}
[ $# -gt 0 ] && shift
install_missing
build
case "$mode" in
  build) ;;
  test)
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
  run)
    if [ -x build/platform/desktop/marble-chain ]; then
      exec build/platform/desktop/marble-chain "$@"
    else
      echo "The desktop program is not built yet; running the headless engine demo scene instead."
      exec build/tools/engine-demo/engine-demo "$@"
    fi
    ;;
  *) echo "usage: $0 [run|test|build] [game options]" >&2; exit 2 ;;
esac
