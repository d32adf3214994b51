# Sourced by the scripts: build_preset PRESET JOBS builds a configured preset, printing what it
# compiles and links and every message, but not make's "Built target" line for each of the ninety
# targets that are up to date (nor its "Consolidate compiler generated dependencies" lines). The
# build's exit status is kept.
build_preset() { # PRESET JOBS
    set -o pipefail
    cmake --build --preset "$1" -j "$2" 2>&1 |
        sed -u -e '/\] Built target /d' -e '/^Consolidate compiler generated dependencies of target /d'
}
