#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package the build, the game and the tests need.
# Runs as root (or through sudo); does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ccache
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev
  fonts-ipafont-gothic fonts-dejavu-core
  libjpeg62-turbo-dev libturbojpeg0-dev
  libasound2-dev libfluidsynth-dev timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils x11-apps imagemagick openbox
  python3 python3-pil python3-mido libsmf-dev libportsmf-dev libdrumstick-dev qtbase5-dev
  dpkg-dev debhelper fakeroot file lintian desktop-file-utils appstream strace sox
  abigail-tools doxygen
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
