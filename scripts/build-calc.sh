#!/usr/bin/env bash
# Builds the LibreOffice Calc extension, with the library and the Python
# package inside it:
#   scripts/build-calc.sh [BUILD_DIR [OUT_DIR]]
# builds the library and the command in BUILD_DIR (default build), then
# writes OUT_DIR/korvel32.oxt (default build/calc). Needs the Debian
# packages of `scripts/deps.sh --calc` (the interface compiler comes with
# libreoffice-dev).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=${2:-$root/build/calc}
py=/usr/bin/python3
sdk=/usr/lib/libreoffice/sdk/bin
program=/usr/lib/libreoffice/program

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" -j"${KORVEL_JOBS:-8}" --target korvel32 korvel >/dev/null
lib=$(realpath "$build/src/libkorvel32.so.1")
korvel=$build/tools/korvel

stage=$out/stage
rm -rf "$stage"
mkdir -p "$stage/oxt"
"$korvel" --lib "$lib" help --json >"$stage/help.json"
version=$("$korvel" --lib "$lib" --version | sed -n 's/^korvel \([0-9.]*\).*/\1/p')
case $(uname -m) in
x86_64) platform=linux_x86_64 ;;
aarch64) platform=linux_aarch64 ;;
*) platform=linux_$(uname -m) ;;
esac
"$py" "$root/calc/generate.py" "$stage/help.json" "$stage" "$version" "$platform"
"$sdk/unoidl-write" "$program/types.rdb" "$program/types/offapi.rdb" \
  "$stage/XFunctions.idl" "$stage/oxt/types.rdb"

# The component, the add-in's modules, and the package with its library.
cp "$root/calc/korvel_calc_addin.py" "$stage/oxt/"
cp "$root"/calc/pythonpath/korvel_calc/*.py "$stage/oxt/pythonpath/korvel_calc/"
mkdir -p "$stage/oxt/pythonpath/korvel32"
cp "$root"/python/korvel32/*.py "$root/python/korvel32/py.typed" "$stage/oxt/pythonpath/korvel32/"
cp "$lib" "$stage/oxt/pythonpath/korvel32/libkorvel32.so.1"
cp "$root/LICENSE" "$stage/oxt/"

rm -f "$out/korvel32.oxt"
(cd "$stage/oxt" && "$py" - "$out/korvel32.oxt" <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for d, _, files in sorted(os.walk(".")):
        for f in sorted(files):
            if f.endswith(".pyc"):
                continue
            p = os.path.join(d, f)[2:]
            z.write(p, p)
PY
)
echo "$out/korvel32.oxt"
