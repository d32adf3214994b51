#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UBSan) and runs them.
#   scripts/fuzz.sh [TARGET|all] [SECONDS]     default: all targets, 60 seconds each
# Each run first replays fuzz/regressions/TARGET/ (inputs earlier runs found), then fuzzes from
# the seeds in fuzz/corpus/TARGET/ with a working corpus in build/fuzz/corpus/TARGET/. A finding
# is written to fuzz/regressions/TARGET/ (to be committed with its fix) and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:-all}"
seconds="${2:-60}"
targets=(wave picture panel_config scene scenario_line scenario navdb gps_plan panel_key pfd_config
         flightgear_nav flightgear_packet window_state navdata_csv web_input web_request)
[[ "$target" == all ]] || targets=("$target")

source scripts/lib/packages.sh
install_packages fuzz
scripts/setup.sh default >/dev/null # the simulator folder the scenario target loads gauges from
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzzers >/dev/null

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" # no audio device is probed
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
status=0
for t in "${targets[@]}"; do
  program="build/fuzz/bin/fuzz_$t"
  [[ -x "$program" ]] || { echo "fuzz: no target '$t'"; exit 2; }
  regressions="fuzz/regressions/$t"
  corpus="build/fuzz/corpus/$t"
  mkdir -p "$regressions" "$corpus"
  if compgen -G "$regressions/*" >/dev/null; then
    echo "== $t: replaying $(ls "$regressions" | wc -l) regression inputs"
    "$program" -runs=0 "$regressions"/* >/dev/null 2>"build/fuzz/$t.replay.log" ||
      { echo "fuzz: $t fails on a regression input:"; tail -30 "build/fuzz/$t.replay.log"; status=1; continue; }
  fi
  echo "== $t: fuzzing for $seconds s"
  if "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -artifact_prefix="$regressions/" "$corpus" "fuzz/corpus/$t" \
       >"build/fuzz/$t.log" 2>&1; then
    grep -E '^Done [0-9]+ runs' "build/fuzz/$t.log" | sed "s/^/   $t: /"
  else
    echo "fuzz: $t found a fault (input kept in $regressions/):"
    tail -40 "build/fuzz/$t.log"
    status=1
  fi
done
exit $status
