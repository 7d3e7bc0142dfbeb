#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds a small C host against
# the installed files, once through pkg-config and once through
# find_package, then runs both and the installed korvel command.
# Arguments: build dir, C compiler, sanitizer list (may be empty), libdir,
# cmake.
set -euo pipefail
build=$1 cc=$2 sanitize=$3 libdir=$4 cmake=$5
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# The library under its SONAME, with the development link.
lib=$prefix/$libdir
[[ $(readlink "$lib/libkorvel32.so") == libkorvel32.so.1 ]] || fail "libkorvel32.so link"
[[ $(readlink "$lib/libkorvel32.so.1") == libkorvel32.so.1.* ]] || fail "libkorvel32.so.1 link"
[[ -f $prefix/include/korvel32.h ]] || fail "header not installed"

flags=(-std=c99 -Wall -Wextra -pedantic -Werror)
[[ -n $sanitize ]] && flags+=("-fsanitize=$sanitize")

# pkg-config, with the prefix found from the .pc file's own place.
export PKG_CONFIG_PATH=$lib/pkgconfig
[[ $(pkg-config --modversion korvel32) == 1.* ]] || fail "pkg-config version"
# shellcheck disable=SC2046
"$cc" "${flags[@]}" "$here/host/host.c" -o "$tmp/host-pc" $(pkg-config --cflags --libs korvel32)
out=$(LD_LIBRARY_PATH=$(pkg-config --variable=libdir korvel32) "$tmp/host-pc")
[[ $out == "1 WMOD10" ]] || fail "pkg-config host printed '$out'"

# find_package(korvel32) and the imported target korvel32::korvel32.
"$cmake" -S "$here/host" -B "$tmp/host-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="${flags[*]}" >/dev/null
"$cmake" --build "$tmp/host-build" >/dev/null
out=$("$tmp/host-build/host")
[[ $out == "1 WMOD10" ]] || fail "find_package host printed '$out'"

# The installed command finds the installed library beside it.
if [[ -x $prefix/bin/korvel ]]; then
  out=$("$prefix/bin/korvel" numparam extensomoeda)
  [[ $out == 5 ]] || fail "installed korvel printed '$out'"
fi
echo "installed package: pkg-config and find_package hosts run"
