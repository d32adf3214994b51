#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), then configures and builds a preset.
#   scripts/setup.sh [PRESET]      PRESET: default (the default), asan or tsan
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

packages=(build-essential cmake pkg-config g++-multilib
          libfreetype-dev libfontconfig-dev fonts-liberation libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev libsdl2-dev sox
          xvfb libxtst-dev libxfixes-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
