#!/usr/bin/env bash
# The korvel command from the outside, one case per ctest test.
# Arguments: case, korvel, the built library, the stand-in library.
set -uo pipefail
case_name=$1 korvel=$2 real=$3 fixture=$4
skip=77

fail() { echo "FAIL [$case_name]: $*" >&2; exit 1; }

# run ARGS...: sets out, err and rc.
run() {
  local e
  e=$(mktemp)
  out=$("$korvel" "$@" 2>"$e")
  rc=$?
  err=$(<"$e")
  rm -f "$e"
}

expect() {  # expect WHAT ACTUAL WANTED
  [[ $2 == "$3" ]] || fail "$1: got '$2', wanted '$3'"
}

# Is NAME exported by the built library?
exported() { "$korvel" --lib "$real" --list 2>/dev/null | grep -E "^$1 +[0-5]( |$)" | grep -vq "not exported"; }

case $case_name in
call)
  run --lib "$real" numparam wmod10
  expect "NUMPARAM answer" "$out" 1
  expect "status" "$rc" 0
  # Found beside the command, without --lib (build tree: ../src/).
  run NUMPARAM extensomoeda
  expect "default library" "$out" 5
  # Every arity from 0 to 5, arguments in order, each writable with room.
  run --lib "$fixture" HORA
  expect "0 arguments" "$out$rc" 0
  run --lib "$fixture" calc 1 + 2 '*' -3
  expect "5 arguments" "$out" "1|+|2|*|-3"
  if exported WMOD10; then
    run --lib "$real" WMOD10 123456789
    expect "WMOD10" "$out" 7
  fi
  ;;
errors)
  run --lib "$real" NUMPARAM wmod10 x
  expect "wrong count message" "$err" "korvel: NUMPARAM takes 1 argument, 2 given"
  expect "wrong count status" "$rc" 2
  run --lib "$fixture" TESTFLD a
  expect "plural" "$err" "korvel: TESTFLD takes 4 arguments, 1 given"
  run --lib "$real" NOSUCH 1
  [[ $err == *"unknown function NOSUCH"* && $rc == 2 ]] || fail "unknown name: $rc '$err'"
  # A name of the C library is no function of ours, even if dlsym sees it.
  run --lib "$real" getenv PATH
  [[ $err == *"unknown function GETENV"* && $rc == 2 && -z $out ]] || fail "getenv: $rc '$err'"
  run --lib "$fixture" WMOD10 1
  [[ $err == *"WMOD10 is in the catalogue but not exported"* && $rc == 1 ]] || fail "not exported"
  run --lib /nonexistent/libkorvel32.so NUMPARAM x
  [[ $err == *"cannot load /nonexistent"* && $rc == 1 ]] || fail "bad --lib: $rc '$err'"
  run --lib "$real"
  [[ $rc == 2 && $err == *usage:* ]] || fail "no name: $rc"
  ;;
null)
  run --lib "$fixture" DAYWEEK 0
  expect "null status" "$rc" 3
  [[ -z $out && $err == *"DAYWEEK answered null"* ]] || fail "null answer: '$out' '$err'"
  run --lib "$fixture" HORA
  expect "empty answer is no null" "$rc:$out" "0:"
  if exported DAYWEEK; then
    run --lib "$real" DAYWEEK 9
    expect "DAYWEEK 9" "$rc" 3
    run --lib "$real" DAYWEEK 0
    expect "DAYWEEK 0" "$out" Sunday
  fi
  ;;
codepage)
  # UTF-8 in, code page 1252 to the library, UTF-8 out.
  run --lib "$real" minmai "açúcar"
  expect "MINMAI" "$out" "AÇÚCAR"
  run --lib "$real" --hex minmai "açúcar"
  expect "--hex" "$out" "41 C7 DA 43 41 52"
  run --lib "$real" --hex minmai "€‰Ÿ"  # specials of 0x80-0x9F
  expect "specials" "$out" "80 89 9F"
  run --lib "$real" --hex minmai ""
  expect "--hex of an empty answer" "$out:$rc" ":0"
  # The French month names are code page 850 bytes, shown as such.
  run --lib "$real" moislong 08
  expect "MOISLONG" "$out" "août"
  # --raw: bytes both ways. The UTF-8 bytes of "ç" are no CP1252 letter.
  run --lib "$real" --raw minmai $'a\xe7b'
  expect "--raw" "$(printf %s "$out" | od -An -tx1 | tr -d ' ')" "41c742"
  run --lib "$real" --raw --hex minmai "ç"
  expect "--raw keeps UTF-8 bytes" "$out" "C3 A7"
  # No silent loss: a character without a CP1252 form, or bad UTF-8.
  run --lib "$real" minmai "x中y"
  [[ $rc == 2 && $err == *"U+4E2D"*"no code page 1252 form"* ]] || fail "unmappable: $rc '$err'"
  run --lib "$real" minmai $'\xe7'
  [[ $rc == 2 && $err == *"malformed UTF-8"* ]] || fail "bad UTF-8: $rc '$err'"
  ;;
batch)
  batch=$(mktemp)
  trap 'rm -f "$batch"' EXIT
  printf '%s\n' \
    '# calls of one print run' \
    $'TESTFLD\tfirst\ta\\tb\tline\\nbreak\t\\x81\\\\' \
    $'testfld\tçé\t\t"q"\t\\xe7' \
    $'NOSUCH\tx' \
    'HORA' \
    $'DAYWEEK\t0' \
    $'TESTFLD\tonly one' \
    $'DAYWEEK\tbad\\q' \
    $'DAYWEEK\t\\x0' \
    '' \
    $'TESTFLD\t1\t2\t3\t4\r' >"$batch"
  run --lib "$fixture" --batch "$batch"
  wanted=$(printf '%s\n' \
    '"0|1|first|a\tb|line\nbreak|\x81\\"' \
    '"1|1|\xE7\xE9||\"q\"|\xE7"' \
    'ERROR' '""' 'NULL' 'ERROR' 'ERROR' 'ERROR' \
    '"2|1|1|2|3|4"')
  # One process: the call count runs on, and NUMPARAM is asked once.
  expect "answers" "$out" "$wanted"
  expect "status with failed lines" "$rc" 1
  wanted_err=$(printf '%s\n' \
    'korvel: line 4: unknown function NOSUCH (korvel --list shows the names)' \
    'korvel: line 7: TESTFLD takes 4 arguments, 1 given' \
    'korvel: line 8: argument 1: unknown escape \q' \
    'korvel: line 9: argument 1: \x needs two hex digits')
  expect "messages" "$err" "$wanted_err"
  # Standard input, --raw literal bytes, --hex answers; a clean run is 0.
  out=$(printf 'TESTFLD\t\xe7\t\\xe7\tb\tc\nHORA\n' | "$korvel" --lib "$fixture" --raw --hex --batch -)
  rc=$?
  expect "stdin --raw --hex" "$out" $'30 7C 31 7C E7 7C E7 7C 62 7C 63\n""'
  expect "clean status" "$rc" 0
  ;;
list)
  run --lib "$real" --list
  expect "status" "$rc" 0
  expect "entries" "$(wc -l <<<"$out")" 131
  grep -Eq '^NUMPARAM +1$' <<<"$out" || fail "NUMPARAM line"
  grep -Eq '^EXTENSOMOEDA +5' <<<"$out" || fail "EXTENSOMOEDA line"
  [[ $err == *"exported by $real"* ]] || fail "summary: '$err'"
  run --lib "$fixture" --list
  grep -Eq '^HORA +0$' <<<"$out" || fail "HORA exported by the stand-in"
  grep -Eq '^WMOD10 +1  \(not exported by this library\)$' <<<"$out" || fail "not exported mark"
  ;;
svg)
  exported EAN13 || exit $skip
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  run --lib "$real" --svg "$dir/a.svg" EAN13 590123412345
  expect "answer" "$out$rc" "Sc9:;23>bEFGHIKc0"
  grep -q '<svg' "$dir/a.svg" && grep -q '5901234123457' "$dir/a.svg" || fail "no picture written"
  # A text that the font cannot draw: the answer, then the refusal; no file.
  run --lib "$real" --svg "$dir/b.svg" EAN13 123
  [[ $rc == 1 && $err == *"no picture: not an EAN-13"* && ! -e $dir/b.svg ]] || fail "refusal: $rc '$err'"
  run --lib "$real" --svg "$dir/c.svg" WMOD10 123
  [[ $rc == 1 && $err == *"WMOD10 draws no barcode"* ]] || fail "not a barcode: $rc '$err'"
  ;;
demo)
  run --lib "$real" demo
  expect "status" "$rc" 0
  [[ $out == *"NUMPARAM(\"wmod10\")"*" 1"* ]] || fail "NUMPARAM line missing"
  # Complete once every function it shows is in the library.
  if [[ $out == *"not in this library yet"* ]]; then
    echo "demo incomplete: $(grep 'Not in this library yet' <<<"$out")"
    exit $skip
  fi
  for want in "Jose da Silva" "AÇÚCAR" "Segunda-feira" "05/04/2026" "29/02/2024" "(null answer)" \
      "1387" "10387" "00000000123456" \
      "barcode       00191138700001234560000002345678000001234517" \
      "typed line    00190.00009 02345.678003 00012.345179 1 13870000123456" \
      "  1.234,56" "**1.234,56" "123.456.789-09" "Maria Jose dos Santos" "MARIA JOSE" "21 " \
      "SUL              the value of code 02" "    4  |CIDADE      |  |LOJA 5      |" \
      "bytes 53 63 39 3A 3B 32 33 3E 62 45 46 47 48 49 4B 63" "korvel-demo/slip-itf.svg" \
      "mil duzentos e trinta e quatro reais e cinqüenta e seis centavos" \
      "um milhão de reais" \
      "ONE THOUSAND TWO HUNDRED THIRTY FOUR DOLLARS AND FIFTY SIX CENTS"; do
    [[ $out == *"$want"* ]] || fail "demo lacks '$want'"
  done
  ;;
help)
  run help
  [[ $rc == 0 && $out == *"Check digits"*"WMOD10"* ]] || fail "index: $rc"
  run help wmod10
  [[ $rc == 0 && $out == "WMOD10(cad)"*"mod10resp (Commfunc)"*'WMOD10("123456789")  ->  "7"'* ]] ||
    fail "WMOD10 page: '$out'"
  run help numparam
  [[ $out == *"shared with"*"MINMAI"*"written: cad"* ]] || fail "NUMPARAM page: '$out'"
  run help nosuch
  [[ $rc == 2 && $err == *"unknown function NOSUCH"* ]] || fail "unknown name: $rc '$err'"
  run help --markdown
  [[ $rc == 0 && $out == "# Function reference"* ]] || fail "markdown: $rc"
  run help a b
  [[ $rc == 2 && $err == *"help takes one name"* ]] || fail "two names: $rc '$err'"
  ;;
version)
  run --lib "$real" --version
  expect "status" "$rc" 0
  [[ $out == "korvel "[0-9]*.[0-9]*.[0-9]*$'\n'"library $real" ]] || fail "version: '$out'"
  ;;
usage)
  # Options that mean nothing for the mode chosen are refused, not ignored.
  for args in "--raw --list" "--hex demo" "--list --batch x" "demo extra" "--list extra" \
      "--svg x.svg --list" "--box-answer ok demo" "--svg x.svg --batch x" "--locale C --list"; do
    # shellcheck disable=SC2086
    run --lib "$real" $args
    [[ $rc == 2 && -n $err && -z $out ]] || fail "'$args' was not refused: $rc '$out' '$err'"
  done
  run --lib "$real" demo extra
  expect "demo message" "$err" 'korvel: demo takes no arguments ("extra" given)'
  # A line written with blanks for tabs says so.
  out=$(printf 'NUMPARAM wmod10\n' | "$korvel" --lib "$real" --batch - 2>&1)
  [[ $out == *"separated by tabs"* ]] || fail "blank-separated line: '$out'"
  # Reasons on standard error come after the answers of earlier lines.
  out=$(printf 'NUMPARAM\tx\nNOSUCH\nNUMPARAM\twmod10\n' | "$korvel" --lib "$real" --batch - 2>&1)
  expect "order" "$out" "$(printf '%s\n' '"0"' \
    'korvel: line 2: unknown function NOSUCH (korvel --list shows the names)' 'ERROR' '"1"')"
  ;;
boxes)
  exported SCOLOGR || exit $skip
  # A sequence break at the third record of a batch run, answered three ways.
  batch=$(mktemp)
  trap 'rm -f "$batch"' EXIT
  printf 'SCOLOGR\t%s\t2\t0\t1\t\n' 1 2 5 6 >"$batch"
  box='box "CANCEL TO ABORT, OR OK TO IGNORE": Record 5 skipped sequence. Running Total is 0.00'
  run --lib "$real" --box-answer ok --batch "$batch"
  expect "OK: every record" "$out$rc" $'" "\n" "\n" "\n" "0'
  expect "OK: the box" "$err" "korvel: $box [OK]"
  run --lib "$real" --box-answer=Cancel --batch "$batch"
  expect "Cancel: the run stops" "$out$rc" $'" "\n" "1'
  expect "Cancel: the box" "$err" "korvel: $box [Cancel]"
  # No terminal to ask: the library's own box stops the run.
  out=$(setsid -w "$korvel" --lib "$real" --box-answer ask --batch "$batch" 2>/dev/null </dev/null)
  expect "ask without a terminal" "$out$?" $'" "\n" "1'
  run --lib "$real" --box-answer maybe HORA
  expect "bad choice" "$rc:$err" "2:korvel: --box-answer takes ask, ok or cancel, not maybe"
  ;;
locale)
  # The host's locale, comma decimal point and all, changes no answer.
  printf 'MULTSTR\t2.5\t3\nCALC\t1.5\t+\t1.25\t\t\nWDVM11C9\t123456789\n' >"${TMPDIR:-/tmp}/locale-$$.txt"
  run --lib "$real" --locale de_DE.UTF-8 --batch "${TMPDIR:-/tmp}/locale-$$.txt"
  rm -f "${TMPDIR:-/tmp}/locale-$$.txt"
  expect "under de_DE" "$out$rc" $'"7"\n"2.75"\n"5"0'
  run --lib "$real" --locale no_SUCH.locale MULTSTR 2.5 3
  expect "no such locale" "$rc:$out:$err" "1::korvel: the C runtime has no locale no_SUCH.locale"
  ;;
*)
  fail "no such case"
  ;;
esac
exit 0
