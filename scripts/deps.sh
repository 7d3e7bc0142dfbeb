#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# With --bench, also the libraries the benchmarks compare against (they are
# linked into the benchmark binary only, never into the library).
set -euo pipefail

packages=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          zbar-tools librsvg2-bin
          clang libclang-rt-dev binutils)
bench_packages=(libicu-dev libzint-dev)
# With --windows, the cross compilers for the Windows DLLs and wine to run
# them (32-bit wine needs the i386 architecture); their recommendations
# (fonts, media libraries) are not needed to run the tests.
windows_packages=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 wine wine32:i386 wine64)
install_options=()
case ${1:-} in
  --bench) packages+=("${bench_packages[@]}") ;;
  --windows)
    packages+=("${windows_packages[@]}")
    install_options+=(--no-install-recommends)
    ;;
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
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${install_options[@]}" \
    "${missing[@]}"
fi
