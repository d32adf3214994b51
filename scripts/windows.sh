#!/usr/bin/env bash
# Builds every module as a 32-bit Windows DLL (the `windows` preset, i686 MinGW) and checks it:
#   - the exports of each .gau are exactly Linkage and ImportTable;
#   - it imports only the system's DLLs (kernel32, user32, gdi32, ddraw, dsound, msvcrt);
#   - under wine, the platform layer's kernel and user services do what the gauges rely on
#     (platform_check.exe);
#   - under wine, it loads, its records are right and every picture and click the artwork drew
#     for it is a Windows resource of the right type and number (gau_check.exe);
#   - under wine, the canvas scenes drawn by the Windows platform layer (DirectDraw surfaces and
#     GDI) equal the golden pictures drawn by a real GDI, pixel for pixel;
#   - under wine, every gauge's scenarios pass against the Windows modules, run by the Windows
#     build of the development host (panel.exe).
# Installs the packages of scripts/packages/windows.txt that are missing. Needs the Linux build
# (build/default), whose artwork, clicks and navdata programs draw the modules' resources.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

source scripts/lib/packages.sh
install_packages windows
if [ ! -x build/default/bin/artwork ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default -j 6 --target artwork clicks navdata canvas-run
fi

cmake --preset windows >/dev/null
cmake --build --preset windows -j 6

out=build/windows
failed=0
allowed='^(kernel32|user32|gdi32|ddraw|dsound|msvcrt)\.dll$'
echo "== exports and imports"
for gau in "$out"/sim/Gauges/*.gau; do
    name=$(basename "$gau")
    exports=$(i686-w64-mingw32-objdump -p "$gau" |
              sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | grep -E '^\s+\[ *[0-9]+\]' |
              awk '{print $NF}' | sort | tr '\n' ' ')
    imports=$(i686-w64-mingw32-objdump -p "$gau" | awk '/DLL Name:/ {print tolower($3)}' | sort | tr '\n' ' ')
    if [ "$exports" != "ImportTable Linkage " ]; then
        echo "$name: exports $exports"; failed=1
    fi
    for dll in $imports; do
        if ! [[ $dll =~ $allowed ]]; then echo "$name: imports $dll"; failed=1; fi
    done
    echo "$name: exports $exports| imports $imports"
done

export WINEPREFIX="$root/build/windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 || true
    # The fonts: Arial and Courier New are their metric-compatible Liberation faces, as on Linux.
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ /d 'Liberation Mono' /f >/dev/null 2>&1
fi

echo "== the platform layer's kernel and user services under wine"
(cd "$out" && wine bin/platform_check.exe) || failed=1

echo "== loading the modules under wine"
for gau in "$out"/sim/Gauges/*.gau; do
    name=$(basename "$gau" .gau)
    wanted=()
    for file in "$out/resources/$name"/*; do
        [ -e "$file" ] || continue
        stem=$(basename "$file"); stem=${stem%.*}
        wanted+=("${stem%_*}:${stem##*_}")
    done
    if ! wine "$out/bin/gau_check.exe" "Z:$root/$gau" "${wanted[@]}"; then failed=1; fi
done

echo "== canvas scenes under wine against the golden pictures"
pictures="$out/canvas"
mkdir -p "$pictures"
for scn in tests/canvas/scenes/*.scn; do
    scene=$(basename "$scn" .scn)
    if ! wine "$out/bin/canvas-run.exe" "Z:$root/$scn" "Z:$root/$pictures/$scene.bmp"; then
        echo "$scene: not drawn"; failed=1; continue
    fi
    printf '%s: ' "$scene"
    if ! python3 scripts/bmp_diff.py "$pictures/$scene.bmp" "tests/canvas/golden/$scene.bmp"; then failed=1; fi
done

echo "== every gauge's scenarios against the Windows modules under wine (panel.exe)"
# Six at a time, each run's named records in a namespace of its own (one wine server serves them
# all, as one Windows session would).
results="$out/scenario-output"
rm -rf "$results"
mkdir -p "$results"
run_scenario() { # SCENARIO [WINDOWS SIMULATOR FOLDER] [LINUX SIMULATOR FOLDER]
    local scn=$1 gauge stem
    sim="${2:-$out/sim}"
    linux_sim="${3:-build/default/sim}"
    gauge=${scn#gauges/}; gauge=${gauge%%/*}
    stem=$(basename "$scn" .scn)
    mkdir -p "$results/$gauge"
    if panel_run "$root/$scn" "$gauge" "$stem" >"$results/$gauge/$stem.log" 2>&1; then
        echo "ok $scn"
    elif grep -q 'pixels differ from .*golden' "$results/$gauge/$stem.log" &&
         pictures_outside_text "$scn" "$gauge" "$stem" >>"$results/$gauge/$stem.log" 2>&1; then
        echo "ok $scn (its pictures equal the Linux build's outside text)"
    else
        echo "FAILED $scn: $(grep -m1 FAILED "$results/$gauge/$stem.log")"
    fi
}
panel_run() { # SCENARIO GAUGE STEM
    wine "$out/bin/panel.exe" run "Z:$1" --sim "Z:$root/$sim" --out "Z:$root/$results/$2" \
        --shared-namespace "scn.$2.$3"
}
# A display's golden pictures are the Linux build's, text and all; the Windows build's text is
# GDI's and may differ by a pixel or a glyph's shape. Such a scenario passes when, run without its
# picture expectations, all else holds, and each of its pictures equals the Linux build's outside
# text: both builds draw them without text (PANEL_CANVAS_NO_TEXT), each from the scenario with only
# its picture expectations (which then write the pictures), and they must be equal pixel for pixel.
pictures_outside_text() { # SCENARIO GAUGE STEM
    local scn=$1 gauge=$2 stem=$3 tests relative here work golden copy goldens result=0
    tests="gauges/$gauge/tests"
    relative=${scn#"$tests"/}
    here=$(dirname "$relative")
    work="$results/$gauge/$stem.pictures"
    rm -rf "$work"
    mkdir -p "$work"
    for copy in others windows linux; do cp -r "$tests" "$work/$copy"; done
    goldens=$(awk '/^expect picture /{print $5}' "$scn" | sort -u)
    grep -v '^expect picture ' "$scn" >"$work/others/$relative"
    awk '!/^expect / || /^expect picture /' "$scn" >"$work/windows/$relative"
    cp "$work/windows/$relative" "$work/linux/$relative"
    for golden in $goldens; do rm -f "$work/windows/$here/$golden" "$work/linux/$here/$golden"; done
    panel_run "$root/$work/others/$relative" "$gauge" "$stem" || result=1
    PANEL_CANVAS_NO_TEXT=1 PANEL_UPDATE_PICTURES=1 panel_run "$root/$work/windows/$relative" "$gauge" "$stem" || result=1
    PANEL_CANVAS_NO_TEXT=1 PANEL_UPDATE_PICTURES=1 build/default/bin/panel run "$work/linux/$relative" \
        --sim "$linux_sim" --out "$results/$gauge" || result=1
    for golden in $goldens; do
        printf '%s without text: ' "$golden"
        python3 scripts/bmp_diff.py "$work/windows/$here/$golden" "$work/linux/$here/$golden" || result=1
    done
    return $result
}
export -f run_scenario panel_run pictures_outside_text
export root out results sim linux_sim
ls gauges/*/tests/*.scn | xargs -P 6 -I{} bash -c 'run_scenario {}' | tee "$results/summary.txt"
# The navigation display's database error, on a simulator folder whose NavData lacks apt.dat.
run_scenario gauges/crt_nd/tests/without_airports/database_error.scn "$out/gauges/crt_nd/sim_without_airports" \
    build/default/gauges/crt_nd/sim_without_airports |
    tee -a "$results/summary.txt"
known=$(awk '!/^#/ && NF {print $1}' scripts/windows_known_failures.txt)
while read -r verdict scn rest; do
    [ "$verdict" = FAILED ] || { grep -qx "${scn}" <<<"$known" && echo "known failure passes now: $scn (take it off scripts/windows_known_failures.txt)"; continue; }
    scn=${scn%:}
    if grep -qx "$scn" <<<"$known"; then echo "known failure: $scn"; else failed=1; fi
done <"$results/summary.txt"
echo "$(grep -c '^ok' "$results/summary.txt") of $(wc -l <"$results/summary.txt") scenarios passed"
wineserver -w || true

if [ "$failed" != 0 ]; then echo "windows: FAILED"; exit 1; fi
echo "windows: all checks passed"
