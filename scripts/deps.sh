#!/usr/bin/env bash
# Installs the Debian packages a task needs, when missing:
#   scripts/deps.sh --demo    what building the library and the command takes
#   scripts/deps.sh [--test]  that, and what the tests and CI need (the default)
#   scripts/deps.sh --bench   that, and the benchmarks' libraries (the libraries
#                             they compare against are linked into the benchmark
#                             binary only, never into the library)
set -euo pipefail

demo_packages=(cmake g++ make)
test_packages=(pkg-config googletest libgtest-dev libgmock-dev clang libclang-rt-dev binutils
               parallel zbar-tools librsvg2-bin)
bench_packages=(libbenchmark-dev libicu-dev libzint-dev)

group=${1:---test}
case $group in
--demo) packages=("${demo_packages[@]}") ;;
--test) packages=("${demo_packages[@]}" "${test_packages[@]}") ;;
--bench) packages=("${demo_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}") ;;
*) echo "usage: $0 [--demo | --test | --bench]" >&2; exit 2 ;;
esac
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
