#!/usr/bin/env bash
# Makes the Debian package with CPack, unpacks it with dpkg-deb -x into a
# temporary folder, checks what it holds and builds an example against it.
# Arguments: build dir, source dir, C compiler, sanitizer list, version.
set -euo pipefail
build=$1 src=$2 cc=$3 sanitize=$4 version=$5
readme=$src/README.md
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=examples.sh
source "$(dirname "$0")/examples.sh"

command -v dpkg-deb >/dev/null || { echo "no dpkg-deb: not a Debian system"; exit 77; }
arch=$(dpkg --print-architecture)
(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >/dev/null)
deb=$tmp/out/korvel32_${version}_${arch}.deb
[[ -f $deb ]] || fail "no $deb; made: $(ls "$tmp/out")"
dpkg-deb -x "$deb" "$tmp/root"

usr=$tmp/root/usr
pc=$(find "$usr" -name korvel32.pc)
[[ -n $pc ]] || fail "no korvel32.pc in the package"
libdir=$(dirname "$(dirname "$pc")")
for f in "$usr/include/korvel32.h" "$usr/include/korvel.h" "$usr/bin/korvel" "$libdir/libkorvel32.so" \
    "$libdir/libkorvel32.so.1" "$libdir/cmake/korvel32/korvel32Config.cmake"; do
  [[ -e $f ]] || fail "the package lacks ${f#"$tmp/root"}"
done
control=$(dpkg-deb -f "$deb" Package)/$(dpkg-deb -f "$deb" Version)/$(dpkg-deb -f "$deb" Architecture)
[[ $control == "korvel32/$version/$arch" ]] || fail "control fields: $control"

flags=(-std=c99 -Wall -Wextra -Werror)
[[ -n $sanitize ]] && flags+=("-fsanitize=$sanitize")
# shellcheck disable=SC2046
"$cc" "${flags[@]}" "$src/examples/linked_host.c" -o "$tmp/linked_host" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs korvel32)
expect_readme_output linked_host.c "$(LD_LIBRARY_PATH=$libdir "$tmp/linked_host")" "from the package"
# The packaged command finds the packaged library beside it.
[[ $("$usr/bin/korvel" numparam wmod10) == 1 ]] || fail "the packaged korvel"
echo "package $(basename "$deb") holds the library, header, pkg-config and CMake files and korvel"
