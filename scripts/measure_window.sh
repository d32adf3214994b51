#!/usr/bin/env bash
# Measures what the panel in a window costs: the panel runs under Xvfb at 1920 x 1080, flying the
# demonstration flight or standing still, with only the main panel or with sub-panels 2, 3 and 4
# open, and for each case the script reports the process's share of one core over the measured
# seconds (utime + stime from /proc/PID/stat), its resident memory at the end (VmRSS), its peak
# (VmHWM) and its threads. A measuring script, not a test: it checks no limit.
#
#   scripts/measure_window.sh [--seconds N] [--bin PANEL]... [--env NAME=VALUE]...
#
# --bin may be given more than once (a build before and after a change, measured in one run); the
# default is build/default/bin/panel. --env sets a variable for every panel run (e.g.
# SDL_FRAMEBUFFER_ACCELERATION=0). The pointer rests at the middle of the screen, where Xvfb puts
# it. Each panel run is bounded (the measured seconds and a few more) and stopped by its pid.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=60
warmup=5
bins=()
envs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --bin) bins+=("$(realpath "$2")"); shift 2 ;;
    --env) envs+=("$2"); shift 2 ;;
    *) echo "measure_window.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ ${#bins[@]} -gt 0 ] || bins=("$root/build/default/bin/panel")
for b in "${bins[@]}"; do
  [ -x "$b" ] || { echo "measure_window.sh: no panel at $b (build first)" >&2; exit 2; }
done

ticks=$(getconf CLK_TCK)
display=":$((90 + RANDOM % 400))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
panel_pid=""
cleanup() {
  [ -n "$panel_pid" ] && kill "$panel_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

printf '%-28s %-12s %8s %8s %8s %7s\n' "panel" "case" "core %" "RSS MB" "HWM MB" "threads"
for bin in "${bins[@]}"; do
  # The panel's data (sim folder) lies beside its build.
  folder=$(dirname "$(dirname "$bin")")
  for case in flying flying_open still still_open; do
    args=(show --size 1920x1080)
    case $case in flying*) args+=(--fly "$root/data/flights/lfpg_lfob.scn") ;; esac
    case $case in *_open) args+=(--open 2 --open 3 --open 4) ;; esac
    (cd "$folder" && exec env DISPLAY="$display" ${envs[@]+"${envs[@]}"} \
       timeout $((seconds + warmup + 20)) "$bin" "${args[@]}") >/dev/null 2>&1 &
    panel_pid=$!
    sleep "$warmup"
    DISPLAY="$display" xdotool mousemove 960 540 >/dev/null 2>&1 || true
    # timeout is the child; the panel is its child.
    pid=$(pgrep -P "$panel_pid" | head -1 || true)
    [ -n "$pid" ] || pid=$panel_pid
    if [ ! -e "/proc/$pid/stat" ]; then
      printf '%-28s %-12s %s\n' "${bin#"$root"/}" "$case" "did not run"
      panel_pid=""
      continue
    fi
    start=$(cpu_ticks "$pid")
    sleep "$seconds"
    end=$(cpu_ticks "$pid")
    rss=$(status_kb "$pid" VmRSS)
    hwm=$(status_kb "$pid" VmHWM)
    threads=$(status_kb "$pid" Threads)
    kill "$pid" 2>/dev/null || true
    wait "$panel_pid" 2>/dev/null || true
    panel_pid=""
    awk -v b="${bin#"$root"/}" -v c="$case" -v t=$((end - start)) -v hz="$ticks" -v s="$seconds" \
        -v r="$rss" -v h="$hwm" -v n="$threads" \
        'BEGIN { printf "%-28s %-12s %8.1f %8.1f %8.1f %7d\n", b, c, 100 * t / hz / s, r / 1024, h / 1024, n }'
  done
done
