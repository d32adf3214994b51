#!/usr/bin/env bash
# scripts/lib/build.sh against a stand-in cmake on the PATH: the up-to-date targets' "Built target"
# lines are left out, what is compiled and every message stay, and a failing build fails.
set -euo pipefail
root="$1"
fake="$(mktemp -d)"
trap 'rm -rf "$fake"' EXIT
cat > "$fake/cmake" <<'FAKE'
#!/usr/bin/env bash
for i in $(seq 1 90); do echo "[ $i%] Built target module_$i"; done
echo "Consolidate compiler generated dependencies of target panel"
echo "[ 99%] Building CXX object host/CMakeFiles/panel.dir/main.cpp.o"
echo "main.cpp:1: warning: something to see" >&2
exit "${FAKE_STATUS:-0}"
FAKE
chmod +x "$fake/cmake"
export PATH="$fake:$PATH"
source "$root/scripts/lib/build.sh"

out="$(build_preset default 4)"
fail() { echo "build_output_test: $1"; echo "$out"; exit 1; }
grep -q "Built target" <<<"$out" && fail "a Built target line was printed"
grep -q "Consolidate" <<<"$out" && fail "a Consolidate line was printed"
grep -q "Building CXX object host/CMakeFiles/panel.dir/main.cpp.o" <<<"$out" || fail "what is compiled is missing"
grep -q "warning: something to see" <<<"$out" || fail "a message is missing"
[[ $(wc -l <<<"$out") -eq 2 ]] || fail "more than the two lines that matter"

if FAKE_STATUS=2 build_preset default 4 >/dev/null; then
    echo "build_output_test: a failing build passed"
    exit 1
fi
echo "ok"
