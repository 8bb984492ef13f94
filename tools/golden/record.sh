#!/bin/sh
# Records the golden plays (tests/golden) again, on purpose: after a change to the game's rules
# that moves where the recorded plays end. Builds the recorder in BUILD_DIR (default build), then
# review the change with `git diff tests/golden` and commit it. Exit status 3: recorded, but the set
# lacks a won or a lost play or a power-up kind (it says which): change a seed or a skill in plays.txt.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD" --target golden-record -j "${JOBS:-6}"
exec "$BUILD/tools/golden/golden-record" "$ROOT/tests/golden"
