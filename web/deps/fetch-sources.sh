#!/usr/bin/env bash
# Fetches the Debian source packages of the image libraries into $1 with apt's
# source download, through a sources list of our own: the machine's apt set-up
# is left as it is. Versions are those of Debian 12's main archive; the
# security archive serves no source packages here.
set -euo pipefail
dest=$1
source "$(dirname "$0")/versions.sh"

mkdir -p "$dest/apt/sources.list.d" "$dest/apt/lists/partial" "$dest/apt/cache/archives/partial"
cat >"$dest/apt/sources.list.d/debian-src.sources" <<SOURCES
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
apt_opts=(-o Dir::Etc::SourceList=/dev/null
  -o "Dir::Etc::SourceParts=$dest/apt/sources.list.d"
  -o "Dir::State::Lists=$dest/apt/lists"
  -o "Dir::Cache=$dest/apt/cache"
  -o APT::Sandbox::User=root -qq)
apt-get "${apt_opts[@]}" update
cd "$dest"
apt-get "${apt_opts[@]}" source "zlib=$ZLIB_DEB" "libpng1.6=$LIBPNG_DEB" \
  "libjpeg-turbo=$LIBJPEG_DEB" "openjpeg2=$OPENJPEG_DEB" >/dev/null
