#!/usr/bin/env bash
# Installs the Debian packages a task needs, when missing:
#   scripts/deps.sh --demo    what building the library and the command takes
#   scripts/deps.sh --package that, and what scripts/package.sh takes
#   scripts/deps.sh [--test]  that, and what the tests and CI need (the default)
#   scripts/deps.sh --bench   that, and the benchmarks' libraries (the libraries
#                             they compare against are linked into the benchmark
#                             binary only, never into the library)
#   scripts/deps.sh --windows the tests', and mingw-w64 and wine for
#                             scripts/test-windows.sh
#   scripts/deps.sh --web     the tests', and Emscripten, Node with npm and
#                             Chromium for scripts/build-wasm.sh and
#                             scripts/test-web.sh
#   scripts/deps.sh --calc    the tests', and headless LibreOffice Calc with
#                             Python UNO and the interface compiler, for
#                             scripts/build-calc.sh and scripts/test-calc.sh
set -euo pipefail

demo_packages=(cmake g++ make)
package_packages=(dpkg-dev binutils python3)
test_packages=(pkg-config googletest libgtest-dev libgmock-dev clang libclang-rt-dev binutils
               parallel zbar-tools librsvg2-bin poppler-utils e2fsprogs
               dpkg-dev lintian python3 coreutils locales libqrencode-dev libcairo2-dev
               python3-venv python3-setuptools python3-wheel python3-pip python3-pytest
               python3-dask python3-distributed python3-pandas python3-stdnum)
# The locales the tests run the answer tables under: hosts that print in
# Portuguese, German or French set one of them, and each writes "," as its
# decimal point.
test_locales=(pt_BR de_DE fr_FR)
bench_packages=(libbenchmark-dev libicu-dev libzint-dev)
# The cross compilers for the Windows DLLs and wine to run them (32-bit
# wine needs the i386 architecture); their recommendations (fonts, media
# libraries) are not needed to run the tests.
windows_packages=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 wine wine32:i386 wine64)
# The WebAssembly build (Emscripten, with Debian's acorn for its optimiser),
# Node with npm for the package and its tests (a Node that came with its
# own npm needs no Debian npm), and the browser the page is tested in.
web_packages=(emscripten nodejs node-acorn chromium)
command -v npm >/dev/null || web_packages+=(npm)
# Calc without a desktop, Python components for it, and the SDK's
# unoidl-write for the add-in's interface; poppler-utils renders the
# example sheet's picture. Their recommendations (Java, fonts, the other
# applications) are not needed.
calc_packages=(libreoffice-calc-nogui python3-uno libreoffice-dev poppler-utils)

install_options=()
group=${1:---test}
case $group in
--demo) packages=("${demo_packages[@]}") ;;
--package) packages=("${demo_packages[@]}" "${package_packages[@]}") ;;
--test) packages=("${demo_packages[@]}" "${test_packages[@]}") ;;
--bench) packages=("${demo_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
--windows)
  packages=("${demo_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}")
  install_options+=(--no-install-recommends)
  ;;
--web) packages=("${demo_packages[@]}" "${test_packages[@]}" "${web_packages[@]}") ;;
--calc)
  packages=("${demo_packages[@]}" "${test_packages[@]}" "${calc_packages[@]}")
  install_options+=(--no-install-recommends)
  ;;
*) echo "usage: $0 [--demo | --package | --test | --bench | --windows | --web | --calc]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo_cmd[@]}" dpkg --add-architecture i386
  fi
  # sudo resets the environment: the front end is set on its command line,
  # or apt asks its questions through a dialog nobody answers.
  apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  ((${#sudo_cmd[@]})) && apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq "${install_options[@]}" "${missing[@]}"
fi
if [[ $group != --demo ]]; then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  for l in "${test_locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "$l\.utf-\?8" ||
      "${sudo_cmd[@]}" localedef -i "$l" -c -f UTF-8 "$l.UTF-8"
  done
fi
