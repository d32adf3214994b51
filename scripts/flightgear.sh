#!/usr/bin/env bash
# The panel as the glass cockpit of a running FlightGear:
#   scripts/flightgear.sh [AIRCRAFT] [AIRPORT]     default: c172p at KSFO, in the air
# Installs FlightGear when it is missing, builds the panel (and with it the protocol files),
# starts FlightGear with them beside the panel, runs `panel show --flightgear PORT` and stops
# FlightGear when the panel closes. FG_PORT sets the port (default 5600; FlightGear's input is
# FG_PORT + 1); FG_OPTIONS adds options of FlightGear's (--in-air --altitude=3000 --vc=100 by
# default; FG_OPTIONS="" starts on the runway). Without a display both run under Xvfb and the
# panel draws build/default/panel.png after PANEL_SECONDS (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
aircraft="${1:-c172p}"
airport="${2:-KSFO}"
port="${FG_PORT:-5600}"
read -r -a fg_options <<<"${FG_OPTIONS---in-air --altitude=3000 --vc=100}"

source scripts/lib/packages.sh
source scripts/lib/flightgear.sh
install_packages flightgear
scripts/setup.sh default >/dev/null

xvfb_pid=""
cleanup() {
    fg_stop
    [[ -z "$xvfb_pid" ]] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM

panel_options=()
if [[ -z "${DISPLAY:-}" ]]; then
    Xvfb :93 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=:93
    panel_options=(--png build/default/panel.png --seconds "${PANEL_SECONDS:-30}")
    export LIBGL_ALWAYS_SOFTWARE=1
fi
fg_start "$aircraft" "$airport" "$port" build/default/flightgear/fgfs.log "${fg_options[@]}"
echo "flightgear: FlightGear $aircraft at $airport started (pid $fg_pid, log build/default/flightgear/fgfs.log)"
build/default/bin/panel show --flightgear "$port" "${panel_options[@]}"
