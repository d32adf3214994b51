#!/usr/bin/env bash
# Builds a simulator folder's navigation database from FlightGear's navigation data (nav.dat and
# fix.dat: ILS localizers with their glideslopes and markers, DMEs, intersections) with
# OurAirports' runways, instead of the OurAirports database the build and the release hold.
#   scripts/navdata_flightgear.sh [FLIGHTGEAR_DATA_DIR] [SIM_DIR]
# FLIGHTGEAR_DATA_DIR: FlightGear's data folder (holding Navaids/nav.dat.gz); by default $FG_ROOT,
# else the first of /usr/share/games/flightgear and /usr/share/flightgear that holds the files
# (Debian's flightgear-data-base: scripts/packages/flightgear.txt).
# SIM_DIR: the simulator folder whose NavData/ is written. By default build/default/sim_flightgear,
# a simulator folder beside the build's own whose other entries (gauges, panel) link to it, so
# that the build's folder keeps the database its tests expect:
#   build/default/bin/panel show --sim build/default/sim_flightgear --fly data/flights/lfpg_lfob_ils.scn
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

has_navaids() { [[ -f "$1/Navaids/nav.dat.gz" || -f "$1/Navaids/nav.dat" ]]; }

data="${1:-}"
if [[ -z "$data" ]]; then
  for candidate in "${FG_ROOT:-}" /usr/share/games/flightgear /usr/share/flightgear; do
    if [[ -n "$candidate" ]] && has_navaids "$candidate"; then data="$candidate"; break; fi
  done
fi
if [[ -z "$data" ]] || ! has_navaids "$data"; then
  echo "navdata_flightgear: no FlightGear data folder with Navaids/nav.dat.gz found${data:+ at $data}" >&2
  echo "  install it (apt-get install flightgear-data-base) or name the folder: $0 FLIGHTGEAR_DATA_DIR" >&2
  exit 2
fi

scripts/setup.sh default >/dev/null
sim="${2:-$root/build/default/sim_flightgear}"
mkdir -p "$sim"
if [[ -z "${2:-}" ]]; then
  for entry in "$root"/build/default/sim/*; do
    name=$(basename "$entry")
    [[ "$name" == NavData ]] || ln -sfn "$entry" "$sim/$name"
  done
fi
build/default/bin/navdata --flightgear "$data" "$root/data/ourairports" "$sim/NavData"
echo "navdata_flightgear: $sim/NavData built from $data"
