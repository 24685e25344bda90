#!/bin/bash
# Installs what the game and its tests need on Debian 12 (run as root).
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
PACKAGES=(build-essential cmake pkg-config libsdl2-dev libglew-dev libglu1-mesa-dev libfreetype-dev
  portaudio19-dev libvorbis-dev libstb-dev libgtest-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri librsvg2-bin fonts-dejavu-core clang libclang-rt-14-dev)
# npm fetches the typeface at build time; a machine with Node.js from
# elsewhere already has it, and Debian's npm would conflict with that.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(npm)
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
