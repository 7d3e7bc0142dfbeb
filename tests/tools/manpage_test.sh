#!/usr/bin/env bash
# The manual pages as the package ships them: roff that groff reads without
# a warning, no Markdown left in it, every line within 80 columns, and
# korvel32(3) declaring the whole checked interface.
# Arguments: source dir, korvel.
set -uo pipefail
src=$1 korvel=$2
command -v groff >/dev/null || { echo "no groff: scripts/deps.sh installs it"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$korvel" --help | python3 "$src/scripts/manpage.py" command 0.0.0 >"$tmp/korvel.1" || fail "korvel(1) not written"
"$korvel" help --markdown | python3 "$src/scripts/manpage.py" reference 0.0.0 "$src/include/korvel.h" \
  >"$tmp/korvel32.3" || fail "korvel32(3) not written"

for page in korvel.1 korvel32.3; do
  warnings=$(groff -man -Tutf8 -ww -z "$tmp/$page" 2>&1)
  [[ -z $warnings ]] || fail "$page: groff warns: $(head -5 <<<"$warnings")"
  links=$(grep -n '\]([^)]*)' "$tmp/$page" | head -3)
  [[ -z $links ]] || fail "$page: Markdown links left: $links"
  # Rendered for an 80-column terminal, overstrikes taken off.
  groff -man -Tutf8 -rLL=80n "$tmp/$page" 2>/dev/null | sed 's/.\x08//g' >"$tmp/$page.txt"
  wide=$(python3 -c '
import sys
for n, line in enumerate(open(sys.argv[1], encoding="utf-8").read().splitlines(), 1):
    if len(line) > 80: print(f"line {n} has {len(line)} columns: {line}")' "$tmp/$page.txt" | head -3)
  [[ -z $wide ]] || fail "$page is wider than 80 columns: $wide"
done

# The synopsis gives every form of the usage, each whole.
synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' "$tmp/korvel.1.txt" | tr -s ' \n' ' ')
for form in "--batch FILE|-" "--list" "demo" "slip build|read" "pix build|read" "help [NAME | WORD... | --markdown | --json]" "--version"; do
  [[ $synopsis == *"$form"* ]] || fail "korvel(1)'s synopsis lacks '$form': $synopsis"
done

# Every function and struct of korvel.h, declared in the synopsis or the
# checked interface's section.
page=$(tr -s ' \n' ' ' <"$tmp/korvel32.3.txt")
names=$(grep -oE '(KORVEL32_API [^(]*\b|typedef struct )korvel_[a-z_]+' "$src/include/korvel.h" | grep -oE 'korvel_[a-z_]+$' | sort -u)
[[ $names == *korvel_call* && $names == *korvel_pix_request* ]] || fail "no names read from korvel.h: $names"
for name in $names; do
  [[ $page == *[\ *]"$name("* || $page == *"typedef struct $name {"* || $page == *"typedef struct $name $name;"* ]] ||
    fail "korvel32(3) does not declare $name"
done
echo "korvel(1) and korvel32(3): no warnings, no Markdown links, within 80 columns, korvel.h declared"
