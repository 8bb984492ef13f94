#!/usr/bin/env bash
# ctest's web tests:  run.sh build    the web build (web/build.sh: libraries once, then the game)
#                     run.sh browser  browser-test.js on it in headless Chromium
#                     run.sh golden   golden-test.js: the golden plays in headless Chromium
#                     run.sh rating   rating-test.js: a level rated in the editor, in Web Workers
# Without the web toolchain (emscripten, Chromium, web/test's packages) a test is skipped (exit 77)
# with a line that says what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "web test skipped: $* (MARBLE_WEB_TESTS=1 ./setup.sh test installs the web toolchain)"; exit 77; }
command -v emcc >/dev/null || skip "emscripten is not installed"
[ -n "${CHROMIUM:-}" ] || command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  skip "Chromium is not installed (or name it in CHROMIUM)"
[ -d "$here/node_modules/puppeteer-core" ] || skip "puppeteer-core is not installed (cd web/test && npm ci)"
case "${1:-}" in
  build) exec "$here/../build.sh" ;;
  browser) exec node "$here/browser-test.js" ;;
  golden) exec node "$here/golden-test.js" ;;
  rating) exec node "$here/rating-test.js" ;;
  *) echo "usage: $0 build|browser|golden|rating" >&2; exit 2 ;;
esac
