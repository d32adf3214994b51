# FlightGear beside the panel, for scripts/flightgear.sh and scripts/flightgear_check.sh.
#   fg_start AIRCRAFT AIRPORT PORT LOG [OPTION...]   starts fgfs in the background (fg_pid)
#   fg_stop                                          stops it, by its pid
# The protocol files come from the build (build/default/flightgear/Protocol/, written from
# data/flightgear/*.map); FlightGear finds them through --data. It streams the table's
# properties to the panel's UDP PORT at 30 packets a second and reads the panel's events on
# PORT + 1, both on 127.0.0.1 unless FG_PANEL_HOST names the panel's machine.
fg_root=/usr/share/games/flightgear
fg_pid=""

fg_program() {
    command -v fgfs 2>/dev/null || echo /usr/games/fgfs
}

# The table the aircraft has (a320panel_c172p) or the generic one (a320panel).
fg_protocol_stem() { # AIRCRAFT PROTOCOL_DIR
    if [[ -f "$2/Protocol/a320panel_$1_out.xml" ]]; then echo "a320panel_$1"; else echo a320panel; fi
}

fg_start() { # AIRCRAFT AIRPORT PORT LOG [OPTION...]
    local aircraft="$1" airport="$2" port="$3" log="$4"
    shift 4
    local data="$PWD/build/default/flightgear" host="${FG_PANEL_HOST:-127.0.0.1}"
    [[ -f "$data/Protocol/a320panel_out.xml" ]] || { echo "flightgear: no protocol files in $data/Protocol (build first)" >&2; return 1; }
    local stem
    stem="$(fg_protocol_stem "$aircraft" "$data")"
    mkdir -p build/default/flightgear/home
    # FlightGear's start-up asks the session bus for things it can do without; with no bus, libdbus
    # would abort it.
    DBUS_FATAL_WARNINGS=0 FG_HOME="$PWD/build/default/flightgear/home" "$(fg_program)" \
        --fg-root="$fg_root" --data="$data" --aircraft="$aircraft" --airport="$airport" \
        --generic="socket,out,30,$host,$port,udp,${stem}_out" \
        --generic="socket,in,30,${FG_LISTEN_HOST:-127.0.0.1},$((port + 1)),udp,${stem}_in" \
        --timeofday=noon --disable-sound --disable-random-objects --disable-ai-traffic \
        --disable-real-weather-fetch --disable-terrasync --disable-splash-screen \
        --prop:/sim/rendering/shaders/quality-level=0 --prop:/sim/rendering/random-vegetation=false \
        --prop:/sim/rendering/random-buildings=false --prop:/sim/startup/save-on-exit=false \
        "$@" >"$log" 2>&1 &
    fg_pid=$!
}

fg_stop() {
    [[ -n "$fg_pid" ]] || return 0
    kill "$fg_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$fg_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$fg_pid" 2>/dev/null || true
    wait "$fg_pid" 2>/dev/null || true
    fg_pid=""
}
