#!/usr/bin/env bash
# Unpacks Debian bookworm's source package PKG, which must be upstream version VERSION, into
# DEST/DIR, once. apt checks every downloaded file against the archive's signed index, so nothing
# unverified is built. apt runs on a private configuration under DEST/download/apt (a deb-src list
# for bookworm main and its own index): the machine's apt sources and lists are never changed, and
# no root is needed.
#   tools/debian-source.sh PKG VERSION DIR DEST
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: $0 PKG VERSION DIR DEST" >&2; exit 2; }
pkg=$1 upstream=$2 dir=$3 dest=$4
[ -d "$dest/$dir" ] && exit 0

die() { echo "debian-source: $*" >&2; exit 1; }
command -v dpkg-source >/dev/null || die "dpkg-source is missing (package dpkg-dev)"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -f "$keyring" ] || die "the Debian archive keyring is missing ($keyring, package debian-archive-keyring)"

download=$dest/download
state=$download/apt
# The mirror the machine's own bookworm entries use, else Debian's main one.
lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
uri=$(grep -Ehs '^[[:space:]]*URIs:.*/debian/?$|^[[:space:]]*deb[[:space:]].*/debian/?[[:space:]]+bookworm[[:space:]]' "${lists[@]}" |
      grep -Eo 'https?://[^[:space:]]+/debian/?' | head -n 1 || true)
uri=${uri:-http://deb.debian.org/debian}
apt_options=(-o "Dir::Etc::SourceList=$state/sources.list" -o "Dir::Etc::SourceParts=$state/sources.list.d"
             -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache" -o "Debug::NoLocking=1")
# As root, apt would hand the download to its _apt user, who cannot write into our tree.
[ "$(id -u)" -eq 0 ] && apt_options+=(-o APT::Sandbox::User=root)
if [ ! -f "$state/updated" ]; then
  mkdir -p "$state/sources.list.d" "$state/lists/partial" "$state/cache/archives/partial"
  echo "deb-src [signed-by=$keyring] $uri bookworm main" >"$state/sources.list"
  echo "debian-source: reading bookworm's source index ($uri)"
  apt-get "${apt_options[@]}" update >/dev/null || die "cannot read bookworm's source index from $uri"
  touch "$state/updated"
fi

echo "debian-source: fetching the source of $pkg $upstream"
(cd "$download" && apt-get "${apt_options[@]}" source --download-only "$pkg" >/dev/null) ||
  die "cannot fetch the source package $pkg"
dsc=$(ls "$download/${pkg}_${upstream}"[-+.~]*.dsc 2>/dev/null | tail -n 1 || true)
[ -n "$dsc" ] || die "the source of $pkg is not version $upstream"
# The files were checked by apt against the signed index; the maintainer's own signature would need
# the Debian keyring, which a build machine need not have.
rm -rf "$download/$dir"
dpkg-source --no-check -x "$dsc" "$download/$dir" >/dev/null
mv "$download/$dir" "$dest/$dir"
