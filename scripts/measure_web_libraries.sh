#!/usr/bin/env bash
# Measures Boost.Beast beside libwebsockets on the web server's workload (bench/web_libraries.cpp):
# installs libwebsockets-dev (scripts/packages/web_libraries.txt), builds bench_web_libraries in
# build/web_libraries and runs it; arguments go to the benchmark (--benchmark_filter=...). Every
# server it starts listens on 127.0.0.1 and is stopped by its pid. A measuring script, not a test.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/packages.sh
install_packages build web_libraries

cmake -S . -B build/web_libraries -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPANEL_MEASURE_WEB_LIBRARIES=ON >/dev/null
cmake --build build/web_libraries --target bench_web_libraries -j "$(nproc)"
build/web_libraries/bin/bench_web_libraries "$@"
