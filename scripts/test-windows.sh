#!/usr/bin/env bash
# Builds the 32-bit and the 64-bit Korvel32.dll and korvel.exe with
# mingw-w64 and tests them under wine, against the Linux build:
#  - the export tables: plain names, exactly the names of the table of
#    functions and the other exports (hooks, the checked interface); no DLL needed but the system's; no data
#    shared between processes;
#  - a 32-bit host that calls every export and checks the stack pointer,
#    and installs its own box through the hook;
#  - two threads, each with a session of its own, through the checked
#    interface of both DLLs, then two threads on one session (the second
#    in is refused as busy);
#  - a batch of every corpus seed and test-table call, answered byte for
#    byte alike by both DLLs and the Linux library (clock answers by form),
#    and the files its calls write, alike too; and alike again when the
#    Windows runs set a locale whose decimal point is ",";
#  - special files refused at once, and answers to a full device reported;
#  - links under the names of the files a run writes refused, and files
#    removed or replaced under a run noticed;
#  - a batch driven through pipes answers each line before reading on;
#  - the printed slip's SVG byte for byte as Linux's, --pdf refused;
#  - a sequence break with no box installed and no console ends the run
#    instead of waiting for a person; korvel's own box answers it.
# Installs what it needs (scripts/deps.sh --windows) when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${KORVEL_JOBS:-$(nproc)}  # build jobs
SECONDS=0

# ---- What it needs ----
scripts/deps.sh --windows
echo "tools ready (at ${SECONDS}s)"

# ---- Builds ----
# The Linux tree is the one scripts/test.sh builds, so CI reuses it.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_BUILD_TESTS=ON >/dev/null
cmake --build build-test -j"$jobs" --target korvel32 korvel korvel_make_batch >/dev/null
for arch in i686 x86_64; do
  cmake -S . -B "build-win-$arch" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "build-win-$arch" -j"$jobs" >/dev/null
done
echo "built (at ${SECONDS}s):"
ls -l build-win-*/src/Korvel32.dll build-win-*/src/Korvel32.def build-win-*/src/libKorvel32.dll.a \
  build-win-*/tools/korvel.exe | awk '{ print "  " $5 "\t" $NF }'

# ---- wine: a prefix of our own, no display, no console ----
export WINEPREFIX=$root/build-wine/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p build-wine
trap 'wineserver -k 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1 || true

scratch=$root/build-wine/scratch
passed=0
failed=0
check() {  # check NAME COMMAND...: runs a check and counts it
  local name=$1
  shift
  if "$@"; then
    echo "  ok    $name"
    passed=$((passed + 1))
  else
    echo "  FAIL  $name"
    failed=$((failed + 1))
  fi
}
fresh() { rm -rf "$scratch" && mkdir -p "$scratch"; }

# The table's names and counts, and every name the DLLs export: the
# table's and the other exports (hooks and the checked interface).
awk -F'\t' '!/^#/ && NF { print $1, $2 }' src/frame/functions.tsv >build-wine/built.txt
{ cut -d' ' -f1 build-wine/built.txt; awk -F'\t' '!/^#/ && NF { print $1 }' src/frame/other_exports.tsv; } |
  LC_ALL=C sort >build-wine/expected-exports.txt

# ---- Export tables ----
exports_hold() {  # exports_hold ARCH
  local dir=build-win-$1 objdump=$1-w64-mingw32-objdump
  "$objdump" -p "$dir/src/Korvel32.dll" >build-wine/objdump-$1.txt
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' build-wine/objdump-$1.txt |
    sed -nE 's/^\s*\[ *[0-9]+\] (.*)$/\1/p' | LC_ALL=C sort >build-wine/exports-$1.txt
  sed -n '/^EXPORTS/,$p' "$dir/src/Korvel32.def" | tail -n +2 | sed -E 's/^ +//; s/@[0-9]+$//' |
    LC_ALL=C sort >build-wine/def-$1.txt
  local ok=0
  diff build-wine/expected-exports.txt build-wine/exports-$1.txt || ok=1
  diff build-wine/expected-exports.txt build-wine/def-$1.txt || ok=1
  # The DLL and the command need nothing but the system's own DLLs.
  local extra
  extra=$(cat build-wine/objdump-$1.txt <("$objdump" -p "$dir/tools/korvel.exe") |
    sed -nE 's/^\s*DLL Name: (.*)$/\1/p' | tr '[:upper:]' '[:lower:]' |
    grep -vxE 'kernel32\.dll|user32\.dll|shell32\.dll|msvcrt\.dll|advapi32\.dll|api-ms-win-.*' || true)
  [[ -z $extra ]] || { echo "    needs non-system DLLs: $extra"; ok=1; }
  # Each process gets its own copy of the library's data: no shared section.
  if "$objdump" -h "$dir/src/Korvel32.dll" | grep -qw SHARED; then
    echo "    a section is shared between processes"
    ok=1
  fi
  return $ok
}

# On 32-bit Windows the import library keeps the decoration that callers
# compiled against the header use (NAME@4), bound to the plain export.
implib_links() {
  fresh
  cat >"$scratch/host.c" <<'EOF'
#include <stdio.h>
#include <korvel32.h>
int main(void) {
  char name[] = "wmod10";
  const char *count = NUMPARAM(name);
  printf("%s %s %s\n", count, name, WMOD10("123456789"));
  return 0;
}
EOF
  local arch out
  for arch in i686 x86_64; do
    "$arch-w64-mingw32-gcc-win32" -Iinclude "$scratch/host.c" -o "$scratch/host-$arch.exe" \
      -Lbuild-win-$arch/src -lKorvel32 || return 1
    cp build-win-$arch/src/Korvel32.dll "$scratch/"
    out=$(cd "$scratch" && wine "./host-$arch.exe" </dev/null | tr -d '\r')
    rm "$scratch/Korvel32.dll"
    [[ $out == "1 WMOD10 7" ]] || { echo "    $arch host printed: $out"; return 1; }
  done
}

# ---- The stack pointer around every call ----
stack_holds() {
  fresh
  i686-w64-mingw32-gcc-win32 -O2 -Wall -Wextra -static tests/windows/stack_host.c \
    -o build-wine/stack_host.exe || return 1
  (cd "$scratch" && wine "$root/build-wine/stack_host.exe" "$root/build-win-i686/src/Korvel32.dll" \
    "$root/build-wine/built.txt" </dev/null)
}

# ---- Two threads, two sessions, then one session, through the checked interface ----
sessions_apart() {
  fresh
  local arch out
  for arch in i686 x86_64; do
    "$arch-w64-mingw32-gcc-win32" -O2 -Wall -Wextra -Werror -Iinclude tests/windows/threads_host.c \
      -o "build-wine/threads_host-$arch.exe" || return 1
    out=$(cd "$scratch" && wine "$root/build-wine/threads_host-$arch.exe" \
      "$root/build-win-$arch/src/Korvel32.dll" </dev/null | tr -d '\r') || { echo "    $arch: $out"; return 1; }
    [[ $out == "7 1 4 "* ]] || { echo "    $arch printed: $out"; return 1; }
  done
}

# ---- The same answers everywhere ----
run_batch() {  # run_batch NAME KORVEL...: the batch in a fresh copy of its files,
  local name=$1 status=0  # in build-wine/run-NAME; answers in build-wine/answers-NAME.txt
  local dir=$root/build-wine/run-$name out=$root/build-wine/answers-$name.txt
  shift
  rm -rf "$dir" && cp -r build-wine/batch/files "$dir"
  # OK to every box: a sequence break goes on, as the other runs do.
  (cd "$dir" && timeout 600 "$@" --raw --box-answer=ok \
    --batch "$root/build-wine/batch/batch.txt" </dev/null >"$out" 2>"$out.err") || status=$?
  tr -d '\r' <"$out" | cmp -s - "$out" || { echo "    CR line ends in $out"; status=9; }
  # The control listings' headers carry the time of the run.
  sed -i -E '/DATA: /s/[0-9]/9/g' "$dir"/*.rel 2>/dev/null || true
  ((status == 0))
}
by_form() {  # clock answers: every run of digits stands for any number
  awk 'FNR == NR { clock[$1] = 1; next } (FNR in clock) { gsub(/[0-9]+/, "9") } { print }' \
    build-wine/batch/clock-lines.txt "$1"
}
answers_agree() {
  build-test/tests/korvel_make_batch build-test/src/libkorvel32.so fuzz/corpus tests \
    build-wine/batch || return 1
  run_batch linux "$root/build-test/tools/korvel" --lib "$root/build-test/src/libkorvel32.so" ||
    { echo "    the Linux run failed"; return 1; }
  local arch ok=0
  for arch in i686 x86_64; do
    run_batch "$arch" wine "$root/build-win-$arch/tools/korvel.exe" \
      --lib "$root/build-win-$arch/src/Korvel32.dll" || { echo "    the $arch run failed"; ok=1; continue; }
    same_as_linux "$arch" || ok=1
  done
  echo "    $(wc -l <build-wine/batch/batch.txt) calls, $(ls build-wine/run-linux | wc -l) files"
  return $ok
}
same_as_linux() {  # same_as_linux NAME: run NAME answered and wrote as the Linux run did
  local ok=0
  if ! cmp -s <(by_form build-wine/answers-linux.txt) <(by_form build-wine/answers-$1.txt); then
    echo "    $1 answers differ from Linux (batch line, Linux, $1):"
    paste -d'\n' build-wine/batch/batch.txt <(by_form build-wine/answers-linux.txt) \
      <(by_form build-wine/answers-$1.txt) | paste - - - | awk -F'\t' '$(NF-1) != $NF' | head -20
    ok=1
  fi
  # The files the calls wrote (audit, journal, listings), byte for byte.
  diff -r build-wine/run-linux "build-wine/run-$1" >/dev/null ||
    { echo "    $1 wrote other files:"; diff -rq build-wine/run-linux "build-wine/run-$1"; ok=1; }
  return $ok
}

# ---- The same answers under a host's comma locale ----
# A host that prints in German sets its locale, and msvcrt's decimal point
# becomes ",": the batch must still answer as the Linux run did in the C
# locale. First the runtime is seen to switch here (a locale it lacked
# would leave "." and prove nothing).
comma_locale_agrees() {
  local locale=German_Germany.1252 arch ok=0 point
  [[ -f build-wine/answers-linux.txt ]] || { echo "    no Linux run to compare with"; return 1; }
  fresh
  cat >"$scratch/point.c" <<'EOF'
#include <locale.h>
#include <stdio.h>
int main(int argc, char **argv) {
  char text[16];
  if (argc != 2 || !setlocale(LC_ALL, argv[1])) return 1;
  snprintf(text, sizeof text, "%.1f", 2.5);
  printf("%s %s\n", localeconv()->decimal_point, text);
  return 0;
}
EOF
  for arch in i686 x86_64; do
    "$arch-w64-mingw32-gcc-win32" "$scratch/point.c" -o "$scratch/point-$arch.exe" || return 1
    point=$(wine "$scratch/point-$arch.exe" "$locale" </dev/null | tr -d '\r')
    [[ $point == ", 2,5" ]] ||
      { echo "    $arch: msvcrt under $locale writes \"$point\", no comma"; ok=1; continue; }
    run_batch "$arch-comma" wine "$root/build-win-$arch/tools/korvel.exe" \
      --lib "$root/build-win-$arch/src/Korvel32.dll" --locale "$locale" ||
      { echo "    the $arch run under $locale failed"; ok=1; continue; }
    same_as_linux "$arch-comma" || ok=1
  done
  return $ok
}

# ---- One call from the command line ----
# Arguments and answers in UTF-8, converted to and from code page 1252,
# as on Linux (Windows hands korvel.exe its command line in UTF-16).
command_line_agrees() {
  local arch ok=0 want got
  want=$(build-test/tools/korvel --lib build-test/src/libkorvel32.so MINMAI 'joão ação' 2>&1)
  for arch in i686 x86_64; do
    got=$(wine "build-win-$arch/tools/korvel.exe" --lib "build-win-$arch/src/Korvel32.dll" \
      MINMAI 'joão ação' 2>&1 </dev/null | tr -d '\r')
    [[ $got == "$want" && $got == 'JOÃO AÇÃO' ]] || { echo "    $arch: $got (Linux: $want)"; ok=1; }
    # The demonstration runs through, its temporary files included.
    wine "build-win-$arch/tools/korvel.exe" --lib "build-win-$arch/src/Korvel32.dll" demo \
      </dev/null >build-wine/demo-$arch.txt 2>&1 || { echo "    $arch: demo failed"; ok=1; }
  done
  return $ok
}

# ---- Slips ----
# The slip commands through each DLL's checked interface, byte for byte
# as on Linux, exit statuses included.
slips_agree() {
  local arch ok=0 want got
  slip_runs() {  # slip_runs KORVEL...
    local line
    line=$("$@" slip build --bank 001 --due 15/03/2026 --amount 150.00 \
      --free 0000001234567890123456789 --json </dev/null | tr -d '\r')
    echo "$line"
    line=$(sed -n 's/.*"typed_line": "\(.*\)",/\1/p' <<<"$line")
    "$@" slip read "$line" --ref 01/03/2026 </dev/null; echo "exit $?"
    "$@" slip read "${line:0:9}0${line:10}" --ref 01/03/2026 --json </dev/null; echo "exit $?"
    "$@" slip build --utility --segment 6 --kind 9 --value 42 --company 12345678 \
      --free 123456789012345678901 </dev/null; echo "exit $?"
    "$@" slip read 83620000000-5 66780048100-0 18097565731-3 00158963608-1 </dev/null; echo "exit $?"
    "$@" cpf 529.982.247-26 </dev/null; echo "exit $?"
    "$@" cnpj 12abc34501de --json </dev/null; echo "exit $?"
    # A slip from a bank's account data, read back, and one with the
    # our-number's digit wrong.
    "$@" slip build --bank 341 --wallet 109 --agency 0057 --account 12345 --our-number 12345678 \
      --due 15/08/2025 --amount 1234.56 --json </dev/null; echo "exit $?"
    "$@" slip read 34191.09123 34567.800056 71234.570001 1 11740000123456 --ref 01/03/2026 </dev/null; echo "exit $?"
    "$@" slip build --bank 341 --free 1091234567830057123457000 --due 15/08/2025 </dev/null |
      sed -n 's/^typed line *//p' | { read -r bad; "$@" slip read "$bad" --ref 01/03/2026 --json </dev/null; echo "exit $?"; }
    "$@" slip build --bank 001 --agreement 1234567 --sequence 12345678901 --wallet 18 </dev/null; echo "exit $?"
    # What cannot be a slip, a typo's mend, and runs with a bad item in the
    # middle: from a pipe (a NUL, a line too long) and from a file.
    "$@" slip build --bank 841 --free 0000001234567890123456789 --json </dev/null; echo "exit $?"
    "$@" slip build --utility --segment 8 --kind 6 --value 1 --company 0123 \
      --free 1234567890123456789012345 </dev/null; echo "exit $?"
    "$@" slip read "${line:0:12}8${line:13}" --ref 01/03/2026 </dev/null; echo "exit $?"
    { printf '%s\n%s\0x\n' "$line" "$line"; head -c 1100 /dev/zero | tr '\0' 1; printf '\n%s\r\n' "$line"; } |
      "$@" slip read - --ref 01/03/2026 --json; echo "exit $?"
    printf 'bank\tdue\tamount\tfree\n001\t15/03/2026\t150.00\t0000001234567890123456789\n841\t\t\t1\n' \
      >"$scratch/slips.tsv"
    "$@" slip build --batch "$scratch/slips.tsv" </dev/null; echo "exit $?"
    "$@" slip read --help </dev/null | head -2; echo "exit $?"
  }
  want=$(slip_runs build-test/tools/korvel --lib build-test/src/libkorvel32.so 2>&1)
  for arch in i686 x86_64; do
    got=$(slip_runs wine "build-win-$arch/tools/korvel.exe" --lib "build-win-$arch/src/Korvel32.dll" 2>&1 |
      tr -d '\r')
    [[ $got == "$want" ]] || { echo "    $arch differs from Linux:"; diff <(echo "$want") <(echo "$got") | head; ok=1; }
  done
  [[ $want == *'"valid": true'* && $want == *"the first field's check digit is 0"* &&
     $want == *'"our_number": "109/12345678-0"'* && $want == *"the our-number's digit is 3, it should be 0"* &&
     $want == *"3 mends fit (one digit, or two neighbours swapped)"* && $want == *"NUL byte at byte 48"* && $want == *"longer than 1024 bytes"* &&
     $want == *"line 3: invalid: the bank code"* ]] ||
    { echo "    the Linux run itself is off: $want"; ok=1; }
  return $ok
}

# ---- PIX payloads ----
# The checked interface's PIX functions through korvel.exe and each DLL:
# the payloads and readings of Linux; the command has no libqrencode there,
# so --svg says so and the payload still comes out.
pix_agrees() {
  local arch ok=0 want got
  local build=(pix build --key +5561912345678 --name 'João Antônio' --city 'São Paulo' --amount 10.50
               --txid PEDIDO42 --once)
  local example='00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000530398654071234.565802BR5913Fulano de Tal6008BRASILIA62070503***63046EE4'
  want=$(build-test/tools/korvel --lib build-test/src/libkorvel32.so "${build[@]}" 2>&1
         build-test/tools/korvel --lib build-test/src/libkorvel32.so pix read --json "$example" 2>&1)
  for arch in i686 x86_64; do
    local cmd=(wine "build-win-$arch/tools/korvel.exe" --lib "build-win-$arch/src/Korvel32.dll")
    got=$("${cmd[@]}" "${build[@]}" 2>&1 </dev/null | tr -d '\r'
          "${cmd[@]}" pix read --json "$example" 2>&1 </dev/null | tr -d '\r')
    [[ $got == "$want" && $got == *'"problems": ["the check code is 6EE5, the payload'"'"'s is 6EE4"]'* ]] ||
      { echo "    $arch: $got"; echo "    Linux: $want"; ok=1; }
    got=$("${cmd[@]}" "${build[@]}" --svg "$scratch/pix.svg" 2>&1 </dev/null | tr -d '\r')
    [[ $got == *"built without libqrencode"* && $got == *000201* && ! -e $scratch/pix.svg ]] ||
      { echo "    $arch, --svg: $got"; ok=1; }
  done
  # From standard input (binary, so a NUL byte and its place are seen): a
  # payload a line, "\r\n" ends one too; a line is kept to a payload and
  # its margin, a longer one or one with a NUL byte refused and passed.
  stdin_runs() {  # stdin_runs KORVEL...
    printf '%s\n' "$example" | "$@" pix read -; echo "exit $?"
    printf '%s\r\nx\0x\n%s\n' "$example" "$example" | "$@" pix read - --json; echo "exit $?"
    { head -c 1025 /dev/zero | tr '\0' 0; printf '\n%s\n' "$example"; } | "$@" pix read - --json; echo "exit $?"
    head -c 100000 /dev/zero | "$@" pix read -; echo "exit $?"
  }
  want=$(stdin_runs build-test/tools/korvel --lib build-test/src/libkorvel32.so 2>&1)
  for arch in i686 x86_64; do
    got=$(stdin_runs wine "build-win-$arch/tools/korvel.exe" --lib "build-win-$arch/src/Korvel32.dll" 2>&1 |
      tr -d '\r')
    [[ $got == "$want" ]] || { echo "    $arch, standard input, differs from Linux:"; diff <(echo "$want") <(echo "$got") | head; ok=1; }
  done
  [[ $want == *'"line": 2, "valid": false'*"NUL byte at byte 2;"*'"line": 3, '* &&
     $want == *"more than 1024 bytes"*'"line": 2, '* ]] ||
    { echo "    the Linux run itself is off: $want"; ok=1; }
  return $ok
}

# ---- The printed slip ----
# korvel.exe draws the printed slip's SVG byte for byte as Linux does, its
# UTF-8 fields too; built without cairo, it refuses --pdf before drawing.
slip_print_agrees() {
  local arch ok=0 got
  local print=(slip print --bank 341 --due 15/03/2026 --amount 1234.56 --free 1101234567880057123457000
               --beneficiary 'Empresa Exemplo Ltda' --payer 'José Conceição'
               --instructions 'Não receber após 30 dias do vencimento')
  build-test/tools/korvel --lib build-test/src/libkorvel32.so "${print[@]}" --svg "$scratch/linux.svg" \
    >/dev/null || { echo "    the Linux run failed"; return 1; }
  for arch in i686 x86_64; do
    local cmd=(wine "build-win-$arch/tools/korvel.exe" --lib "build-win-$arch/src/Korvel32.dll")
    "${cmd[@]}" "${print[@]}" --svg "$scratch/$arch.svg" </dev/null >/dev/null 2>&1
    cmp -s "$scratch/linux.svg" "$scratch/$arch.svg" || { echo "    $arch: the SVG differs from Linux's"; ok=1; }
    got=$("${cmd[@]}" "${print[@]}" --svg "$scratch/$arch-2.svg" --pdf "$scratch/$arch.pdf" 2>&1 </dev/null |
          tr -d '\r'; echo "exit ${PIPESTATUS[0]}")
    [[ $got == *"this korvel was built without PDF support"*"exit 2" && ! -e $scratch/$arch.pdf &&
       ! -e $scratch/$arch-2.svg ]] || { echo "    $arch, --pdf: $got"; ok=1; }
  done
  return $ok
}

# ---- A host driving the command through pipes ----
# It writes a line and waits for that line's answer: each answer must
# come before the command waits for the next line, plain and checked.
coprocess_answers() {
  local arch mode ok=0 i answer
  for arch in i686 x86_64; do
    for mode in "" --check; do
      # shellcheck disable=SC2086
      coproc KORVEL { exec wine "build-win-$arch/tools/korvel.exe" --lib "build-win-$arch/src/Korvel32.dll" \
        $mode --batch - 2>/dev/null; }
      for ((i = 1; i <= 1000; ++i)); do
        printf 'WMOD10\t%d\n' "$i" >&"${KORVEL[1]}"
        if ! IFS= read -r -t 10 answer <&"${KORVEL[0]}" || [[ ${answer%$'\r'} != '"'?'"' ]]; then
          echo "    $arch ${mode:-plain}: line $i: no answer within 10 s (${answer:-nothing})"
          ok=1
          break
        fi
      done
      exec {KORVEL[1]}>&-
      wait "$KORVEL_PID" || { echo "    $arch ${mode:-plain}: exit $?"; ok=1; }
    done
  done
  return $ok
}

# ---- Boxes ----
# The built-in box, with no host box, no console and no display, answers
# as nobody can: OK to the parameter error's OK box (the run goes on) and
# Cancel to a sequence break's OK/Cancel box (the run ends there with exit
# code 1, the answers before it printed, instead of waiting). The box that
# korvel installs for --box-answer ok lets the run go on past the break.
box_run() {  # box_run WHO OPTION LINES...: the lines as a batch; sets status, out, said
  local who=$1 option=$2 cmd
  shift 2
  printf '%s\n' "$@" | sed 's/ /\t/g' >"$scratch/box.txt"
  if [[ $who == linux ]]; then
    cmd=(setsid "$root/build-test/tools/korvel" --lib "$root/build-test/src/libkorvel32.so")
  else
    cmd=(wine "$root/build-win-$who/tools/korvel.exe" --lib "$root/build-win-$who/src/Korvel32.dll")
  fi
  [[ -z $option ]] || cmd+=("$option")
  status=0
  (cd "$scratch" && timeout 60 "${cmd[@]}" --batch box.txt </dev/null >out.txt 2>err.txt) ||
    status=$?
  out=$(tr -d '\r' <"$scratch/out.txt" | tr '\n' '|')
  said=$(tr -d '\r' <"$scratch/err.txt")
}
boxes_answer() {
  local ok=0 who status out said
  # Column 1 counts 20, 21, 25: a break at 25.
  local run=('SCOLOGR 20 2 1 2 x' 'SCOLOGR 21 2 1 2 x' 'SCOLOGR 25 2 1 2 x' 'WMOD10 1')
  for who in linux i686 x86_64; do
    fresh
    box_run "$who" "" "${run[@]}"
    if [[ $status != 1 || $out != '" "|" "|' || $said != *"Record 25 skipped sequence"* ]]; then
      echo "    $who, sequence break: exit $status, answers $out, said: ${said:0:300}"
      ok=1
    fi
    fresh
    box_run "$who" --box-answer=ok "${run[@]}"
    if [[ $status != 0 || $out != '" "|" "|" "|"'*'"|' || $said != *"Record 25 skipped sequence"* ]]; then
      echo "    $who, sequence break answered OK: exit $status, answers $out, said: ${said:0:300}"
      ok=1
    fi
    fresh
    box_run "$who" "" 'SCOLOGR 20 3 1 2 x' 'SCOLOGR 25 2 1 2 x' 'WMOD10 1'
    if [[ $status != 0 || $out != '" "|" "|"'*'"|' || $said != *"Parameter error, SCOLGR disabled"* ]]; then
      echo "    $who, parameter error: exit $status, answers $out, said: ${said:0:300}"
      ok=1
    fi
  done
  return $ok
}

# What is not a regular file is refused at once, a journal's directory is
# left alone, and answers that cannot be written end the run with a reason.
special_files_refused() {
  local ok=0 who status out said dev cmd
  for who in linux i686 x86_64; do
    fresh
    mkdir "$scratch/dir" "$scratch/D.JRN"
    dev=NUL
    [[ $who == linux ]] && dev=/dev/null
    box_run "$who" "" "PESQUISA dir 1" "LKUPCOLS dir A 1" "PESQUISA $dev 1" "GRAVAJRN K 1 D 1"
    if [[ $status != 0 || $out != '" "|" "|" "|NULL|' || ! -d $scratch/D.JRN ]]; then
      echo "    $who, special files: exit $status, answers $out, said: ${said:0:300}"
      ok=1
    fi
    [[ $who == linux ]] && continue
    cmd=(wine "$root/build-win-$who/tools/korvel.exe" --lib "$root/build-win-$who/src/Korvel32.dll")
    status=0
    (cd "$scratch" && timeout 60 "${cmd[@]}" NUMPARAM wmod10 </dev/null >/dev/full 2>err.txt) ||
      status=$?
    said=$(tr -d '\r' <"$scratch/err.txt")
    if [[ $status != 1 || $said != *"to standard output: No space left on device"* ]]; then
      echo "    $who, answers to /dev/full: exit $status, said: ${said:0:300}"
      ok=1
    fi
  done
  return $ok
}

# ---- Files changed under a run ----
# files_run ARCH CHANGE STEP...: tests/windows/files_host's steps in the
# scratch folder, CHANGE (a shell command run there) made at its "wait";
# the lines it printed in $out, each followed by "|".
files_run() {
  local arch=$1 change=$2 line r w
  shift 2
  out=
  coproc files_host { cd "$scratch" && exec timeout 60 wine "$root/build-wine/files_host-$arch.exe" \
    "$root/build-win-$arch/src/Korvel32.dll" "$@" 2>&1; }
  local pid=$files_host_PID
  exec {r}<&"${files_host[0]}" {w}>&"${files_host[1]}"
  while IFS= read -r line <&"$r"; do
    line=${line%$'\r'}
    if [[ $line == waiting ]]; then
      (cd "$scratch" && eval "$change")
      echo >&"$w"
    else
      out+="$line|"
    fi
  done
  exec {r}<&- {w}>&-
  wait "$pid" 2>/dev/null || true
}
# Under wine a unix symbolic link looks like the file it leads to to every
# Windows call: one planted under the name of a file the run writes is
# refused all the same, what it leads to keeps its bytes, and a linked
# folder above the files still works. An audit file removed or replaced
# under the run (from the unix side: Windows itself refuses to remove
# it while the run holds it open) takes no more records, and a journal
# swapped for another file or a link between two calls takes no more
# lines.
files_guarded() {
  local arch ok=0 want victim=$'the bytes of a file the run must leave alone\n'
  local run=('GRAVAUDIT|ABCDE|5|RUN.TXT' 'IMPREL|X.txt|A|1|0|1' 'GRAVAJRN|K|1|J|1')
  local refused='the audit file "RUN.aud" is a symbolic link; refused|the listing "X.rel" is a symbolic link; refused|the journal "J.JRN" is a symbolic link; refused|'
  local lost=' after it was opened; the record is not written|'
  for arch in i686 x86_64; do
    "$arch-w64-mingw32-gcc-win32" -O2 -Wall -Wextra -Werror -Iinclude tests/windows/files_host.c \
      -o "build-wine/files_host-$arch.exe" || return 1
    for target in victim absent; do
      fresh
      printf %s "$victim" >"$scratch/victim"
      printf data >"$scratch/X.txt"
      for f in RUN.aud X.rel J.JRN; do ln -s "$target" "$scratch/$f"; done
      files_run "$arch" : "${run[@]}"
      [[ $out == "$refused" && $(<"$scratch/victim") == "${victim%$'\n'}" && ! -e $scratch/absent ]] ||
        { echo "    $arch, links to $target: $out"; ok=1; }
    done

    fresh
    mkdir "$scratch/real"
    ln -s real "$scratch/via"
    printf data >"$scratch/real/X.txt"
    files_run "$arch" : 'GRAVAUDIT|ABCDE|5|via/RUN.TXT' 'IMPREL|via/X.txt|A|1|0|1' 'GRAVAJRN|K|1|via/J|1' \
      'GRAVAJRN|K|2|via/J|2' 'GRAVAUDIT|FGHIJ|5|via/RUN.TXT'
    [[ $out == 'ok|ok|ok|ok|ok|' ]] && cmp -s "$scratch/real/RUN.aud" <(printf 'ABCDE\r\nFGHIJ\r\n') &&
      cmp -s "$scratch/real/J.JRN" <(printf 'K;0001;0000\r\nK;0002;0000\r\n') ||
      { echo "    $arch, a linked folder: $out"; ok=1; }

    for change in 'rm RUN.aud|was removed' 'printf other >other && mv other RUN.aud|was replaced'; do
      fresh
      files_run "$arch" "${change%%|*}" 'GRAVAUDIT|ABCDE|5|RUN.TXT' 'delete|RUN.aud' wait 'GRAVAUDIT|FGHIJ|5|RUN.TXT'
      want="ok|refused|the audit file \"RUN.aud\" ${change#*|}$lost"
      [[ $out == "$want" ]] || { echo "    $arch, audit file changed by '${change%%|*}': $out"; ok=1; }
    done

    fresh
    printf %s "$victim" >"$scratch/victim"
    printf other >"$scratch/other"
    files_run "$arch" : 'GRAVAJRN|K|1|J|1' 'replace|other|J.JRN' 'GRAVAJRN|K|2|J|2'
    [[ $out == 'ok|done|the journal "J.JRN" was replaced since this run last wrote it; refused|' &&
       $(<"$scratch/J.JRN") == other ]] || { echo "    $arch, journal replaced: $out"; ok=1; }
    fresh
    printf %s "$victim" >"$scratch/victim"
    files_run "$arch" 'rm J.JRN && ln -s victim J.JRN' 'GRAVAJRN|K|1|J|1' wait 'GRAVAJRN|K|2|J|2'
    [[ $out == 'ok|the journal "J.JRN" is a symbolic link; refused|' && $(<"$scratch/victim") == "${victim%$'\n'}" ]] ||
      { echo "    $arch, journal swapped for a link: $out"; ok=1; }
  done
  return $ok
}

echo "Windows tests (at ${SECONDS}s):"
check "export tables (i686)" exports_hold i686
check "export tables (x86_64)" exports_hold x86_64
check "import libraries link and bind" implib_links
check "stack pointer around every export (i686)" stack_holds
check "two threads with two sessions, and on one session, through the checked interface" sessions_apart
check "batch answers and files written alike on Linux, i686 and x86_64" answers_agree
check "the same answers and files under a comma-decimal locale (i686, x86_64)" comma_locale_agrees
check "a call from the command line in UTF-8, as on Linux, and the demo" command_line_agrees
check "slips, CPF and CNPJ through both DLLs, as on Linux" slips_agree
fresh
check "PIX payloads built and read with each DLL, from standard input too, as on Linux" pix_agrees
check "the printed slip's SVG as on Linux; --pdf refused without cairo (i686, x86_64)" slip_print_agrees
check "a batch driven through pipes answers each line at once (i686, x86_64)" coprocess_answers
check "special files refused, a journal's directory kept, lost answers reported" special_files_refused
check "links under the run's file names refused, files changed under a run noticed" files_guarded
if grep -qx 'SCOLOGR [0-9]' build-wine/built.txt; then
  check "boxes: nobody to answer, or korvel answering OK" boxes_answer
else
  echo "  --    the box: SCOLOGR is not built yet"
fi
echo "windows: $passed passed, $failed failed (in ${SECONDS}s)"
((failed == 0))
