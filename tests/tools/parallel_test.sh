#!/usr/bin/env bash
# A print run of functions that keep no state, answered by one korvel
# process and again split over processes by GNU parallel: the same answers
# in the same order.
# Arguments: korvel, the built library.
set -euo pipefail
korvel=$1 lib=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v parallel >/dev/null || { echo "GNU parallel is not installed (scripts/deps.sh installs it)"; exit 77; }

names=(WMOD10 WMOD11 MAIMIN UPLOW DSEMANA2000 GFATVENC2 WGERAVB)
list=$("$korvel" --lib "$lib" --list 2>/dev/null)
for n in "${names[@]}"; do
  grep -Eq "^$n +[0-9]\$" <<<"$list" || fail "$n is not a stateless export: $(grep "^$n " <<<"$list")"
done

awk 'BEGIN {
  srand(11)
  split("JOSE DA SILVA|MARIA DAS DORES|ANNA MCFARLOW|O\x27KEEVAN-LOWE|ANA  DO CARMO DA", who, "|")
  for (i = 0; i < 200000; i++) {
    k = i % 7; d = ""
    for (j = 0; j < 47; j++) d = d int(rand() * 10)
    day = sprintf("%02d/%02d/%04d", 1 + int(rand() * 28), 1 + int(rand() * 12), 1990 + int(rand() * 80))
    if (k == 0) print "WMOD10\t" d
    else if (k == 1) print "WMOD11\t" substr(d, 1, 43)
    else if (k == 2) print "MAIMIN\t" who[1 + int(rand() * 5)]
    else if (k == 3) print "UPLOW\t" who[1 + int(rand() * 5)]
    else if (k == 4) print "DSEMANA2000\t" day
    else if (k == 5) print "GFATVENC2\t29052022\t" day
    else printf "WGERAVB\t%13s\n", int(rand() * 100000) "," int(rand() * 90 + 10)
  }
}' >"$tmp/run.txt"
[[ $(wc -l <"$tmp/run.txt") == 200000 ]] || fail "the run has $(wc -l <"$tmp/run.txt") lines"

"$korvel" --lib "$lib" --batch "$tmp/run.txt" >"$tmp/one.txt"
# Blocks of about 300 kB: the run goes to a dozen processes or more.
parallel --will-cite --pipe --keep-order --block 300k \
  "$korvel" --lib "$lib" --batch - <"$tmp/run.txt" >"$tmp/many.txt"
[[ $(wc -l <"$tmp/one.txt") == 200000 ]] || fail "one process answered $(wc -l <"$tmp/one.txt") lines"
! grep -q '^ERROR$' "$tmp/one.txt" || fail "lines of the run were refused"
cmp "$tmp/one.txt" "$tmp/many.txt" || fail "parallel answers differ from one process's"
echo "200000 lines: one process and GNU parallel give the same answers"
