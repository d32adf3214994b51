#!/usr/bin/env bash
# Builds a preset and runs the whole test suite.
#   scripts/test.sh [PRESET]       PRESET: default (the default), asan or tsan
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/setup.sh "$preset"
source scripts/lib/packages.sh
install_packages browser # the web pages' tests run in Chromium
ctest --preset "$preset" -j "$(nproc)"
