#!/usr/bin/env bash
# Remakes the README's pictures in docs/ from the build: the welcome menu, level 1 at a combo and
# its won screen, the options and records screens, the level editor and its rating, the player's own levels, drawn offscreen (no display needed) by tools/docshots.
#   tools/docshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" --target docshots -j "$(nproc)"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/tools/docshots/docshots" docs
# Each picture stays small enough to keep in the repository.
for f in docs/menu.png docs/play.png docs/won.png docs/options.png docs/records.png docs/editor.png docs/rating.png docs/mylevels.png docs/rename.png; do
  size=$(stat -c %s "$f")
  if [ "$size" -ge 300000 ]; then
    echo "docshots.sh: $f is $size bytes, over 300 KB" >&2
    exit 1
  fi
done
