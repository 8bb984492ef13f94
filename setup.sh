#!/usr/bin/env bash
# One entry for a new machine: installs what is missing, builds, then runs the game or the tests.
#   ./setup.sh run [game options]   build and start the game
#   ./setup.sh test                 build and run the whole test suite (with the browser tests when
#                                   the web toolchain is there; MARBLE_WEB_TESTS=1 installs it)
#   ./setup.sh build                build only
#   ./setup.sh web                  build the browser version too and serve it on a local port
#                                   (WEB_PORT, default 8080); prints the address to open
#   ./setup.sh fuzz [SECONDS]       build the libFuzzer programs with clang (in build-fuzz) and run each
#                                   for SECONDS (default 120), FUZZ_JOBS (default 1) at a time; inputs
#                                   that fail land in build-fuzz/crashes. libpng, libjpeg-turbo and
#                                   pugixml are built from Debian's source packages with the fuzzer's
#                                   instrumentation, so the fuzzer sees inside the decoders
# BUILD_DIR (default build) names the build folder, CMAKE_ARGS adds CMake options, for instance
#   BUILD_DIR=build-asan CMAKE_ARGS=-DSANITIZE=ON ./setup.sh test
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential cmake pkg-config libsdl2-dev libx11-dev libsdl2-mixer-dev libstb-dev libpugixml-dev
          libpng-dev libjpeg62-turbo-dev
          libmp3lame-dev fonts-dejavu-core openjdk-17-jdk-headless libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth xdotool xfonts-base libegl-dev libgles-dev libgl1-mesa-dri python3)

# The phone checks of the test suite (tests/android): the stand-in Android toolchain (clang's Android
# targets, libc++'s headers, the ARM C library headers, Android's jni.h and log header), ninja for its
# compile-only build, and the APK packaging tools with the platform's framework resources.
PHONE_PACKAGES=(clang-14 libc++-14-dev libc6-dev-arm64-cross libc6-dev-armhf-cross android-libnativehelper-dev
                android-liblog-dev ninja-build aapt zipalign apksigner android-framework-res)

# The browser version: emscripten, and Debian's source packages of SDL2, SDL2_mixer and pugixml
# (apt-get source needs dpkg-dev); the page is laid out and served by python3, its brotli copies
# made by brotli.
WEB_PACKAGES=(emscripten dpkg-dev python3 brotli)
# The browser test: Chromium, driven by puppeteer-core from npm (web/test).
BROWSER_PACKAGES=(chromium)

install_missing() {
  local missing=()
  for p in "$@"; do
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
  cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
  cmake --build "$BUILD_DIR" -j "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}

BUILD_DIR=${BUILD_DIR:-build}
mode=${1:-run}
[ $# -gt 0 ] && shift
if [ "$mode" = fuzz ]; then
  PACKAGES+=(clang dpkg-dev zlib1g-dev)
  export CC=clang CXX=clang++
  BUILD_DIR=build-fuzz
  FUZZERS=(plist sprite_sheet particles settings kiv_utility image level_file replay)
  CMAKE_ARGS="-DMARBLE_FUZZ=ON -DMARBLE_THIRD_PARTY_FROM_SOURCE=ON -DMARBLE_THIRD_PARTY_DIR=$PWD/$BUILD_DIR/third_party ${CMAKE_ARGS:-}"
  BUILD_TARGETS="assets levelfile ${FUZZERS[*]/#/fuzz_}"
fi
install_missing "${PACKAGES[@]}"
# The decoders' sources, unpacked once (apt checks them against the archive's signed index). The
# deb-src entry the fetch may add for them is taken away again afterwards.
if [ "$mode" = fuzz ]; then
  src_list=/etc/apt/sources.list.d/debian-src.sources
  had_src_list=0
  [ -e "$src_list" ] && had_src_list=1
  android/fetch-third-party.sh "$BUILD_DIR/third_party" >/dev/null
  if [ $had_src_list -eq 0 ] && [ -e "$src_list" ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo rm -f "$src_list" && $sudo apt-get update -qq >/dev/null || true
  fi
fi
if [ "$mode" = web ]; then install_missing "${WEB_PACKAGES[@]}"; fi
if [ "$mode" = test ]; then install_missing "${PHONE_PACKAGES[@]}"; fi
if [ "$mode" = test ] && [ "${MARBLE_WEB_TESTS:-0}" = 1 ]; then
  install_missing "${WEB_PACKAGES[@]}" "${BROWSER_PACKAGES[@]}"
  command -v npm >/dev/null || install_missing npm
fi
# With the web toolchain there, the browser test's own packages come from npm, as locked.
if [ "$mode" = test ] && command -v emcc >/dev/null && command -v npm >/dev/null &&
   { [ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null; } && [ ! -d web/test/node_modules/puppeteer-core ]; then
  (cd web/test && npm ci --no-audit --no-fund)
fi
build
case "$mode" in
  build) ;;
  test)
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
    ;;
  run)
    if [ -x "$BUILD_DIR/platform/desktop/marble-chain" ]; then
      exec "$BUILD_DIR/platform/desktop/marble-chain" "$@"
    else
      echo "The desktop program is not built yet; running the headless engine demo scene instead."
      exec "$BUILD_DIR/tools/engine-demo/engine-demo" "$@"
    fi
    ;;
  web)
    MARBLE_ASSETS=${MARBLE_ASSETS:-$(cd "$BUILD_DIR" && pwd)/assets} web/build.sh
    port=${WEB_PORT:-8080}
    echo "Open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)."
    # As a static host serves it: media types, the brotli and gzip copies, long cache lifetimes on hashed names.
    exec python3 web/serve.py "${WEB_BUILD_DIR:-build-web}/site" "$port"
    ;;
  fuzz)
    seconds=${1:-120}
    # One fuzzer's run; its output goes to build-fuzz/fuzz_NAME.log when several run at once.
    run_fuzzer() {
      local fuzzer=$1
      local corpus="$BUILD_DIR/corpus/$fuzzer" crashes="$BUILD_DIR/crashes/$fuzzer"
      mkdir -p "$corpus" "$crashes"
      local seeds=(tests/fuzz/seeds/$fuzzer tests/fuzz/regressions/$fuzzer)
      case $fuzzer in
        image) seeds+=("$BUILD_DIR/seeds/pictures"); mkdir -p "${seeds[-1]}"
               cp "$BUILD_DIR"/assets/*.png "$BUILD_DIR"/assets/*.jpg "${seeds[-1]}/" 2>/dev/null || true ;;
        plist|sprite_sheet|particles) seeds+=("$BUILD_DIR/seeds/plists"); mkdir -p "${seeds[-1]}"
               cp "$BUILD_DIR"/assets/*.plist "${seeds[-1]}/" 2>/dev/null || true ;;
        level_file) seeds+=("$BUILD_DIR/seeds/levels")
               "$BUILD_DIR/tools/levelfile/levelfile" export "${seeds[-1]}" >/dev/null ;;
      esac
      local existing=()
      for d in "${seeds[@]}"; do [ -d "$d" ] && existing+=("$d"); done
      echo "== fuzz_$fuzzer for $seconds s"
      "$BUILD_DIR/tests/fuzz_$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$crashes/" "$corpus" "${existing[@]}"
    }
    failed=0 running=0
    for fuzzer in "${FUZZERS[@]}"; do
      if [ "${FUZZ_JOBS:-1}" -le 1 ]; then
        run_fuzzer "$fuzzer" || failed=1
        continue
      fi
      run_fuzzer "$fuzzer" >"$BUILD_DIR/fuzz_$fuzzer.log" 2>&1 &
      running=$((running + 1))
      if [ $running -ge "$FUZZ_JOBS" ]; then wait -n || failed=1; running=$((running - 1)); fi
    done
    while [ $running -gt 0 ]; do wait -n || failed=1; running=$((running - 1)); done
    [ $failed -eq 0 ] || { echo "fuzzing found failing inputs: see $BUILD_DIR/crashes" >&2; exit 1; }
    ;;
  *) echo "usage: $0 [run|test|build|web|fuzz] [game options | seconds]" >&2; exit 2 ;;
esac
