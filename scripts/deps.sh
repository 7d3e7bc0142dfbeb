#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# With --bench, also the libraries the benchmarks compare against (they are
# linked into the benchmark binary only, never into the library).
set -euo pipefail

packages=(cmake g++ make pkg-config googletest libgtest-dev libgmock-dev libbenchmark-dev
          zbar-tools librsvg2-bin
          clang libclang-rt-dev binutils)
bench_packages=(libicu-dev libzint-dev)
if [[ ${1:-} == --bench ]]; then
  packages+=("${bench_packages[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
