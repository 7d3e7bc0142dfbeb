#!/usr/bin/env bash
# The README's set-up on a fresh Debian 12, as a new user meets it: a
# Debian root made by debootstrap from this machine's apt mirror, with
# nothing in it but sudo and a user allowed to use it, and a copy of the
# sources. As that user (a login shell: a user's PATH, no sbin), it runs
# scripts/demo.sh and scripts/test.sh, then the web tests, the Python
# package as docs/python.md installs it, and the Debian packages made by
# scripts/package.sh, installed with apt and used.
#
#   KORVEL_FRESH_DEBIAN=1 scripts/test-fresh-debian.sh [ROOT_DIR]
#
# It takes about half an hour on 8 cores (most of it apt and the builds),
# so it runs only when KORVEL_FRESH_DEBIAN is set. Without root or
# debootstrap it says so and exits 0. ROOT_DIR (build-fresh/ by default) is
# removed first and again at the end, unless KORVEL_FRESH_KEEP is set.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
skip() { echo "test-fresh-debian: $*; skipped"; exit 0; }
[[ ${KORVEL_FRESH_DEBIAN:-} ]] || skip "set KORVEL_FRESH_DEBIAN=1 to run it (about 30 minutes)"
[[ $(id -u) -eq 0 ]] || skip "it needs root (debootstrap, chroot and mounts)"
command -v debootstrap >/dev/null || skip "it needs debootstrap (apt-get install debootstrap)"
command -v unshare >/dev/null || skip "it needs unshare (util-linux)"
root=$(realpath -m "${1:-$src/build-fresh}")
suite=bookworm

# The mirror this machine's apt uses for the suite, from a one-line
# sources.list entry or a deb822 .sources file.
mirror() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $f ]] || continue
    awk -v s="$suite" '$1 == "deb" { for (i = 2; i < NF; ++i) if ($i !~ /^\[/ && $(i + 1) == s) { print $i; exit } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    awk -v s="$suite" '
      /^[ \t]*$/ { if (uri != "" && suites ~ ("(^| )" s "( |$)")) { print uri; found = 1; exit } uri = ""; suites = ""; next }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "suites:" { $1 = ""; suites = $0 " " }
      END { if (!found && uri != "" && suites ~ ("(^| )" s "( |$)")) print uri }' "$f"
  done
}
url=${KORVEL_DEBIAN_MIRROR:-$(mirror | head -1)}
[[ -n $url ]] || skip "no apt mirror for $suite in /etc/apt/sources.list(.d); set KORVEL_DEBIAN_MIRROR"

SECONDS=0
step() { printf '\n==== %s (at %ds)\n' "$*" "$SECONDS"; }
mounted=()
cleanup() {
  local m
  for ((i = ${#mounted[@]} - 1; i >= 0; --i)); do
    m=${mounted[i]}
    umount -R "$m" 2>/dev/null || umount -lR "$m" 2>/dev/null || true
  done
  # Only once nothing of the machine is mounted inside it.
  if [[ -z ${KORVEL_FRESH_KEEP:-} ]] && ! grep -q " $root/" /proc/mounts; then
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
if grep -q " $root/" /proc/mounts; then
  echo "test-fresh-debian: something is still mounted under $root" >&2
  exit 1
fi
rm -rf --one-file-system "$root"
mkdir -p "$root"

step "debootstrap $suite from $url"
log=$(mktemp)
debootstrap "$suite" "$root" "$url" >"$log" 2>&1 ||
  { tail -n 30 "$log"; exit 1; }
rm -f "$log"

# The machine's apt settings for the mirror (a mirror of a fixed date needs
# its Release files taken as valid), its sources and its name server.
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
rm -f "$root/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -f $f ]] && grep -qE "$url|debian-security" "$f" && cp "$f" "$root/etc/apt/${f#/etc/apt/}"
done
apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' \
  >"$root/etc/apt/apt.conf.d/99mirror" || true

for m in proc sys dev; do
  case $m in
  proc) mount -t proc proc "$root/proc" ;;
  sys) mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys" ;;
  dev) mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev" ;;
  esac
  mounted+=("$root/$m")
done
# Runs a command in the root, entered by pivot_root in a mount namespace
# of its own rather than by chroot: a chrooted process may make no user
# namespace, and Chromium's sandbox needs one (as on any Debian machine).
enter() {
  unshare --mount --propagation private -- /bin/sh -c '
    set -e
    r=$1
    shift
    mount --rbind "$r" "$r"
    cd "$r"
    mkdir -p .host
    pivot_root . .host
    cd /
    umount -l /.host
    rmdir /.host
    exec "$@"' sh "$root" "$@"
}
in_root() { enter /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
# As the user, in a login shell, with no terminal and nothing on standard input.
as_user() { enter /usr/sbin/runuser -l user -c "cd ~/korvel32 && $*" </dev/null; }

step "sudo, and a user who may use it"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq sudo ca-certificates >/dev/null
# The certificate authorities this machine added itself: a network that
# reaches the registries through its own proxy needs them, as this machine does.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  in_root update-ca-certificates >/dev/null
fi
in_root useradd -m -s /bin/bash user
echo "user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/user"
chmod 440 "$root/etc/sudoers.d/user"

step "the sources, as a clone has them"
mkdir "$root/home/user/korvel32"
(cd "$src" && git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf -) |
  tar -xf - -C "$root/home/user/korvel32"
in_root chown -R user:user /home/user/korvel32
[[ ${KORVEL_JOBS:-} ]] && echo "export KORVEL_JOBS=$KORVEL_JOBS" >>"$root/home/user/.profile"

step "scripts/demo.sh"
as_user scripts/demo.sh
step "scripts/test.sh"
as_user scripts/test.sh
step "scripts/test-web.sh, on $(in_root sh -c 'apt-cache policy nodejs | sed -n "s/ *Candidate: //p"') (Debian's Node)"
as_user scripts/test-web.sh
step "the Python package, as docs/python.md installs it"
as_user '/usr/bin/python3 -m venv --system-site-packages ~/venvs/korvel &&
  ~/venvs/korvel/bin/pip install -q --no-build-isolation --no-index ./python &&
  cd ~ && KORVEL32_LIB=$HOME/korvel32/build/src/libkorvel32.so.1 \
    ~/venvs/korvel/bin/python -c "import korvel32; print(korvel32.WMOD10(\"123456789\"))" | grep -qx 7'
step "scripts/package.sh, the packages installed with apt and used"
as_user 'scripts/package.sh >/dev/null &&
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ./build/packages/*.deb >/dev/null &&
  [ "$(korvel WMOD10 123456789)" = 7 ] && [ -e /usr/share/man/man1/korvel.1.gz ]'
echo "a fresh Debian $suite: demo, tests, web, Python and packages passed in ${SECONDS}s"
