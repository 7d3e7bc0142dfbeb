#!/usr/bin/env bash
# Builds the Debian packages into build/packages/ (or the folder given):
#   libkorvel32-1    the library, with its symbols file and the ldconfig trigger
#   libkorvel32-dev  the headers, pkg-config and CMake files, the unversioned
#                    link, and the function reference korvel32(3)
#   korvel           the command, korvel(1) and the reference in Markdown
# Usage: scripts/package.sh [OUT_DIR [BUILD_DIR]]
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
out=$(realpath -m "${1:-build/packages}")
build=$(realpath -m "${2:-build/package-tree}")
maintainer="Korvel32 Developers <korvel32@users.noreply.example.org>"

[[ ${KORVEL_SKIP_DEPS:-} ]] || scripts/deps.sh --package

for tool in dpkg-deb dpkg-architecture dpkg-buildflags dpkg-shlibdeps python3 strip; do
  command -v "$tool" >/dev/null || { echo "package.sh needs $tool (scripts/deps.sh --package installs it)" >&2; exit 1; }
done
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# Debian's hardening flags, as a package build would have them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" -DKORVEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${KORVEL_JOBS:-$(nproc)}" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
debversion=$version-1
stage=$build/stage
rm -rf "$stage" "$build/debs"
DESTDIR=$stage cmake --install "$build" >/dev/null
libdir=usr/lib/$multiarch
so=$(basename "$(readlink -f "$stage/$libdir/libkorvel32.so.1")")

# The parts of a package every one of them has: copyright, changelog.
start_package() {  # name
  local root=$build/debs/$1
  mkdir -p "$root/DEBIAN" "$root/usr/share/doc/$1"
  install -m644 packaging/debian/copyright "$root/usr/share/doc/$1/copyright"
  gzip -9n <packaging/debian/changelog >"$root/usr/share/doc/$1/changelog.Debian.gz"
  chmod 644 "$root/usr/share/doc/$1/changelog.Debian.gz"
}

# Writes DEBIAN/control and md5sums, then builds the .deb.
finish_package() {  # name section depends description-file
  local name=$1 root=$build/debs/$1
  local size
  size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
  {
    echo "Package: $name"
    echo "Source: korvel32"
    echo "Version: $debversion"
    echo "Architecture: $arch"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $size"
    [[ -n $3 ]] && echo "Depends: $3"
    echo "Section: $2"
    echo "Priority: optional"
    [[ $name == lib* ]] && echo "Multi-Arch: same"
    echo "Homepage: https://korvel32.example.org/"
    cat "$4"
  } >"$root/DEBIAN/control"
  (cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
  chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
  find "$root" -type d -exec chmod 755 {} +
  dpkg-deb --root-owner-group --build "$root" "$out/${name}_${debversion}_$arch.deb" >/dev/null
}

# What the library needs of the system, as dpkg-shlibdeps reads it from the binaries.
shlib_depends() {  # files...
  local tmp
  tmp=$(mktemp -d)
  mkdir -p "$tmp/debian"
  printf 'Source: korvel32\n\nPackage: x\nArchitecture: any\n' >"$tmp/debian/control"
  local files=()
  for f in "$@"; do files+=("$(realpath "$f")"); done
  (cd "$tmp" && dpkg-shlibdeps -O -e"${files[@]}" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
  rm -rf "$tmp"
}

mkdir -p "$out"
rm -f "$out"/*.deb
descriptions=$build/descriptions
mkdir -p "$descriptions"

# ---- libkorvel32-1
pkg=libkorvel32-1
start_package $pkg
root=$build/debs/$pkg
mkdir -p "$root/$libdir"
install -m644 "$stage/$libdir/$so" "$root/$libdir/$so"
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/$libdir/$so"
ln -s "$so" "$root/$libdir/libkorvel32.so.1"
echo "activate-noawait ldconfig" >"$root/DEBIAN/triggers"
echo "libkorvel32 1 $pkg (>= $version)" >"$root/DEBIAN/shlibs"
{
  echo "libkorvel32.so.1 $pkg #MINVER#"
  echo "* Build-Depends-Package: libkorvel32-dev"
  # Every exported name, at the version that brought it.
  nm -D --defined-only "$root/$libdir/$so" | awk -v v="$version" '$2 != "A" { sub("@@", "@", $3); print " " $3 " " v }' | sort
} >"$root/DEBIAN/symbols"
chmod 644 "$root/DEBIAN/triggers" "$root/DEBIAN/shlibs" "$root/DEBIAN/symbols"
cat >"$descriptions/$pkg" <<'TEXT'
Description: text functions for document-printing hosts (runtime library)
 Korvel32 computes what business documents print: check digits of bank
 slips and account numbers, the due-date factor and amount fields of a
 bank slip, barcode font texts (Code 128, Interleaved 2 of 5, EAN, UPC),
 amounts in words in Portuguese and English, dates in words, edit masks,
 decimal string arithmetic and text field utilities.
 .
 This package holds the shared library.
TEXT
finish_package $pkg libs "$(shlib_depends "$root/$libdir/$so")" "$descriptions/$pkg"

# ---- libkorvel32-dev
pkg=libkorvel32-dev
start_package $pkg
root=$build/debs/$pkg
mkdir -p "$root/usr/include" "$root/$libdir" "$root/usr/share/man/man3"
install -m644 "$stage"/usr/include/*.h "$root/usr/include/"
ln -s "libkorvel32.so.1" "$root/$libdir/libkorvel32.so"
cp -r "$stage/$libdir/pkgconfig" "$stage/$libdir/cmake" "$root/$libdir/"
find "$root/$libdir/pkgconfig" "$root/$libdir/cmake" -type f -exec chmod 644 {} +
"$build/tools/korvel" help --markdown |
  python3 scripts/manpage.py reference "$version" include/korvel.h | gzip -9n >"$root/usr/share/man/man3/korvel32.3.gz"
chmod 644 "$root/usr/share/man/man3/korvel32.3.gz"
cat >"$descriptions/$pkg" <<'TEXT'
Description: text functions for document-printing hosts (development files)
 Korvel32 computes what business documents print: check digits of bank
 slips and account numbers, barcode font texts, amounts and dates in
 words, edit masks and text field utilities.
 .
 This package holds the headers (korvel32.h for the exports, korvel.h
 for the checked interface), the pkg-config and CMake package files,
 and the function reference korvel32(3).
TEXT
finish_package $pkg libdevel "libkorvel32-1 (= $debversion)" "$descriptions/$pkg"

# ---- korvel
pkg=korvel
start_package $pkg
root=$build/debs/$pkg
mkdir -p "$root/usr/bin" "$root/usr/share/man/man1"
install -m755 "$stage/usr/bin/korvel" "$root/usr/bin/korvel"
strip --remove-section=.comment --remove-section=.note "$root/usr/bin/korvel"
"$build/tools/korvel" --help | python3 scripts/manpage.py command "$version" |
  gzip -9n >"$root/usr/share/man/man1/korvel.1.gz"
gzip -9n <docs/functions.md >"$root/usr/share/doc/$pkg/functions.md.gz"
chmod 644 "$root/usr/share/man/man1/korvel.1.gz" "$root/usr/share/doc/$pkg/functions.md.gz"
cat >"$descriptions/$pkg" <<'TEXT'
Description: call the korvel32 text functions from the shell
 Korvel32 computes what business documents print: check digits of bank
 slips and account numbers, barcode font texts, amounts and dates in
 words, edit masks and text field utilities.
 .
 This package holds the korvel command: single calls, batches of calls
 from a file, barcode pictures, and the help for every function.
TEXT
deps=$(shlib_depends "$root/usr/bin/korvel")
finish_package $pkg utils "libkorvel32-1 (= $debversion)${deps:+, $deps}" "$descriptions/$pkg"

ls -l "$out"
