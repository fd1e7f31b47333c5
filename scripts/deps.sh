#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing; with
# package names, those instead (the web build's and the browser test's own).
# usage: deps.sh [PACKAGE...]
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  rapidjson-dev libsqlite3-dev libpugixml-dev
  libcairo2-dev libpng-dev libmp3lame-dev libvorbis-dev fonts-dejavu-core
  desktop-file-utils appstream man-db
  fluidsynth timgm6mb-soundfont
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  clang libclang-rt-14-dev
)

if [ $# -gt 0 ]; then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y "${missing[@]}"
fi
