#!/usr/bin/env bash
# Installs the Debian packages of scripts/packages/build.txt that are missing, then configures and
# builds a preset.
#   scripts/setup.sh [PRESET]      PRESET: default (the default), asan or tsan
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

source scripts/lib/packages.sh
source scripts/lib/build.sh
install_packages build

jobs="$(nproc)"
cmake --preset "$preset" >/dev/null
build_preset "$preset" "$jobs"
