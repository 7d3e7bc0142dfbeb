#!/usr/bin/env bash
# Installs the build into a fresh prefix and builds a small C host against
# the installed files, once through pkg-config and once through
# find_package, then runs both and the installed korvel command; then the
# example hosts the same ways, checked against what the documentation says.
# Arguments: build dir, C compiler, sanitizer list (may be empty), libdir,
# cmake, source dir.
set -euo pipefail
build=$1 cc=$2 sanitize=$3 libdir=$4 cmake=$5 src=$6
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=examples.sh
source "$here/examples.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

# The library under its SONAME, with the development link.
lib=$prefix/$libdir
[[ $(readlink "$lib/libkorvel32.so") == libkorvel32.so.1 ]] || fail "libkorvel32.so link"
[[ $(readlink "$lib/libkorvel32.so.1") == libkorvel32.so.1.* ]] || fail "libkorvel32.so.1 link"
[[ -f $prefix/include/korvel32.h && -f $prefix/include/korvel.h ]] || fail "headers not installed"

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
# The examples: pkg-config and LD_LIBRARY_PATH, as the documentation shows.
ex=$src/examples
# shellcheck disable=SC2046
"$cc" "${flags[@]}" "$ex/linked_host.c" -o "$tmp/linked_host" $(pkg-config --cflags --libs korvel32)
expect_shown_output linked_host.c "$(LD_LIBRARY_PATH=$lib "$tmp/linked_host")" "installed, pkg-config"
# shellcheck disable=SC2046
"$cc" "${flags[@]}" "$ex/checked_host.c" -o "$tmp/checked_host" $(pkg-config --cflags --libs korvel32)
expect_shown_output checked_host.c "$(LD_LIBRARY_PATH=$lib "$tmp/checked_host")" "installed, pkg-config"
# (ISO C has no cast from dlsym's object pointer to a function pointer; POSIX has.)
posix_flags=()
for f in "${flags[@]}"; do [[ $f == -pedantic ]] || posix_flags+=("$f"); done
"$cc" "${posix_flags[@]}" "$ex/dlopen_host.c" -o "$tmp/dlopen_host" -ldl
expect_shown_output dlopen_host.c "$(LD_LIBRARY_PATH=$lib "$tmp/dlopen_host")" "installed"
# And examples/CMakeLists.txt through find_package, whose build has the rpath.
"$cmake" -S "$ex" -B "$tmp/examples-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="${posix_flags[*]}" >/dev/null
"$cmake" --build "$tmp/examples-build" >/dev/null
expect_shown_output linked_host.c "$("$tmp/examples-build/linked_host")" "installed, find_package"
expect_shown_output checked_host.c "$("$tmp/examples-build/checked_host")" "installed, find_package"
echo "installed package: pkg-config and find_package hosts and the examples run"
