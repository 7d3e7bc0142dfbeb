#!/usr/bin/env bash
# The example hosts, built and run against the build tree the way the
# documentation says: the file it shows, the output it states.
# Arguments: source dir, the built library, C compiler, sanitizer list.
set -euo pipefail
src=$1 lib=$2 cc=$3 sanitize=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=examples.sh
source "$(dirname "$0")/examples.sh"

flags=(-std=c99 -Wall -Wextra -Werror)
[[ -n $sanitize ]] && flags+=("-fsanitize=$sanitize")
libdir=$(dirname "$lib")

for name in dlopen_host.c linked_host.c checked_host.c; do
  check_shown_copy "$src/examples/$name" "$name"
done

# Loaded at run time: found through LD_LIBRARY_PATH, then through an rpath.
"$cc" "${flags[@]}" "$src/examples/dlopen_host.c" -o "$tmp/dlopen_host" -ldl
expect_shown_output dlopen_host.c "$(LD_LIBRARY_PATH=$libdir "$tmp/dlopen_host")" "LD_LIBRARY_PATH"
# Under AddressSanitizer dlopen is called from the sanitizer's runtime, which
# a run path of the host does not serve; the older rpath serves every caller.
rpath=(-Wl,-rpath,"$libdir")
[[ -n $sanitize ]] && rpath+=(-Wl,--disable-new-dtags)
"$cc" "${flags[@]}" "$src/examples/dlopen_host.c" -o "$tmp/dlopen_rpath" -ldl "${rpath[@]}"
expect_shown_output dlopen_host.c "$("$tmp/dlopen_rpath")" "rpath"

# Linked through the header.
"$cc" "${flags[@]}" -I"$src/include" "$src/examples/linked_host.c" -o "$tmp/linked_host" \
  -L"$libdir" -lkorvel32 -Wl,-rpath,"$libdir"
expect_shown_output linked_host.c "$("$tmp/linked_host")" "build tree"
"$cc" "${flags[@]}" -pedantic -I"$src/include" "$src/examples/checked_host.c" -o "$tmp/checked_host" \
  -L"$libdir" -lkorvel32 -Wl,-rpath,"$libdir"
expect_shown_output checked_host.c "$("$tmp/checked_host")" "build tree"
echo "examples run against the build tree as the documentation says"
