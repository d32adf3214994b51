#!/usr/bin/env bash
# Builds the panel and shows it in a window; on a machine without a display it says so and draws
# the panel into build/default/panel.png instead. Options go to `panel show` (see the README);
# `scripts/panel.sh demo` flies the demonstration flight from Paris Charles de Gaulle to Beauvais.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
scripts/setup.sh default
cd build/default
if [ "${1:-}" = demo ]; then
  shift
  exec bin/panel show --fly "$root/data/flights/lfpg_lfob.scn" "$@"
fi
exec bin/panel show "$@"
