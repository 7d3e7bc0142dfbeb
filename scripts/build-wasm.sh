#!/usr/bin/env bash
# Builds the WebAssembly module and the JavaScript package in js/dist/:
# korvel32.wasm, Emscripten's loader korvel32.js, the wrapper index.js
# (and index.cjs with the CommonJS twins errors.cjs and functions.cjs),
# and functions.js with the TypeScript
# declarations, generated from the table of functions through the help's
# JSON (`korvel help --json` of a native build, build-test/ as
# scripts/test.sh makes it).
# Installs Emscripten when missing (scripts/deps.sh --web).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KORVEL_JOBS:-4}
[[ ${KORVEL_SKIP_DEPS:-} ]] || scripts/deps.sh --web
# Emscripten's optimiser imports acorn, which Debian keeps there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_BUILD_TESTS=ON >/dev/null
cmake --build build-test -j"$jobs" --target korvel >/dev/null

emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DKORVEL_BUILD_TESTS=OFF \
  -DKORVEL_BUILD_TOOLS=OFF >/dev/null
cmake --build build-wasm -j"$jobs"

rm -rf js/dist
mkdir -p js/dist
cp build-wasm/js/korvel32.js build-wasm/js/korvel32.wasm js/dist/
cp js/src/*.js js/src/*.cjs js/dist/
build-test/tools/korvel help --json >build-wasm/help.json
node js/scripts/generate.mjs build-wasm/help.json js/dist
node js/scripts/commonjs.mjs js/dist
ls -l js/dist | awk 'NR > 1 { print "  " $5 "\t" $NF }'
