#!/bin/bash
# Regenerates the golden pictures of the canvas tests with a real GDI: builds the GDI reference
# program with the MinGW cross-compiler and runs it under wine (headless; wine's warnings about
# the missing display are expected) on every scene in tests/canvas/scenes.
#
#   tools/gdi_reference/regenerate.sh [SCENE...]     (default: all scenes)
#
# Installs the packages of scripts/packages/windows.txt that are missing. "Arial" is
# replaced by its metric-compatible Liberation Sans in the wine prefix, as the canvas does.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
scenes="$root/tests/canvas/scenes"
goldens="$root/tests/canvas/golden"

source "$root/scripts/lib/packages.sh"
install_packages windows

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
i686-w64-mingw32-g++ -std=c++17 -O1 -static -Wall -Werror -o "$work/gdi_reference.exe" \
    "$here/gdi_reference.cpp" "$root/tools/canvas_run/scene.cpp" "$root/bmp/bmp.cpp" -I"$root" -lgdi32

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wineboot -i >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /t REG_SZ /d 'Liberation Sans' /f >/dev/null 2>&1

mkdir -p "$goldens"
args=()
if [ $# -gt 0 ]; then list=("$@"); else list=("$scenes"/*.scn); fi
for scn in "${list[@]}"; do
    name=$(basename "$scn" .scn)
    args+=("Z:$(cd "$(dirname "$scn")" && pwd)/$name.scn" "Z:$goldens/$name.bmp")
done
wine "$work/gdi_reference.exe" "${args[@]}"
wineserver -w || true
echo "wrote ${#list[@]} golden pictures to $goldens"
