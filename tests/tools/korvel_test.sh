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
check)
  run --lib "$real" --check wmod10 123456789
  expect "clean: answer, status, stderr" "$out|$rc|$err" "7|0|"
  # Answered, not clean: the status and reason on stderr, an exit code of its own.
  run --lib "$real" --check SOMADATA1 28/02/96 31
  [[ "$out|$rc|$err" == "|4|korvel: null answer: SOMADATA1: "?* ]] || fail "null answer: $rc '$out' '$err'"
  run --lib "$real" --check WMOD10 1 2
  expect "wrong count" "$rc|$err" "2|korvel: wrong argument count: WMOD10: takes 1 argument, 2 were given"
  run --lib "$real" --check NOSUCH
  expect "unknown" "$rc|$err" '2|korvel: no such function: no function is named "NOSUCH"'
  # A batch: each status with its line number; 4 when every line was
  # answered but not all cleanly, 1 when a line could not be called.
  batch=$(mktemp)
  printf 'WMOD10\t123456789\n# note\nsomadata1\t28/02/96\t31\nMINMAI\tjo\\xE3o\n' >"$batch"
  run --lib "$real" --check --batch "$batch"
  expect "batch answers" "$out" $'"7"\nNULL\n"JO\\xC3O"'
  [[ "$rc|$err" == "4|korvel: line 3: null answer: SOMADATA1: "?* ]] || fail "batch status: $rc '$err'"
  printf 'WMOD10\t1\t2\nWMOD10\t1\n' >"$batch"
  run --lib "$real" --check --batch "$batch"
  expect "batch with a wrong count" "$out|$rc" $'ERROR\n"8"|1'
  [[ $err == "korvel: line 1: wrong argument count: WMOD10: takes 1 argument, 2 were given" ]] ||
    fail "batch wrong count: '$err'"
  # Runs of lines of one function: each unclean line with its own reason,
  # in order with the lines around it.
  printf 'WMOD10\t123456789\nWMOD10\t12a34\n# note\nWMOD10\t1x\nWMOD10\t9\\x005\nwmod10\t7992739871\nSOMADATA1\t28/02/96\t31\nSOMADATA1\t01/01/96\t1\nSOMADATA1\t28/02/96\t31\nWMOD10\n' >"$batch"
  for mode in "" --check; do
    run --lib "$real" $mode --batch "$batch"
    expect "runs$mode" "$out|$rc" $'"7"\n"9"\n"0"\nERROR\n"3"\nNULL\n"02/01/96"\nNULL\nERROR|1'
  done
  wanted_err=$(printf 'korvel: line %s\n' \
    "2: outside the bounds: WMOD10: character 3 ('a') is not a digit; reading from the right stops there, so the digit is computed from the 2 characters after it" \
    "4: outside the bounds: WMOD10: character 2 ('x') is not a digit; reading from the right stops there, so the digit is computed from the 0 characters after it" \
    '5: argument 1: \x00: an argument cannot hold a NUL' \
    '7: null answer: SOMADATA1: the days to add, 31, are outside 1 to 30; no date' \
    '9: null answer: SOMADATA1: the days to add, 31, are outside 1 to 30; no date' \
    '10: wrong argument count: WMOD10: takes 1 argument, 0 were given')
  expect "runs' reasons" "$err" "$wanted_err"
  printf 'WMOD10\t1\n' >"$batch"
  run --lib "$real" --batch --check "$batch"
  expect "clean batch, --batch --check spelt so" "$out|$rc|$err" '"8"|0|'
  rm -f "$batch"
  # A library without the interface says so.
  run --lib "$fixture" --check WMOD10 1
  [[ $rc == 1 && $err == *"has no checked interface"* ]] || fail "fixture: $rc '$err'"
  run --lib "$real" --check --list
  [[ $rc == 2 && $err == *"--check means nothing with --list"* ]] || fail "--check --list: $rc '$err'"
  ;;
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
coprocess)
  # A host drives the command through pipes: it writes a line and waits
  # for that line's answer before it writes the next. The answers must
  # match those of the same lines read from a file.
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  for ((i = 1; i <= 1000; ++i)); do
    case $((i % 100)) in
      7) printf 'NOSUCH\t%d\n' $i ;;       # ERROR, its reason on stderr
      8) printf '# a note\nWMOD10\t%d\n' $i ;;
      *) printf 'WMOD10\t%d\n' $i ;;
    esac
  done >"$dir/lines"
  for mode in "" --check; do
    # shellcheck disable=SC2086
    "$korvel" --lib "$real" $mode --batch "$dir/lines" >"$dir/wanted" 2>/dev/null
    mapfile -t wanted <"$dir/wanted"
    mapfile -t lines < <(grep -v '^#' "$dir/lines")
    ((${#wanted[@]} == 1000 && ${#lines[@]} == 1000)) || fail "$mode: ${#wanted[@]} answers of the file"
    # shellcheck disable=SC2086
    coproc KORVEL { exec "$korvel" --lib "$real" $mode --batch - 2>"$dir/err"; }
    for ((i = 0; i < 1000; ++i)); do
      ((i % 100 == 7)) && printf '# a note\n' >&"${KORVEL[1]}"
      printf '%s\n' "${lines[i]}" >&"${KORVEL[1]}"
      IFS= read -r -t 5 answer <&"${KORVEL[0]}" || fail "${mode:-plain}: no answer to line $((i + 1)) within 5 s"
      [[ $answer == "${wanted[i]}" ]] || fail "${mode:-plain}: line $((i + 1)): '$answer', wanted '${wanted[i]}'"
    done
    exec {KORVEL[1]}>&-
    wait "$KORVEL_PID"
    rc=$?
    expect "${mode:-plain}: status" "$rc" 1
    expect "${mode:-plain}: reasons" "$(wc -l <"$dir/err")" 10
  done
  ;;
list)
  run --lib "$real" --list
  expect "status" "$rc" 0
  # as many as the table of functions has rows
  table=$(dirname "${BASH_SOURCE[0]}")/../../src/frame/functions.tsv
  expect "entries" "$(wc -l <<<"$out")" "$(awk -F'\t' '!/^#/ && NF' "$table" | wc -l)"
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
  # Sized in millimetres: 11 + 95 + 7 modules of 0.33 mm by default; 12 + 95 + 12
  # of 0.5 mm when asked.
  grep -q 'width="37.29mm"' "$dir/a.svg" || fail "default size: $(grep -o 'width="[^"]*"' "$dir/a.svg" | head -1)"
  run --lib "$real" --svg "$dir/d.svg" --module 0.5 --height 30 --quiet 12 EAN13 590123412345
  expect "sized picture" "$rc" 0
  grep -q 'width="59.5mm"' "$dir/d.svg" || fail "asked size: $(grep -o 'width="[^"]*"' "$dir/d.svg" | head -1)"
  run --lib "$real" --svg "$dir/e.svg" --module 0.2 EAN13 590123412345
  [[ $rc == 1 && $err == *"0.264 to 10 mm"* && ! -e $dir/e.svg ]] || fail "too narrow a module: $rc '$err'"
  run --lib "$real" --svg "$dir/f.svg" --height 0,5 EAN13 590123412345
  [[ $rc == 2 && $err == *"--height takes millimetres"* ]] || fail "a comma: $rc '$err'"
  run --lib "$real" --module 0.3 EAN13 590123412345
  [[ $rc == 2 && $err == *"size the picture of --svg"* ]] || fail "size without --svg: $rc '$err'"
  ;;
slip)
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  free=0000001234567890123456789
  run --lib "$real" slip build --bank 001 --due 15/03/2026 --amount 150.00 --free $free --json --svg "$dir/s.svg"
  expect "build status" "$rc" 0
  for key in '"kind": "collection"' '"bank": "001"' '"currency": "9"' '"due_date": "2026-03-15"' \
      '"amount": "150.00"' "\"free_field\": \"$free\"" '"barcode": "001' '"typed_line": "001' \
      '"valid": true' '"problems": []'; do
    [[ $out == *"$key"* ]] || fail "build JSON lacks $key: $out"
  done
  line=$(sed -n 's/.*"printed_line": "\(.*\)",/\1/p' <<<"$out")
  barcode=$(sed -n 's/.*"barcode": "\(.*\)",/\1/p' <<<"$out")
  # The line as pasted (words, not one argument) reads back; today places the date.
  run --lib "$real" slip read $line
  [[ $rc == 0 && $out == *"due date      2026-03-15 (factor 1386)"* && $out == *"amount        150.00"* ]] ||
    fail "read: $rc '$out'"
  run --lib "$real" slip read "$barcode" --ref 01/01/2001 --json
  [[ $rc == 0 && $out == *'"due_date": "2001-'* ]] || fail "read with --ref: $rc '$out'"
  # One wrong field digit: exit 1 and the reason.
  run --lib "$real" slip read "${line:0:10}$(( (${line:10:1} + 1) % 10 ))${line:11}" --json
  [[ $rc == 1 && $out == *'"valid": false'* && $out == *"the first field's check digit is"* ]] || fail "invalid: $rc '$out'"
  run --lib "$real" slip read 123 --ref 31/02/2026
  [[ $rc == 2 && $err == *'the reference date "31/02/2026" is not a date'* ]] || fail "bad --ref: $rc '$err'"
  run --lib "$real" slip build --bank 1 --free $free
  [[ $rc == 2 && $err == 'korvel: the bank code must be 3 digits, not "1"' ]] || fail "bad part: $rc '$err'"
  run --lib "$real" slip frobnicate
  [[ $rc == 2 && $err == *"slip takes build, read or print"* ]] || fail "bad subcommand: $rc '$err'"
  run --lib "$real" slip read 123 --frob 1
  [[ $rc == 2 && $err == *"unknown option --frob"* ]] || fail "unknown option: $rc '$err'"
  run --lib "$real" slip read 123 --utility
  [[ $rc == 2 && $err == *"--utility means nothing for slip read"* ]] || fail "read --utility: $rc '$err'"
  run --lib "$real" slip read 123 --ref
  [[ $rc == 2 && $err == *"--ref needs a value"* ]] || fail "no value: $rc '$err'"
  run --lib "$real" cpf 529.982.247-25 --ref 01/01/2026
  [[ $rc == 2 && $err == *"unknown option --ref"* ]] || fail "cpf --ref: $rc '$err'"
  run --lib "$real" slip build --utility --segment 5 --kind 8 --value 42.10 --company 0123 --free 1234567890123456789012345 --json
  [[ $rc == 0 && $out == *'"kind": "utility"'* && $out == *'"amount": "42.10"'* && $out == *'"value_kind": "8"'* ]] ||
    fail "utility: $rc '$out'"
  run --lib "$real" cpf 529.982.247-25
  expect "cpf" "$out$rc" "529.982.247-25  valid0"
  run --lib "$real" cpf 52998224726
  [[ $rc == 1 && $out == *"the CPF's second check digit is 6, it should be 5"* ]] || fail "cpf invalid: $rc '$out'"
  # Without its check digits a number is not valid; --complete computes them.
  run --lib "$real" cpf 941194711
  expect "cpf without check digits" "$out|$rc" "941194711  invalid: no check digits: the complete number is 941.194.711-52|1"
  run --lib "$real" cpf --complete 941194711
  expect "cpf --complete" "$out|$rc" "941.194.711-52  valid|0"
  run --lib "$real" cnpj 12abc34501de --json
  [[ $rc == 1 && $out == *'"valid": false'* && $out == *'no check digits: the complete number is 12.ABC.345/01DE-35'* ]] || fail "cnpj: $rc '$out'"
  run --lib "$real" cnpj 12abc34501de --complete --json
  [[ $rc == 0 && $out == *'"number": "12ABC34501DE35"'* && $out == *'"valid": true'* ]] || fail "cnpj --complete: $rc '$out'"
  for word in cpf cnpj "slip build" "slip read"; do
    run --lib "$real" $word --help
    [[ $rc == 0 && $out == "usage: korvel"* && -z $err ]] || fail "$word --help: $rc '$out' '$err'"
  done
  run --lib "$real" cnpj
  [[ $rc == 2 ]] || fail "cnpj without a number: $rc"
  # From a bank's account data: the options by their names with dashes, the
  # bank's fields with underscores; read back, and refused with the layout.
  run --lib "$real" slip build --bank 341 --wallet 109 --agency 0057 --account 12345 --our-number 12345678 \
    --due 15/08/2025 --amount 1234.56 --json
  [[ $rc == 0 && $out == *'"free_field": "1091234567800057123457000"'* && $out == *'"our_number": "109/12345678-0"'* &&
     $out == *'"bank_fields": {"wallet": "109", "our_number": "12345678", "agency": "0057", "account": "12345", "account_dac": "7"}'* ]] ||
    fail "bank build: $rc '$out'"
  run --lib "$real" slip read 34191.09123 34567.800056 71234.570001 1 11740000123456 --ref 01/03/2026
  [[ $rc == 0 && $out == *"layout        standard"* && $out == *"our-number    12345678"* ]] || fail "bank read: $rc '$out'"
  run --lib "$real" slip read 34191.09123 34567.800056 71234.570001 1 11740000123456 --ref 01/03/2026 --layout special
  [[ $rc == 1 && $out == *"bank 341 with a special wallet takes 107, 122"* ]] || fail "bank read named: $rc '$out'"
  run --lib "$real" slip build --bank 001 --agreement 1234567 --sequence 12345678901 --wallet 18
  [[ $rc == 2 && $err == *"bank 001 with a 7-digit agreement takes a sequence of at most 10 digits, not 11"* ]] ||
    fail "bank refusal: $rc '$err'"
  run --lib "$real" slip build --bank 001 --agreement 1234567 --free $free
  [[ $rc == 2 && $err == *"--agreement is account data"* ]] || fail "bank input with --free: $rc '$err'"
  run help bank 399
  [[ $rc == 0 && $out == *"layout cnr: bank 399 CNR"* && $out == *"--our-number"* ]] || fail "help bank: $rc '$out'"
  # The slip picture reads back; I2OF5's picture of a wrong slip warns.
  grep -q 'width="103mm"' "$dir/s.svg" || fail "picture size"
  if command -v zbarimg >/dev/null && command -v rsvg-convert >/dev/null; then
    rsvg-convert -d 600 -p 600 "$dir/s.svg" -o "$dir/s.png" || fail "rsvg-convert"
    got=$(zbarimg -q --raw "$dir/s.png" 2>/dev/null)
    expect "scanned" "$got" "$barcode"
  fi
  wrong="${barcode:0:4}$(( (${barcode:4:1} + 1) % 10 ))${barcode:5}"
  run --lib "$real" --svg "$dir/i.svg" I2OF5 "$wrong" 44
  [[ $rc == 0 && $err == *"as a collection slip's barcode, the general check digit is"* ]] || fail "no warning: '$err'"
  run --lib "$real" --svg "$dir/j.svg" I2OF5 "$barcode" 44
  [[ $rc == 0 && -z $err ]] || fail "warning on a sound slip: '$err'"
  ;;
slipruns)
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  good=00190500954014481606906809350314337370000000100
  shown="00190.50095 40144.816069 06809.350314 3 37370000000100"
  plain="$shown	00193373700000001000500940144816060680935031	2007-12-31	1.00"
  typo=00190500958014481606906809350314337370000000100  # digit 11 typed 8
  mend="did you mean $shown? digit 11 was typed 8"
  problem="the second field's check digit is 9, it should be 5, and the general check digit fails with it (it is 3, it should be 5)"
  long=$(head -c 1500 /dev/zero | tr '\0' 1)
  printf 'line\tref\n%s\t15/11/2007\n%s\t15/11/2007\n\n%s\t\n' "$good" "$typo" "$good" >"$dir/read.tsv"
  printf 'bank\tdue\tamount\tfree\n001\t31/12/2007\t1.00\t0500940144816060680935031\n841\t\t\t0500940144816060680935031\n001\t31/12/2007\n001\t31/12/2007\t1.00\t0500940144816060680935031\n' >"$dir/build.tsv"
  printf 'utility\tsegment\tkind\tvalue\tcompany\tfree\n1\t3\t6\t66.78\t0048\t1001809756573100158963608\n' >"$dir/utility.tsv"
  # Each run with a bad item in the middle: it answers its own line, the
  # run goes on, and the exit status says not every item was valid. A
  # JSON run is shown a line an item: its line, valid, its first problem.
  check_run() {  # check_run NAME "ARGS" INPUT WANTED RC
    local got status
    printf "$3" | "$korvel" --lib "$real" $2 >"$dir/out"
    status=${PIPESTATUS[1]}
    if [[ $2 == *--json* ]]; then
      got=$(python3 -c '
import json, sys
for l in open(sys.argv[1]):
    o = json.loads(l)
    print(" ".join(["line", str(o["line"]), "true" if o["valid"] else "false"] + o["problems"][:1]))' "$dir/out")
    else
      got=$(<"$dir/out")
    fi
    expect "$1" "$got" "$4"
    expect "$1: status" "$status" "$5"
  }
  check_run "read batch" "slip read --batch $dir/read.tsv --ref 01/06/2008" "" "$plain
line 3: invalid: $problem; $mend
$plain" 1
  check_run "read batch from a pipe, --ref" "slip read --batch - --ref 15/11/2007" "line\n$good\n$good\n" "$plain
$plain" 0
  check_run "build batch" "slip build --batch $dir/build.tsv" "" "$plain
line 3: invalid: the bank code \"841\" begins with 8, which marks a utility slip's barcode: no bank's code does
line 4: invalid: the line has 2 fields, the header names 4
$plain" 1
  check_run "build batch JSON" "slip build --batch $dir/build.tsv --json" "" "line 2 true
line 3 false the bank code \"841\" begins with 8, which marks a utility slip's barcode: no bank's code does
line 4 false the line has 2 fields, the header names 4
line 5 true" 1
  check_run "build batch, utility" "slip build --batch $dir/utility.tsv" "" \
    "83620000000-5 66780048100-0 18097565731-3 00158963608-1	83620000000667800481001809756573100158963608		66.78" 0
  check_run "stdin, a NUL and a long line" "slip read - --json --ref 15/11/2007" "$good\n0019\\0000\n$long\n$typo\n$good\n" \
    "line 1 true
line 2 false the line has a NUL byte at byte 5; skipped
line 3 false the line is longer than 1024 bytes; skipped
line 4 false $problem
line 5 true" 1
  # The whole reading of each line from standard input, its mend in it.
  out=$(printf '%s\n%s\n' "$typo" "$good" | "$korvel" --lib "$real" slip read - --ref 15/11/2007)
  [[ $? == 1 && $out == "line          1"*"problem       $problem"$'\n'"mend          $mend"$'\n\n'"line          2"* ]] ||
    fail "read - plain: '$out'"
  out=$(printf '%s\n' "$typo" | "$korvel" --lib "$real" slip read - --json --ref 15/11/2007)
  [[ $out == *"\"candidate_count\": 1, \"suggestion\": \"$shown\", \"candidates\": [], \"mend\": \"$mend\"}" ]] ||
    fail "read - JSON mend: '$out'"
  # A stream is answered line by line, before the run waits for more.
  coproc reader { "$korvel" --lib "$real" slip read - --ref 15/11/2007 --json; }
  printf '%s\n' "$good" >&"${reader[1]}"
  IFS= read -r -t 10 answer <&"${reader[0]}" || fail "no answer before the next line"
  [[ $answer == '{"line": 1, '*'"valid": true'* ]] || fail "streamed answer: '$answer'"
  exec {reader[1]}>&-
  wait "$reader_PID"
  # Usage errors of a run: exit status 2, nothing read.
  printf 'line\tcolour\n' >"$dir/bad.tsv"
  for c in "slip read --batch $dir/bad.tsv|line 1: \"colour\" names no column; the header names its columns among line, ref" \
      "slip build --batch $dir/read.tsv|line 1: \"line\" names no column; the header names its columns among bank, currency, due, amount, free, utility, segment, kind, value, company" \
      "slip read --batch $dir/none.tsv|cannot open $dir/none.tsv: No such file or directory" \
      "slip read - --svg $dir/x.svg|--svg goes with one slip; give its typed line itself, not a run of them" \
      "slip read - --ref 31/02/2026|--ref: the reference date \"31/02/2026\" is not a date (DD/MM/YYYY or YYYY-MM-DD)" \
      "slip build --batch $dir/build.tsv --bank 001|slip build --batch takes its fields from the file; only --utility and --json go with it"; do
    run --lib "$real" ${c%%|*} </dev/null
    [[ $rc == 2 && $err == "korvel: ${c#*|}"* ]] || fail "${c%%|*}: $rc '$err'"
  done
  # Each subcommand's --help, and refusals in the command's own words.
  for sub in build read print; do
    run --lib "$real" slip $sub --bank 1 --help
    [[ $rc == 0 && $out == "usage: korvel [--lib PATH] slip $sub "* && -z $err ]] || fail "$sub --help: $rc '$out' '$err'"
  done
  run --lib "$real" slip build --bank 001 --free 123
  expect "own words" "$rc $err" '2 korvel: the free field must be 25 digits, not "123"'
  run --lib "$real" slip build --bank 841 --free 123 --json
  [[ $rc == 1 && $out == *'"valid": false'* && $out == *'"problems": ["the bank code \"841\" begins with 8, which marks a utility slip'*', "the free field must be 25 digits, not \"123\""]'* ]] ||
    fail "build --json refused: $rc '$out'"
  ;;
pix)
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  # The check code of a payload's bytes, CRC-16/CCITT-FALSE.
  crc() { python3 -c 'import binascii, sys; print("%04X" % binascii.crc_hqx(sys.argv[1].encode(), 0xFFFF))' "$1"; }
  expect "check code" "$(crc 123456789)" 29B1
  example='00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000530398654071234.565802BR5913Fulano de Tal6008BRASILIA62070503***63046EE5'
  run --lib "$real" pix build --key 123e4567-e12b-12d1-a456-426655440000 --amount 1234.56 \
    --name "Fulano de Tal" --city BRASILIA --svg "$dir/a.svg"
  if [[ $err == *"built without libqrencode"* ]]; then
    # A command without QR codes says so, and the payload still comes out.
    [[ $rc == 1 && $out == "$example" && ! -e $dir/a.svg ]] || fail "no libqrencode: $rc '$out' '$err'"
    pictures=0
  else
    [[ $rc == 0 && $out == "$example" && -z $err ]] || fail "example: $rc '$out' '$err'"
    pictures=1
  fi
  # UTF-8 names folded; --json of a build carries the payload and its reading.
  run --lib "$real" pix build --key "+5561912345678" --name "João Antônio" --city "São Paulo" \
    --txid PEDIDO42 --description "Nº 42" --once --json
  for key in '"payload": "00020101021226' '"valid": true' '"key": "+5561912345678"' '"key_kind": "phone"' \
      '"name": "Joao Antonio"' '"city": "Sao Paulo"' '"txid": "PEDIDO42"' '"description": "No 42"' \
      '"once": true' '"amount": null' '"problems": []'; do
    [[ $out == *"$key"* ]] || fail "build JSON lacks $key: $out"
  done
  expect "build --json status" "$rc" 0
  # A payload pasted as words reads back; one changed character is caught.
  run --lib "$real" pix read $example
  [[ $rc == 0 && $out == *"valid        yes"* && $out == *"key          123e4567-e12b-12d1-a456-426655440000 (random)"* ]] ||
    fail "read: $rc '$out'"
  run --lib "$real" pix read --json "${example/Tal/Tai}"
  [[ $rc == 1 && $out == *'"valid": false'* && $out == *'"crc": "6EE5"'* &&
     $out == *'"problems": ["the check code is '*', the payload'"'"'s is 6EE5"]'* ]] || fail "changed: $rc '$out'"
  run --lib "$real" pix read --json "${example/5913Fulano de Tal/5913Fulano de Ta}"
  [[ $rc == 1 && $out == *'field 59 says 13 characters but 12 follow'* ]] || fail "length: $rc '$out'"
  # Standard input: a payload a line, each answered with its line number,
  # one JSON object a line; blank lines are passed over.
  out=$(printf '%s\n\n%s\r\n' "$example" "${example/Tal/Tai}" | "$korvel" --lib "$real" pix read - --json)
  rc=$?
  [[ $rc == 1 && $(wc -l <<<"$out") == 2 && $out == '{"line": 1, "valid": true,'*'"crc": "6EE5"'* &&
     $(sed -n 2p <<<"$out") == '{"line": 3, "valid": false,'*'the check code is '* ]] || fail "stdin lines: $rc '$out'"
  out=$(printf '%s\n' "$example" "$example" | "$korvel" --lib "$real" pix read -) || fail "stdin plain: $out"
  [[ $out == "line         1"$'\n'"valid        yes"*$'\n\n'"line         2"$'\n'"valid        yes"* ]] || fail "stdin plain: '$out'"
  # Each line is answered as it comes, before the input ends.
  out=$( (printf '%s\n' "$example"; sleep 3) | timeout 1 "$korvel" --lib "$real" pix read - --json)
  [[ $out == '{"line": 1, "valid": true,'* ]] || fail "stdin answered at once: '$out'"
  # A line is kept only as far as a payload can go: a longer one (an
  # endless one too) and one with a NUL byte, which would cut it short,
  # answer their refusal, and the run goes on. 1024 bytes still reach the library.
  long=$(printf '%*s' 1000 '' | tr ' ' 9)
  for c in "printf 'x%.0s' {1..1024}|1|payload has 1024 characters" \
      "{ printf 'x%.0s' {1..1025}; printf '\\n%s\\n' \"\$example\"; }|1|the line holds more than 1024 bytes; a payload has at most 512 characters*\"line\": 2, \"valid\": true" \
      "{ printf '%s\\0junk\\n' \"\$example\"; printf '%s\\n' \"\$example\"; }|1|\"line\": 1, \"valid\": false*the line has a NUL byte at byte $((${#example} + 1)); a payload is text*\"line\": 2, \"valid\": true" \
      "head -n 3 <(yes $long)|1|\"line\": 3, \"valid\": false" \
      "cat /dev/zero|124|\"line\": 1, \"valid\": false*a NUL byte at byte 1"; do
    IFS='|' read -r feed want_rc want_out <<<"$c"
    e=$(mktemp)
    out=$(eval "$feed" | timeout 1 "$korvel" --lib "$real" pix read - --json 2>"$e")
    rc=$? err=$(<"$e")
    rm -f "$e"
    [[ $rc == "$want_rc" && $out == *$want_out* ]] || fail "stdin from $feed: $rc '$out' '$err'"
  done
  # Received payloads: the templates read as nested fields, texts in UTF-8.
  body='00020126330014br.gov.bcb.pix01115299822472552040000530398654041.005802BR5913Fulano de Tal6008BRASÍLIA62070503***64200002PT0110João Silva'
  run --lib "$real" pix read --json "${body}6304$(crc "${body}6304")"
  [[ $rc == 0 && $out == *'"city": "BRASÍLIA"'* &&
     $out == *'"extra_fields": [{"id": "64.00", "value": "PT"}, {"id": "64.01", "value": "João Silva"}]'* ]] ||
    fail "templates and UTF-8: $rc '$out'"
  run --lib "$real" pix read "${body}6304$(crc "${body}6304")"
  [[ $rc == 0 && $out == *"city         BRASÍLIA"* && $out == *"field 64.01  João Silva"* ]] || fail "plain UTF-8: $rc '$out'"
  # A batch of requests: a header naming the columns, then an answer a line.
  printf 'key\tname\tcity\tamount\tonce\n%s\t%s\t%s\t%s\t%s\n%s\t%s\t%s\t%s\t%s\n%s\t%s\t%s\t%s\t%s\n' \
    52998224725 'José' 'São Paulo' 7 '' 52998224726 N C '' '' fulano@EXAMPLE.com N C 10,5 yes >"$dir/batch.tsv"
  run --lib "$real" pix build --batch "$dir/batch.tsv"
  [[ $rc == 1 && $(sed -n 1p <<<"$out") == 000201*5303986'54047.00'*'5904Jose6009Sao Paulo'* &&
     $(sed -n 2p <<<"$out") == 'line 3: invalid: the CPF key "52998224726" fails: '* &&
     $(sed -n 3p <<<"$out") == 00020101021226*'fulano@example.com'*'540510.50'* ]] || fail "batch: $rc '$out' '$err'"
  run --lib "$real" pix build --batch "$dir/batch.tsv" --json
  [[ $rc == 1 && $(wc -l <<<"$out") == 3 && $(sed -n 1p <<<"$out") == '{"line": 2, "payload": "000201'*'"valid": true'* &&
     $(sed -n 2p <<<"$out") == '{"line": 3, "valid": false, "problems": ["the CPF key'* ]] || fail "batch --json: $rc '$out'"
  printf 'key\tname\tcity\n52998224725\tN\tC\n' | "$korvel" --lib "$real" pix build --batch - >/dev/null || fail "batch from stdin"
  printf 'key\tnome\tcity\n' >"$dir/bad.tsv"
  run --lib "$real" pix build --batch "$dir/bad.tsv"
  [[ $rc == 2 && $err == *'line 1: "nome" names no field'* ]] || fail "batch header: $rc '$err'"
  # Each subcommand's usage on --help; messages in the command's words.
  for sub in build read; do
    run --lib "$real" pix $sub --help
    [[ $rc == 0 && $out == "usage: korvel"*"pix $sub"* && -z $err ]] || fail "pix $sub --help: $rc '$out' '$err'"
  done
  run --lib "$real" pix build --key +5561812345678 --name N --city C
  [[ $rc == 2 && $err == 'korvel: the phone key "+5561812345678" is no mobile number'* ]] || fail "phone: $rc '$err'"
  # Refusals and usage: exit 2 with the reason.
  run --lib "$real" pix build --key 52998224726 --name N --city C
  [[ $rc == 2 && $err == 'korvel: the CPF key "52998224726" fails'* ]] || fail "bad key: $rc '$err'"
  run --lib "$real" pix build --key 52998224725 --name N --city C --amount 1.234
  [[ $rc == 2 && $err == *'has 3 decimal places'* ]] || fail "bad amount: $rc '$err'"
  run --lib "$real" pix build --name N --city C
  [[ $rc == 2 && $err == *"needs --key"* ]] || fail "no key: $rc '$err'"
  run --lib "$real" pix build --key 52998224725 --name N --city C --module 0.5
  [[ $rc == 2 && $err == *"give --svg FILE too"* ]] || fail "--module alone: $rc '$err'"
  run --lib "$real" pix build --key 52998224725 --name N --city C --svg "$dir/x.svg" --module 9
  [[ $rc == 2 && $err == *"--module takes"* ]] || fail "bad --module: $rc '$err'"
  # The options: each value once, an unknown one shown with the usage, --once for a build only.
  run --lib "$real" pix build --key 52998224725 --name N --name M --city C
  [[ $rc == 2 && $err == *"--name is given twice"* ]] || fail "twice: $rc '$err'"
  run --lib "$real" pix build --key 52998224725 --name N --city C --frob 1
  [[ $rc == 2 && $err == *"unknown option --frob"* && $err == *"usage: korvel"* ]] || fail "unknown: $rc '$err'"
  run --lib "$real" pix read "$example" --once
  [[ $rc == 2 && $err == *"unknown option --once"* ]] || fail "read --once: $rc '$err'"
  run --lib "$real" pix build --key 52998224725 --name N --city
  [[ $rc == 2 && $err == *"--city needs a value"* ]] || fail "no value: $rc '$err'"
  run --lib "$real" pix frobnicate
  [[ $rc == 2 && $err == *"pix takes build or read"* ]] || fail "bad subcommand: $rc '$err'"
  run --lib "$real" pix read
  [[ $rc == 2 ]] || fail "read without a payload: $rc"
  run --lib "$fixture" pix read "$example"
  [[ $rc == 1 && $err == *"lacks korvel_"*"PIX functions"* ]] || fail "library without PIX: $rc '$err'"
  ((pictures)) || exit 0
  # Every picture reads back as its payload: the example, a dynamic charge
  # in 1 mm modules, and a hybrid slip with its barcode beside the QR code.
  # 0.5 mm a module, 4 of them of quiet zone on each side.
  side=$(grep -o 'viewBox="0 0 [0-9]*' "$dir/a.svg" | head -1 | grep -o '[0-9]*$')
  mm=$((side * 50)); mm="$((mm / 100)).$(printf %02d $((mm % 100)))"; mm=${mm%.00}
  grep -q "width=\"${mm}mm\" height=\"${mm}mm\"" "$dir/a.svg" || fail "picture size: $side modules, $(grep -o 'width="[^"]*"' "$dir/a.svg" | head -1)"
  ((side >= 29)) || fail "quiet zone: $side modules"
  dynamic=$("$korvel" --lib "$real" pix build --url pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25 \
    --name Loja --city Recife --amount 10.00 --svg "$dir/d.svg" --module 1) || fail "dynamic: $dynamic"
  run --lib "$real" pix read "$dynamic" --svg "$dir/r.svg"
  [[ $rc == 0 && $out == *"location     pix.example.com/qr/v2/"* ]] || fail "dynamic read: $rc '$out'"
  run --lib "$real" slip build --bank 001 --due 15/03/2026 --amount 10.00 --free 0000001234567890123456789 \
    --svg "$dir/h.svg" --pix "$dynamic"
  expect "hybrid slip" "$rc" 0
  run --lib "$real" slip build --bank 001 --free 0000001234567890123456789 --svg "$dir/i.svg" --pix "${dynamic}X"
  [[ $rc == 1 && $err == "korvel: --pix: the payload does not end in its check code"* ]] || fail "hybrid, bad payload: $rc '$err'"
  if command -v zbarimg >/dev/null && command -v rsvg-convert >/dev/null; then
    scan() { rsvg-convert --dpi-x 600 --dpi-y 600 "$1" -o "$1.png" || fail "rsvg-convert $1"; zbarimg -q "$1.png" 2>/dev/null; }
    expect "scanned example" "$(scan "$dir/a.svg")" "QR-Code:$example"
    expect "scanned dynamic" "$(scan "$dir/d.svg")" "QR-Code:$dynamic"
    expect "scanned read" "$(scan "$dir/r.svg")" "QR-Code:$dynamic"
    got=$(scan "$dir/h.svg" | sort)
    [[ $got == "I2/5:0019"*$'\n'"QR-Code:$dynamic" ]] || fail "scanned hybrid: '$got'"
  fi
  ;;
print)
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  here=$(dirname "${BASH_SOURCE[0]}")
  free=1101234567880057123457000
  # Printed fields typed in UTF-8 with letters of code page 1252.
  fields=(--beneficiary "Silva & Filhos <Exemplo> Ltda - CNPJ 12.345.678/0001-95" --beneficiary-code 0057/12345-7
          --our-number 110/12345678-8 --payer "José Conceição" --payer "Rua das Flores, 123 - São Paulo - SP"
          --instructions "Não receber após 30 dias do vencimento" --instructions "Multa de 2% após o vencimento"
          --document-number "NF 4521" --document-date 01/03/2026 --wallet 110)
  run --lib "$real" slip print --bank 341 --due 15/03/2026 --amount 1234.56 --free $free "${fields[@]}" \
    --svg "$dir/s.svg" --pdf "$dir/s.pdf"
  pdf=1
  if [[ $err == *"this korvel was built without PDF support"* ]]; then
    [[ $rc == 2 && ! -e $dir/s.pdf && ! -e $dir/s.svg ]] || fail "no PDF support: $rc '$err'"
    pdf=0
    run --lib "$real" slip print --bank 341 --due 15/03/2026 --amount 1234.56 --free $free "${fields[@]}" \
      --svg "$dir/s.svg"
  fi
  [[ $rc == 0 && -z $err && $out == *"printed       34191.10121 34567.880058 71234.570001 9 13860000123456"* ]] ||
    fail "print: $rc '$out' '$err'"
  barcode=34199138600001234561101234567880057123457000
  # Refusals: usage errors (2) before anything is drawn, a field that does
  # not fit its box or a bad payload (1) after the report.
  refused() {  # refused RC ERR ARGS...
    local want_rc=$1 want_err=$2
    shift 2
    run --lib "$real" slip print --bank 341 --free $free "$@"
    [[ $rc == "$want_rc" && $err == *"$want_err"* ]] || fail "print $*: $rc '$err'"
  }
  long=$(printf 'Beneficiario%.0s' {1..9})
  refused 2 "slip print draws the slip into --svg FILE or --pdf FILE" --beneficiary X
  refused 2 "slip print draws collection slips" --utility --svg "$dir/r.svg"
  refused 2 "--beneficiary is given twice" --beneficiary X --beneficiary Y --svg "$dir/r.svg"
  refused 2 "--payer is given 4 times; the slip has room for 3 lines" --payer 1 --payer 2 --payer 3 --payer 4 \
    --svg "$dir/r.svg"
  refused 2 "--payer holds a control character" --payer $'a\tb' --svg "$dir/r.svg"
  refused 2 "--bank-digit takes one digit or X" --bank-digit 77 --svg "$dir/r.svg"
  refused 2 "has no code page 1252 form" --payer "Zoë ☺" --svg "$dir/r.svg"
  refused 2 "unknown option --frob" --frob 1 --svg "$dir/r.svg"
  refused 1 "--beneficiary is too long for its box on the slip: about" --beneficiary "$long" --svg "$dir/r.svg"
  refused 1 "--pix: the payload does not end in its check code" --pix 000201 --svg "$dir/r.svg"
  [[ ! -e $dir/r.svg ]] || fail "a refused slip was drawn"
  # The form's size and its barcode's, from the SVG's geometry.
  python3 "$here/slip_geometry.py" "$dir/s.svg" || fail "geometry"
  grep -q '>José Conceição</text>' "$dir/s.svg" || fail "the payer's letters in the SVG"
  grep -q '>Silva &amp; Filhos &lt;Exemplo&gt; Ltda' "$dir/s.svg" || fail "the beneficiary's escapes in the SVG"
  grep -q '>341-7</text>' "$dir/s.svg" || fail "the bank code and its digit"
  if ((pdf)); then
    command -v pdftotext >/dev/null || { echo "no pdftotext (poppler-utils)"; exit $skip; }
    text=$(pdftotext "$dir/s.pdf" -)
    for want in "José Conceição" "Silva & Filhos <Exemplo> Ltda" "Não receber após 30 dias do vencimento" "Agência/Código do Beneficiário" \
        "341-7" "15/03/2026" "1.234,56" "34191.10121 34567.880058 71234.570001 9 13860000123456"; do
      [[ $text == *"$want"* ]] || fail "the PDF's text lacks '$want'"
    done
  fi
  for tool in zbarimg rsvg-convert pdftoppm; do
    command -v $tool >/dev/null || { echo "no $tool: the pictures were not scanned"; exit $skip; }
  done
  # scan FILE: what zbarimg reads of the page rasterised at 300 dpi.
  scan() {
    if [[ $1 == *.svg ]]; then
      rsvg-convert -d 300 -p 300 "$1" -o "$1.png" || fail "rsvg-convert $1"
    else
      pdftoppm -r 300 -png -singlefile "$1" "$1" || fail "pdftoppm $1"
    fi
    zbarimg -q "$1.png" 2>/dev/null | sort
  }
  pictures() {  # pictures NAME: the files drawn of one slip
    echo "$dir/$1.svg"
    ((pdf)) && echo "$dir/$1.pdf"
  }
  for f in $(pictures s); do expect "scanned $f" "$(scan "$f")" "I2/5:$barcode"; done
  # A hybrid slip: the barcode and the PIX QR code both read back.
  payload=$("$korvel" --lib "$real" pix build --key 123e4567-e12b-12d1-a456-426655440000 --amount 1234.56 \
    --name "Empresa Exemplo" --city "SAO PAULO" --txid NF4521 2>&1)
  run --lib "$real" slip print --bank 341 --due 15/03/2026 --amount 1234.56 --free $free "${fields[@]}" \
    --pix "$payload" --svg "$dir/h.svg" $( ((pdf)) && echo --pdf "$dir/h.pdf")
  if [[ $err == *"built without libqrencode"* ]]; then
    [[ $rc == 1 ]] || fail "hybrid without libqrencode: $rc '$err'"
  else
    [[ $rc == 0 ]] || fail "hybrid: $rc '$err'"
    python3 "$here/slip_geometry.py" "$dir/h.svg" >/dev/null || fail "hybrid geometry"
    for f in $(pictures h); do expect "scanned $f" "$(scan "$f")" "I2/5:$barcode"$'\n'"QR-Code:$payload"; done
  fi
  # One slip per bank, its free field laid out by the bank's rules: each
  # holds its sizes, its barcode reads back from both pictures, and the
  # bank code carries the digit the bank prints beside it (the code alone
  # where the command does not know the digit).
  while IFS='|' read -r bank free our code printed_code; do
    run --lib "$real" slip print --bank "$bank" --due 20/05/2026 --amount 99.90 --free "$free" \
      --our-number "$our" --beneficiary-code "$code" --beneficiary "Empresa Exemplo Ltda" \
      --payer "José Conceição" --svg "$dir/$bank.svg" $( ((pdf)) && echo --pdf "$dir/$bank.pdf") --json
    [[ $rc == 0 ]] || fail "bank $bank: $rc '$err'"
    barcode=$(sed -n 's/.*"barcode": "\(.*\)",/\1/p' <<<"$out")
    python3 "$here/slip_geometry.py" "$dir/$bank.svg" >/dev/null || fail "bank $bank geometry"
    grep -q ">$printed_code</text>" "$dir/$bank.svg" || fail "bank $bank: no $printed_code"
    for f in $(pictures "$bank"); do expect "scanned $f" "$(scan "$f")" "I2/5:$barcode"; done
  done <<'BANKS'
001|0000001234567000000004217|12345670000000042|1234-5 / 00012345-6|001-9
004|1234001234560000010821000|0000010-8|1234/0012345-6|004-3
021|6924010112345678901402158|69240101-68|0123/1234567890-1|021-3
033|9123456700000000123430101|000000001234-3|1234/1234567|033-7
041|2111029000150000092744028|00009274-22|1102.48/900015.0.46|041-8
070|0000010403005200000107010|200000107010|001/0403005|070-1
084|1234090000001002701234560|09/00000010027-P|1234/0123456-0|084
085|2441400012345300000004201|00123453000000042|0101-5/244140-3|085
097|0000009731234567890000042|00973123456789000042|1234/567890|097-3
104|1234560000100040000000196|14000000000000019-7|1234 / 123456-0|104-0
208|0001018731917738900123450|01/87319177389-3|0001/0012345-6|208
237|1234190000000000200123450|19/00000000002-8|1234-5/0012345-6|237-2
341|1101234567880057123457000|110/12345678-8|0057/12345-7|341-7
399|1111122222512340012345001|11111222225|1234/0012345|399-9
422|7123450012345679455020012|94550200-1|12345/001234567|422-7
745|3123456789012666600000037|66660000003.7|1234/0456789012|745-5
748|1107200003101650200623108|07/200003-1|0165.02.00623|748-X
756|1444401001234500000218001|0000021-8|4444/0012345|756-0
BANKS
  # The same slips from account data: the bank's table lays out the free
  # field, and its our-number and beneficiary code fill their boxes
  # (--beneficiary-code is the code a bank numbers its beneficiary by, where
  # its table takes one; --beneficiary stays the name).
  while IFS='|' read -r bank inputs free our code; do
    # shellcheck disable=SC2086
    run --lib "$real" slip print --bank "$bank" --due 20/05/2026 --amount 99.90 $inputs \
      --beneficiary "Empresa Exemplo Ltda" --svg "$dir/data$bank.svg" --json
    [[ $rc == 0 && $out == *"\"free_field\": \"$free\""* ]] || fail "bank $bank from account data: $rc '$out' '$err'"
    barcode=$(sed -n 's/.*"barcode": "\(.*\)",/\1/p' <<<"$out")
    for want in "$our" "$code" "Empresa Exemplo Ltda"; do
      grep -q ">$want</text>" "$dir/data$bank.svg" || fail "bank $bank from account data: no $want in the SVG"
    done
    expect "scanned bank $bank from account data" "$(scan "$dir/data$bank.svg")" "I2/5:$barcode"
  done <<'DATA'
341|--wallet 110 --our-number 12345678 --agency 57 --account 12345|1101234567880057123457000|110/12345678-8|0057/12345-7
237|--agency 1234 --wallet 19 --our-number 2 --account 12345|1234190000000000200123450|19/00000000002-8|1234/0012345
104|--beneficiary-code 123456 --kind 1 --issuer 4 --our-number 19|1234560000100040000000196|14000000000000019-7|123456-0
748|--kind 1 --year 07 --byte 2 --sequence 3 --agency 165 --post 2 --beneficiary-code 623|1107200003101650200623108|07/200003-1|0165.02.00623
DATA
  # Account data beside a ready free field is refused as slip build refuses it.
  run --lib "$real" slip print --bank 341 --free 1101234567880057123457000 --agency 57 --svg "$dir/r.svg"
  [[ $rc == 2 && $err == *"--agency is account data to build the free field from; give it without --free"* ]] ||
    fail "print with account data and --free: $rc '$err'"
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
  # Columns that fit a terminal of 100 characters, an answer never run
  # into its note, the form DELTADT answers in told, and where to go next.
  long=$(LC_ALL=C.UTF-8 awk 'length($0) > 100' <<<"$out")
  [[ -z $long ]] || fail "demo lines wider than 100 characters: $long"
  [[ $out == *"Maria Jose dos Santos"$'\n'"$(printf '%61s' '')the payer in name style"* ]] ||
    fail "a long answer and its note"
  [[ $out == *'DELTADT("30", "1")'*"the same in form 1: month, \".\", the day"* ]] || fail "DELTADT's form"
  tail=$(tail -n 4 <<<"$out")
  [[ $tail == "The command:  $korvel"*"The library:  $real"*"Try next:     korvel help DELTADT"* ]] ||
    fail "the closing lines: '$tail'"
  ;;
help)
  run help
  [[ $rc == 0 && $out == *"Check digits"*"  WMOD10         Modulus 10, weights 2,1"* ]] || fail "index: $rc"
  run help wmod10
  [[ $rc == 0 && $out == "WMOD10(digits)"*"    digits       the number"*"mod10resp (Commfunc)"* &&
     $out == *'WMOD10("123456789")  ->  "7"'* ]] || fail "WMOD10 page: '$out'"
  run help numparam
  [[ $out == *"shared with    "*"other functions (korvel help bufcad lists them)"*"written: name"* ]] ||
    fail "NUMPARAM page: '$out'"
  run help bufcad
  [[ $rc == 0 && $out == *"bufcad (Korvel32), 512 bytes"*"MINMAI"*"EAN8 through its internal"*"mod10_ean"* ]] ||
    fail "bufcad: $rc '$out'"
  run help slip
  [[ $rc == 0 && $out == "korvel slip build"*"Functions that mention it"*"WBRA11"*"GFATVENC"* ]] ||
    fail "slip: $rc '$out'"
  # The field's words open the page they are about, typed as a terminal
  # sends them (UTF-8, any case); the C interfaces' names find theirs.
  for asked in boleto "linha digitável" "LINHA DIGITAVEL" "nosso número"; do
    # shellcheck disable=SC2086
    run help $asked
    [[ $rc == 0 && $out == "korvel slip build"*"Functions that mention it"*"WMOD10"* ]] || fail "help $asked: $rc '$out'"
  done
  run help korvel_slip_build
  [[ $rc == 0 && $out == "korvel slip build"*"Topics (korvel help TOPIC)"$'\n'"  checked  The checked interface"* ]] ||
    fail "korvel_slip_build: $rc '$out'"
  run help korvel_call
  [[ $rc == 0 && $out == "#include <korvel.h>"*"korvel_call("* ]] || fail "korvel_call: $rc '$out'"
  # A topic of its own, its functions under their heading only when it has
  # some, and never listed as a topic of itself.
  for t in cpf cnpj pix checked; do
    run help $t
    [[ $rc == 0 && $out != *$'Functions that mention it (korvel help NAME shows one)\n\nTopics'* &&
       $out != *"Functions that mention it (korvel help NAME shows one)" && $out != *$'\n  '"$t  "* ]] ||
      fail "topic $t: $rc '$out'"
  done
  run help cpf
  [[ $out == "korvel cpf NUMBER"* ]] || fail "cpf: '$out'"
  run help due date
  [[ $rc == 0 && $out == *"GFATVENC2"* && $out != *"WMOD10 "* ]] || fail "two words: $rc '$out'"
  run help nosuch
  [[ $rc == 2 && -z $out && $err == *'no function or topic mentions "nosuch"'*"korvel help lists the families"* ]] ||
    fail "no match: $rc '$err'"
  run help --markdown
  [[ $rc == 0 && $out == "# Function reference"* ]] || fail "markdown: $rc"
  run help --json extra
  [[ $rc == 2 && $err == *"--json takes no words after it"* ]] || fail "--json with a word: $rc '$err'"
  ;;
version)
  # The command's version, the library's own, and the real file behind a link.
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  ln -s "$real" "$dir/libkorvel32.so"
  run --lib "$dir/libkorvel32.so" --version
  expect "status" "$rc" 0
  v=${out%%$'\n'*}
  v=${v#korvel }
  [[ $v =~ ^[0-9]+\.[0-9]+\.[0-9]+$ && $out == "korvel $v"$'\n'"library $v $(realpath "$real")" ]] ||
    fail "version: '$out'"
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
  # An empty file name (an unset variable) names no file: refused, not
  # taken as no picture, no batch or the default library.
  # Each case: the option, then the words with @ for the empty one.
  line=23793381286000782713695000063305975520000370000
  for c in "--svg|--svg @ EAN13 590123412345" "--svg|--svg @ slip read $line" "--svg|slip read $line --svg @" \
      "--svg|pix read x --svg @" "--batch|--batch @" "--batch|--check --batch @" "--batch|--batch --check @" \
      "--lib|--lib @ WMOD10 1"; do
    IFS='|' read -r opt words <<<"$c"
    read -ra args <<<"$words"
    args=("${args[@]/#@/}")
    [[ $opt == --lib ]] || args=(--lib "$real" "${args[@]}")
    run "${args[@]}"
    [[ $rc == 2 && $err == "korvel: $opt needs a file name, not an empty word" && -z $out ]] ||
      fail "empty file name, '$words': $rc '$out' '$err'"
  done
  run --lib= WMOD10 1
  [[ $rc == 2 && $err == "korvel: --lib needs a file name, not an empty word" ]] || fail "--lib=: $rc '$err'"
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
