#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need; only what is missing.
set -euo pipefail
packages=(cmake make g++ pkg-config libpng-dev libjpeg62-turbo-dev zlib1g-dev
  # OpenJPEG: the upload coded as the viewer codes it.
  libopenjp2-7-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format qt6-base-dev
  xvfb xauth desktop-file-utils
  # Answers the desktop program's boxes in the command-line mode test.
  xdotool
  # Wine's Tahoma-metric face: the windows' designed font on a fresh machine.
  fonts-wine
  # A typical desktop's faces (Ghostscript and ImageMagick bring URW's): the
  # window tests also run under them, without Tahoma.
  fonts-urw-base35 fonts-liberation2
  # cpack -G DEB finds the packages' dependencies with dpkg-shlibdeps;
  # lintian checks the packages as Debian's archive would.
  dpkg-dev lintian
  # appstreamcli validates the desktop program's metainfo.
  appstream
  # The browser edition: its compiler and the browser its tests drive.
  emscripten chromium)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
bash "$(dirname "$0")/install-web-deps.sh"
