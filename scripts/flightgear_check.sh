#!/usr/bin/env bash
# The panel against a real FlightGear (CI runs it after the Linux suite):
#   scripts/flightgear_check.sh
# Starts Xvfb and FlightGear (the Cessna 172P in the air over KSFO, 3000 ft, 100 knots) with the
# build's protocol files, waits for FlightGear (at most FG_START_SECONDS, 360 by default), pauses
# it so that the panel and FlightGear's telnet server describe the same moment, then runs a
# scenario that follows it: the panel's altitude, airspeed, heading, pitch and bank must equal
# FlightGear's, one click on the control panel's heading knob must move FlightGear's heading bug
# by one degree, and the PFD of the followed flight is written to
# build/default/flightgear/check/pfd.png to be looked at. Then, with FlightGear flying again, the
# whole panel follows it in a 1920x1080 window for 20 s and the processor time it took is told.
# Everything it started is stopped by its pid; a failure says which step failed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/lib/packages.sh
source scripts/lib/flightgear.sh
# Installing FlightGear on a fresh machine takes what the download takes; the check itself, from
# Xvfb's start to the last measurement, is bounded: FlightGear's start by FG_START_SECONDS, the
# scenario by 2 minutes, the whole by 10.
if [[ -z "${FG_CHECK_BOUNDED:-}" ]]; then
    install_packages flightgear
    FG_CHECK_BOUNDED=1 exec timeout 600 "$PWD/scripts/flightgear_check.sh" "$@"
fi

out=build/default/flightgear/check
mkdir -p "$out"
port="${FG_CHECK_PORT:-5710}" telnet=$((port + 2))
start_seconds="${FG_START_SECONDS:-360}"
panel=build/default/bin/panel
[[ -x "$panel" ]] || { echo "flightgear check: no $panel (build first: scripts/test.sh default)" >&2; exit 1; }

xvfb_pid="" panel_pid=""
cleanup() {
    [[ -z "$panel_pid" ]] || kill "$panel_pid" 2>/dev/null || true
    fg_stop
    [[ -z "$xvfb_pid" ]] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 143' TERM INT
fail() {
    echo "flightgear check: FAILED: $*" >&2
    echo "  (FlightGear's log: $out/fgfs.log)" >&2
    exit 1
}

display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
sleep 1
kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start on $display"

started=$(date +%s)
fg_start c172p KSFO "$port" "$out/fgfs.log" --in-air --altitude=3000 --vc=100 --heading=280 \
    --telnet="$telnet" --geometry=800x600

# FlightGear's telnet server in data mode: one value a line.
fg_get() { # PATH...
    local path
    exec 3<>"/dev/tcp/127.0.0.1/$telnet" || return 1
    printf 'data\r\n' >&3
    for path in "$@"; do printf 'get %s\r\n' "$path" >&3; done
    for path in "$@"; do IFS= read -r -t 5 line <&3 && echo "${line%$'\r'}"; done
    exec 3<&-
}
fg_set() { # PATH VALUE
    exec 3<>"/dev/tcp/127.0.0.1/$telnet" || return 1
    printf 'data\r\nset %s %s\r\n' "$1" "$2" >&3
    exec 3<&-
}

until [[ "$(fg_get /sim/fdm-initialized 2>/dev/null)" == true ]]; do
    kill -0 "$fg_pid" 2>/dev/null || fail "FlightGear ended during its start"
    (($(date +%s) - started < start_seconds)) || fail "FlightGear did not start within $start_seconds s"
    sleep 2
done
echo "flightgear check: FlightGear started in $(($(date +%s) - started)) s"
sleep 10 # the Cessna settles in its flight; its panel instruments come up

# The Cessna's heading bug starts unset: the pilot sets it.
fg_set /autopilot/settings/heading-bug-deg 250
# The same moment on both sides: FlightGear paused, its packets go on.
fg_set /sim/freeze/master true
fg_set /sim/freeze/clock true
sleep 1
read -r -d '' altitude airspeed heading pitch roll bug < <(fg_get /instrumentation/altimeter/indicated-altitude-ft \
    /instrumentation/airspeed-indicator/indicated-speed-kt /orientation/heading-magnetic-deg \
    /orientation/pitch-deg /orientation/roll-deg /autopilot/settings/heading-bug-deg; printf '\0') || true
for value in "$altitude" "$airspeed" "$heading" "$pitch" "$roll" "$bug"; do
    [[ "$value" =~ ^-?[0-9.]+(e-?[0-9]+)?$ ]] || fail "FlightGear's telnet server gave '$value' for a number"
done
echo "flightgear check: FlightGear holds altitude $altitude ft, airspeed $airspeed kt, heading $heading, pitch $pitch, roll $roll, heading bug $bug"
# The packets carry the values as 6-decimal text of FlightGear's single-precision copies of its
# properties; 0.01 covers that rounding (the aircraft is paused: no motion between the two reads).
tolerance=0.01
negate() { awk -v v="$1" 'BEGIN { printf "%.6f", -v }'; }
plus_one() { awk -v v="$1" 'BEGIN { v += 1; if (v >= 360) v -= 360; printf "%.6f", v }'; }
cat >"$out/check.scn" <<SCN
# Written by scripts/flightgear_check.sh: the panel following a paused FlightGear.
gauge crt_pfd at 0 0
gauge mcp_panel at 0 700
source flightgear 127.0.0.1:$port
wait packets 1 30
time +6
wait packets 5 10
frame 3
expect var ALTITUDE $altitude $tolerance
expect var AIRSPEED $airspeed $tolerance
expect var HEADING $heading $tolerance
expect var PITCH $(negate "$pitch") $tolerance
expect var BANK $(negate "$roll") $tolerance
expect var AP_HEADING $bug $tolerance
png pfd.png crt_pfd
click mcp_panel 410 55
frame
expect var AP_HEADING $(plus_one "$bug") $tolerance
wait packets 10 10
frame
expect var AP_HEADING $(plus_one "$bug") $tolerance
SCN
timeout 120 "$panel" run "$out/check.scn" --out "$out" || fail "the panel did not follow FlightGear (scenario $out/check.scn)"
sleep 1
moved=$(fg_get /autopilot/settings/heading-bug-deg)
awk -v a="$moved" -v b="$(plus_one "$bug")" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d < 0.01 || d > 359.99) }' ||
    fail "FlightGear's heading bug is $moved after one click on the heading knob, expected $(plus_one "$bug")"
echo "flightgear check: one click on the heading knob moved FlightGear's heading bug from $bug to $moved"
echo "flightgear check: the followed flight's PFD is $root/$out/pfd.png"

# Processor time of the whole panel in a 1920x1080 window for 20 s: following FlightGear (flying
# again) at 30 packets a second, and beside it flying its built-in aircraft.
fg_set /sim/freeze/master false
fg_set /sim/freeze/clock false
processor_time() { # WHAT OPTION...
    local what="$1" seconds=20 stat ticks
    shift
    "$panel" show --size 1920x1080 "$@" >"$out/show.log" 2>&1 &
    panel_pid=$!
    sleep "$seconds"
    kill -0 "$panel_pid" 2>/dev/null || fail "panel show $* ended early: $(tail -3 "$out/show.log")"
    read -r -a stat <"/proc/$panel_pid/stat"
    ticks=$(getconf CLK_TCK)
    awk -v u="${stat[13]}" -v s="${stat[14]}" -v t="$ticks" -v w="$seconds" -v what="$what" \
        'BEGIN { printf "flightgear check: the panel at 1920x1080 %s: %.2f s of processor time in %d s (%.0f %% of one core)\n", what, (u + s) / t, w, 100 * (u + s) / t / w }'
    kill "$panel_pid"
    wait "$panel_pid" 2>/dev/null || true
    panel_pid=""
}
processor_time "following FlightGear at 30 packets a second" --flightgear "$port"
processor_time "flying its built-in aircraft (the demonstration flight)" --fly "$root/data/flights/lfpg_lfob.scn"
echo "flightgear check: passed"
