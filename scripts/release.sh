#!/usr/bin/env bash
# Makes the release: build/a320_panel.zip, laid out like the simulator's folder, to be unpacked
# into it:
#   Gauges\*.gau                      the 32-bit Windows modules (the `windows` preset)
#   Gauges\*.cfg                      the CRT displays' own files, where the build has them
#   NavData\*.dat                     the navigation display's database
#   Aircraft\A320\Panel\panel.cfg     the A320's panel and its pictures
#   README.txt                        for the simulator's user: where each file goes, which keys
# Builds the Linux tree (its navdata and artwork programs draw the data and pictures) and the
# Windows modules (scripts/windows.sh, which also checks them) first.
#   scripts/release.sh [OUT.zip]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="${1:-$root/build/a320_panel.zip}"

source scripts/lib/packages.sh
install_packages release
cmake --preset default >/dev/null
cmake --build --preset default -j 6 --target default_panel navdata_files artwork clicks navdata canvas-run
scripts/windows.sh

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Gauges" "$stage/NavData" "$stage/Aircraft/A320/Panel"
cp build/windows/sim/Gauges/*.gau "$stage/Gauges/"
for cfg in build/windows/sim/Gauges/*.cfg; do
    [ -e "$cfg" ] && cp "$cfg" "$stage/Gauges/"
done
cp build/default/sim/NavData/* "$stage/NavData/"
cp build/default/sim/Aircraft/A320/Panel/* "$stage/Aircraft/A320/Panel/"
# Windows line ends for the text files the simulator and its user read.
sed 's/$/\r/' scripts/release_readme.txt > "$stage/README.txt"
sed -i 's/\r*$/\r/' "$stage/Aircraft/A320/Panel/panel.cfg"

rm -f "$out"
(cd "$stage" && zip -q -r -X "$out" README.txt Gauges NavData Aircraft)
echo "wrote $out"
unzip -l "$out" | tail -n +4 | awk 'NF==4 {print "  " $4}'
