#!/usr/bin/env bash
# The WebAssembly build and everything that runs it: the package's Node
# tests (calls, the help's answer tables, the batch against the Linux
# build, npm pack installed offline), the page in headless Chromium, and
# the speed figures. Installs what it needs (scripts/deps.sh --web, and
# the test's npm packages from js/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KORVEL_JOBS:-$(nproc)}
SECONDS=0
scripts/deps.sh --web
KORVEL_SKIP_DEPS=1 KORVEL_JOBS=$jobs scripts/build-wasm.sh
# The batch test compares with the Linux library through the korvel command.
cmake --build build-test -j"$jobs" --target korvel32 korvel korvel_make_batch >/dev/null
(cd js && npm ci --no-audit --no-fund --loglevel=error)
echo "built (at ${SECONDS}s)"
(cd js && node --test --test-concurrency=1 test/)
echo "speed:"
node js/bench/speed.mjs
echo "package: $(cd js && npm pack --dry-run --json | node -e '
  const p = JSON.parse(require("fs").readFileSync(0, "utf8"))[0];
  console.log(`${p.filename}: ${p.size} bytes packed, ${p.unpackedSize} unpacked`)')"
echo "screenshots: $(ls build-wasm/artifacts/*.png | tr '\n' ' ')(at ${SECONDS}s)"
