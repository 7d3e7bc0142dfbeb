#!/usr/bin/env bash
# Makes the three Debian packages with scripts/package.sh, holds them to
# lintian, installs them into a scratch root with dpkg and builds and runs
# the example hosts against what they installed.
# Arguments: source dir, C compiler.
set -euo pipefail
src=$1 cc=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=examples.sh
source "$(dirname "$0")/examples.sh"

for tool in dpkg-deb dpkg-buildflags lintian; do
  command -v $tool >/dev/null || { echo "no $tool: scripts/deps.sh installs it"; exit 77; }
done
# scripts/test.sh has installed what the packages take.
KORVEL_SKIP_DEPS=1 "$src/scripts/package.sh" "$tmp/debs" "$tmp/tree" >/dev/null
debs=("$tmp"/debs/*.deb)
names=$(for d in "${debs[@]}"; do dpkg-deb -f "$d" Package; done | sort | tr '\n' ' ')
[[ $names == "korvel libkorvel32-1 libkorvel32-dev " ]] || fail "packages made: $names"

# No error and no warning; the tags lintian only mentions are shown.
lint=$(lintian --fail-on error,warning "${debs[@]}" 2>&1) || fail "lintian: $lint"
lint=$(grep -v "running with root privileges" <<<"$lint" || true)
[[ -z $lint ]] || echo "$lint"

# A root of our own: dpkg's database in it, the packages' dependencies
# (the C and C++ runtimes) taken from the real system.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# dpkg looks for ldconfig and the other tools it runs on PATH, and a user's
# PATH (even one who has sudo) often has no sbin.
dpkg() { PATH=$PATH:/usr/local/sbin:/usr/sbin:/sbin command dpkg "$@"; }
said=$(dpkg --root="$root" --force-not-root --force-script-chrootless --force-depends \
  --log=/dev/null -i "${debs[@]}" 2>&1) || fail "dpkg could not install the packages: $said"
for p in korvel libkorvel32-1 libkorvel32-dev; do
  [[ $(dpkg-query --root="$root" -W -f='${Status}' $p) == "install ok installed" ]] ||
    fail "$p is not installed in the scratch root"
done

usr=$root/usr
pc=$(find "$usr" -name korvel32.pc)
[[ -n $pc ]] || fail "no korvel32.pc installed"
libdir=$(dirname "$(dirname "$pc")")
# On a /usr install every path is a system one: pkg-config leaves only the
# library (the file is read from the scratch root, as if it were in /usr).
flags=$(PKG_CONFIG_LIBDIR=$(dirname "$pc") pkg-config --cflags --libs korvel32)
flags=${flags% }
[[ $flags == "-lkorvel32" ]] || fail "pkg-config on the /usr install printed '$flags'"
"$cc" -std=c99 -Wall -Wextra -Werror -I"$usr/include" "$src/examples/linked_host.c" \
  -o "$tmp/linked_host" -L"$libdir" $flags
expect_shown_output linked_host.c "$(LD_LIBRARY_PATH=$libdir "$tmp/linked_host")" "from the packages"
"$cc" -std=c99 -Wall -Wextra -Werror -I"$usr/include" "$src/examples/checked_host.c" \
  -o "$tmp/checked_host" -L"$libdir" $flags
expect_shown_output checked_host.c "$(LD_LIBRARY_PATH=$libdir "$tmp/checked_host")" "from the packages"
# The packaged command finds the packaged library beside it.
[[ $("$usr/bin/korvel" numparam wmod10) == 1 ]] || fail "the packaged korvel"
for page in man1/korvel.1.gz man3/korvel32.3.gz; do
  [[ -s $usr/share/man/$page ]] || fail "no manual page $page"
done
[[ -s $usr/share/doc/korvel/functions.md.gz ]] || fail "the function reference is not installed"

said=$(dpkg --root="$root" --force-not-root --force-script-chrootless --log=/dev/null \
  --purge korvel libkorvel32-dev libkorvel32-1 2>&1) || fail "dpkg could not remove the packages: $said"
left=$(find "$root" -path "$root/var" -prune -o -type f -print | head -3)
[[ -z $left ]] || fail "files left after purge: $left"
echo "packages: $names; lintian clean; installed, used and purged in a scratch root"
