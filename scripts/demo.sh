#!/usr/bin/env bash
# Fresh machine to a running demonstration: install, build, run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --demo
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"${KORVEL_JOBS:-$(nproc)}"
build/tools/korvel demo
