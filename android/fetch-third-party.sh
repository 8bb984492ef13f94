#!/usr/bin/env bash
# Unpacks the sources the phone build compiles itself (pugixml, stb, libpng, libjpeg-turbo) from
# Debian bookworm's source packages, the versions the desktop build links, into DIR (default
# android/third_party). Configure the phone build with -DMARBLE_THIRD_PARTY_DIR=DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dest=${1:-$here/third_party}
mkdir -p "$dest"
fetch="$here/../tools/debian-source.sh"
"$fetch" pugixml 1.13 pugixml "$dest"
"$fetch" libstb 0.0 stb "$dest"
"$fetch" libpng1.6 1.6.39 libpng "$dest"
"$fetch" libjpeg-turbo 2.1.5 libjpeg_turbo "$dest"
rm -rf "$dest/download"
echo "third-party sources in $dest"
