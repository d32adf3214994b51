#!/usr/bin/env bash
# Builds the panel and shows it: renders the demonstration scenario and says where the picture is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh default
build/default/bin/panel run scenarios/demo.scn --out build/default
