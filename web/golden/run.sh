#!/usr/bin/env bash
# ctest's web.golden: the golden plays played by the web build's golden-check under node. Skipped
# (exit 77), with the reason, where the web build is not there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${WEB_BUILD_DIR:-$root/build-web}
check=$out/web/golden/golden-check.js
command -v emcc >/dev/null || { echo "web.golden skipped: emscripten is not installed (MARBLE_WEB_TESTS=1 ./setup.sh test installs it)"; exit 77; }
[ -f "$check" ] || { echo "web.golden skipped: no $check (web/build.sh makes it)"; exit 77; }
exec node "$check" "$root/tests/golden"
