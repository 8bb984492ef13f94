#!/usr/bin/env bash
# Unpacks Debian bookworm's source package PKG, which must be upstream version VERSION, into
# DEST/DIR, once. apt checks every downloaded file against the archive's signed index, so nothing
# unverified is built; a deb-src entry for bookworm main is added when the machine has none.
#   tools/debian-source.sh PKG VERSION DIR DEST
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 PKG VERSION DIR DEST" >&2; exit 2; }
pkg=$1 upstream=$2 dir=$3 dest=$4
[ -d "$dest/$dir" ] && exit 0

die() { echo "debian-source: $*" >&2; exit 1; }
# sudo asks for a password only where someone can type it.
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; elif [ -t 0 ]; then sudo "$@"; else sudo -n "$@"; fi; }

lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
if ! grep -Eqs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' "${lists[@]}"; then
  uri=$(grep -Ehs '^[[:space:]]*URIs:.*/debian/?$|^[[:space:]]*deb[[:space:]].*/debian/?[[:space:]]+bookworm[[:space:]]' "${lists[@]}" |
        grep -Eo 'https?://[^[:space:]]+/debian/?' | head -n 1 || true)
  uri=${uri:-http://deb.debian.org/debian}
  echo "debian-source: adding a deb-src entry for bookworm main ($uri)"
  as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null <<SRC
Types: deb-src
URIs: $uri
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
  as_root apt-get update
fi
command -v dpkg-source >/dev/null || die "dpkg-source is missing (package dpkg-dev)"

download=$dest/download
mkdir -p "$download"
echo "debian-source: fetching the source of $pkg $upstream"
# As root, apt would hand the download to its _apt user, who cannot write into our tree.
sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
(cd "$download" && apt-get source "${sandbox[@]}" -t bookworm --download-only "$pkg" >/dev/null) ||
  die "cannot fetch the source package $pkg"
dsc=$(ls "$download/${pkg}_${upstream}"[-+.~]*.dsc 2>/dev/null | tail -n 1 || true)
[ -n "$dsc" ] || die "the source of $pkg is not version $upstream"
# The files were checked by apt against the signed index; the maintainer's own signature would need
# the Debian keyring, which a build machine need not have.
rm -rf "$download/$dir"
dpkg-source --no-check -x "$dsc" "$download/$dir" >/dev/null
mv "$download/$dir" "$dest/$dir"
