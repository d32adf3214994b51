#!/usr/bin/env bash
# Builds the panel and shows it in a window; on a machine without a display it says so and draws
# the panel into build/default/panel.png instead. Options go to `panel show` (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default
cd build/default
exec bin/panel show "$@"
