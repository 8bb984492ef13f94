#!/usr/bin/env bash
# The browser build. Emscripten compiles the game; SDL2, SDL2_mixer (MP3 through its built-in
# dr_mp3), pugixml, zlib, libpng and libjpeg-turbo are compiled for the web from Debian 12's own
# source packages, at Debian 12's versions, and kept in the build tree: only the first run builds
# them (a few minutes).
#
#   web/build.sh [deps|game|all]    default all: the libraries when missing, then the game
#
# Output: build-web/site, the folder to publish: index.html, sw.js and the hashed game files (see
# web/site.py). The game's pictures and sounds come from the desktop build's generated assets
# (build/assets): build the desktop first. Environment: WEB_BUILD_DIR (default build-web), JOBS (default nproc), MARBLE_ASSETS.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${WEB_BUILD_DIR:-$ROOT/build-web}
DEPS=$OUT/deps
PREFIX=$DEPS/prefix
JOBS=${JOBS:-$(nproc)}
ASSETS=${MARBLE_ASSETS:-$ROOT/build/assets}
# Emscripten's JavaScript optimiser needs Debian's node-acorn, which a node from elsewhere (not
# Debian's) does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Debian source package, the upstream version Debian 12 ships, and the folder it unpacks into.
# The Debian revision is whatever bookworm has now (point releases bring fixes only).
SDL2_SRC=(libsdl2 2.26.5 SDL2-2.26.5)
MIXER_SRC=(libsdl2-mixer 2.6.2 SDL2_mixer-2.6.2)
PUGIXML_SRC=(pugixml 1.13 pugixml-1.13)
ZLIB_SRC=(zlib 1.2.13 zlib-1.2.13)
PNG_SRC=(libpng1.6 1.6.39 libpng-1.6.39)
JPEG_SRC=(libjpeg-turbo 2.1.5 libjpeg-turbo-2.1.5)

say() { echo "web: $*"; }
die() { echo "web: $*" >&2; exit 1; }

# Unpacks bookworm's source package $1, which must be upstream version $2, into $DEPS/src/$3 (once;
# tools/debian-source.sh reads the source index through its own apt configuration).
fetch_source() { "$ROOT/tools/debian-source.sh" "$1" "$2" "$3" "$DEPS/src" || die "cannot unpack the source of $1 $2"; }

# Whether dependency $1 must be built from tree $2 with options $3...: not when its stamp says that
# this version was installed with these options already. When it must, says so and clears its
# build folder.
needs_build() {
  local name=$1 dir=$2 stamp=$PREFIX/.built-$1; shift
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$*" ]; then return 1; fi
  say "building $dir for the web"
  rm -rf "$DEPS/build/$name"
}
# Writes the stamp of dependency $1 built from tree $2 with options $3....
built() { local name=$1; shift; echo "$*" >"$PREFIX/.built-$name"; }

# Configures, builds and installs one CMake source tree into $PREFIX, unless its stamp says that
# this version was installed with these options already.
build_dep() {
  local name=$1 dir=$2; shift 2
  needs_build "$name" "$dir" "$@" || return 0
  emcmake cmake -S "$DEPS/src/$dir" -B "$DEPS/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$DEPS/build/$name" -j "$JOBS" >/dev/null
  cmake --install "$DEPS/build/$name" >/dev/null
  built "$name" "$dir" "$@"
}

# The same for a tree built by its own configure script (in a copy of the source).
build_configure_dep() {
  local name=$1 dir=$2; shift 2
  needs_build "$name" "$dir" "$@" || return 0
  mkdir -p "$DEPS/build"
  cp -a "$DEPS/src/$dir" "$DEPS/build/$name"
  (cd "$DEPS/build/$name" && emconfigure ./configure --prefix="$PREFIX" "$@" && emmake make -j "$JOBS" &&
   emmake make install) >/dev/null
  built "$name" "$dir" "$@"
}

# stb is header-only on the web: Debian's headers, with the implementations compiled by the game's
# own web build (the desktop links Debian's prebuilt libstb instead).
install_stb_headers() {
  [ -f /usr/include/stb/stb_image.h ] || die "stb headers missing: install libstb-dev"
  mkdir -p "$PREFIX/include/stb" "$PREFIX/lib/pkgconfig"
  cp -u /usr/include/stb/*.h "$PREFIX/include/stb/"
  cat >"$PREFIX/lib/pkgconfig/stb.pc" <<PC
includedir=$PREFIX/include
Name: stb
Description: stb headers (implementations compiled into the game)
Version: 0.0
Cflags: -I\${includedir}/stb -I\${includedir}
PC
}

deps() {
  command -v emcmake >/dev/null || die "emscripten is not installed (apt-get install emscripten)"
  mkdir -p "$DEPS/src" "$PREFIX"
  fetch_source "${SDL2_SRC[@]}"
  fetch_source "${MIXER_SRC[@]}"
  fetch_source "${PUGIXML_SRC[@]}"
  build_dep sdl2 "${SDL2_SRC[2]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_dep sdl2_mixer "${MIXER_SRC[2]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF
  build_dep pugixml "${PUGIXML_SRC[2]}" -DPUGIXML_BUILD_TESTS=OFF
  # Picture decoding: libpng (over zlib) and libjpeg-turbo, without SIMD (none in plain WebAssembly).
  fetch_source "${ZLIB_SRC[@]}"
  fetch_source "${PNG_SRC[@]}"
  fetch_source "${JPEG_SRC[@]}"
  build_configure_dep zlib "${ZLIB_SRC[2]}" --static
  build_dep libpng "${PNG_SRC[2]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  # Its type-size checks run a test program, which gives nonsense under emcmake; wasm32's sizes.
  build_dep libjpeg-turbo "${JPEG_SRC[2]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  # SDL2_mixer writes a pkg-config file for shared builds only; the game finds every library
  # through pkg-config, the same way as on the desktop.
  cat >"$PREFIX/lib/pkgconfig/SDL2_mixer.pc" <<PC
prefix=$PREFIX
Name: SDL2_mixer
Description: SDL2_mixer for the web (MP3 through dr_mp3)
Version: 2.6.2
Requires: sdl2
Libs: -L\${prefix}/lib -lSDL2_mixer
Cflags: -I\${prefix}/include/SDL2
PC
  install_stb_headers
}

game() {
  [ -d "$ASSETS" ] || die "no generated assets at $ASSETS: build the desktop first (./setup.sh build)"
  command -v python3 >/dev/null || die "python3 is needed to lay out the site (apt-get install python3)"
  # What the welcome menu needs is packed into the program's data file; the rest is fetched later.
  python3 "$ROOT/web/site.py" split "$ASSETS" "$OUT/first-assets"
  # pkg-config must see our web libraries only, never the desktop's in /usr; they are static, so
  # each brings what it links itself (libpng its zlib).
  PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig PKG_CONFIG_PATH= \
    emcmake cmake -S "$ROOT" -B "$OUT" -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DPKG_CONFIG_ARGN=--static \
    -DMARBLE_WEB_ASSETS="$OUT/first-assets" >/dev/null
  cmake --build "$OUT" -j "$JOBS"
  python3 "$ROOT/web/site.py" finish "$OUT/platform/web" "$ASSETS" "$OUT/site"
  say "built $OUT/site (publish this folder)"
}

case "${1:-all}" in
  deps) deps ;;
  game) game ;;
  all) deps; game ;;
  *) die "usage: $0 [deps|game|all]" ;;
esac
