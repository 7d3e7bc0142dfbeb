#!/usr/bin/env bash
# Hostile files and full disks, through the korvel command as a print run
# drives the library: a disk that fills and has room again, /dev/full, a
# full file system, a closed standard output, FIFOs with and without a
# writer, /dev/zero, a 100 MB line. Each case runs under a timeout; the
# campaign fails on a hang, on a record acknowledged and not in its file,
# on a file that is not a sequence of whole records, and on a failure not
# reported.
# Arguments: korvel, the built library, the ENOSPC write shim.
set -uo pipefail
korvel=$1 lib=$2 shim=$3
limit=20  # seconds per case
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# The shim comes before a sanitizer's runtime in the list of libraries.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
failures=0

fail() { echo "FAIL [$case_name]: $*" >&2; failures=$((failures + 1)); }
begin() { case_name=$1; echo "-- $1"; }

# k ARGS...: korvel under the time limit; sets rc, out (file) and err.
k() {
  timeout -k 2 "$limit" "$korvel" --lib "$lib" "$@" >out 2>err
  rc=$?
  ((rc == 124 || rc == 137)) && fail "no answer within ${limit}s: korvel $*"
}
has() { grep -qF -- "$1" "$2" || fail "$2 lacks '$1': $(head -c 300 "$2")"; }

# ---- a disk that fills, then has room again ----
begin "full disk, then room again (write shim)"
printf 'data' >X.txt
: >batch
for r in $(seq 1 120); do
  n=$(printf '%03d' "$r")
  printf 'GRAVAUDIT\tAUDIT RECORD %s .......................\t40\tRUN.TXT\n' "$n" >>batch
  printf 'IMPREL\tX.txt\tLINE %s\t%d\t0\t1\n' "$n" "$r" >>batch
  printf 'GRAVAJRN\tKEY%s\t%d\tRUN.TXT\t%d\n' "$n" "$r" "$r" >>batch
done
KORVEL_FULL_AFTER=3000 KORVEL_FULL_FOR=12 LD_PRELOAD=$shim k --batch batch
((rc == 0)) || fail "status $rc: $(head -c 300 err)"
# What each file must hold: the records whose calls answered done.
: >want.aud; : >want.rel; : >want.jrn
refused=0
paste batch out | while IFS=$'\t' read -r name a1 a2 a3 a4 a5 answer; do
  [[ $name == GRAVAUDIT ]] && answer=$a4
  [[ $name == GRAVAJRN ]] && answer=$a5
  if [[ $answer != '" "' ]]; then
    [[ $answer == NULL || ($name == IMPREL && $answer == '""') ]] || echo "odd answer $answer" >>odd
    echo >>refused
    continue
  fi
  case $name in
  GRAVAUDIT) printf '%s\r\n' "$a1" >>want.aud ;;
  IMPREL) printf '%07d      %s\r\n' "$a3" "$a2" >>want.rel ;;
  GRAVAJRN) printf '%s;%04d;%04d\r\n' "$a1" "$a2" $((a2 / 4)) >>want.jrn ;;
  esac
done
[[ -e odd ]] && fail "$(cat odd)"
[[ -e refused ]] || fail "the disk never filled"
cmp -s RUN.aud want.aud || fail "the audit file is not the records acknowledged"
tail -n +5 X.rel | cmp -s - want.rel || fail "the listing is not the lines acknowledged"
cmp -s RUN.TXT.JRN want.jrn || fail "the journal is not the lines acknowledged"
# Space came back: the last calls of the run all went through.
tail -n 30 out | grep -vqx '" "' && fail "calls failed after the room came back"

# ---- standard output that cannot take the answers ----
begin "answers to /dev/full"
for call in "--batch batch" "NUMPARAM wmod10" "--list" "--version"; do
  # shellcheck disable=SC2086
  timeout "$limit" "$korvel" --lib "$lib" $call >/dev/full 2>err
  rc=$?
  ((rc == 1)) || fail "korvel $call >/dev/full: status $rc"
  has "to standard output: No space left on device" err
done
"$korvel" help WMOD10 >/dev/full 2>err
rc=$?
((rc == 1)) || fail "korvel help WMOD10 >/dev/full: status $rc"
has "to standard output: No space left on device" err
# The reason names the lines whose answers are lost, through either call path.
printf 'NUMPARAM\twmod10\n' >one
printf 'NUMPARAM\twmod10\n# a note\nWMOD10\t1\n' >three
for path in "" --check; do
  for lost in "one:the answer of line 1" "three:the answers of lines 1 to 3"; do
    # shellcheck disable=SC2086
    timeout "$limit" "$korvel" --lib "$lib" $path --batch "${lost%%:*}" >/dev/full 2>err
    has "cannot write ${lost#*:} to standard output" err
  done
done

begin "closed standard output"
for call in "--batch one" "NUMPARAM wmod10" "--list"; do
  # shellcheck disable=SC2086
  timeout "$limit" "$korvel" --lib "$lib" $call >&- 2>err
  rc=$?
  ((rc == 1)) || fail "korvel $call >&-: status $rc"
  has "standard output is closed" err
done

begin "answers to a full file system"
if [[ $(id -u) == 0 ]] && command -v unshare >/dev/null &&
  unshare -m sh -c 'mount -t tmpfs -o size=64k korvel "$1"' sh "$work" 2>/dev/null; then
  for i in $(seq 1 5000); do printf 'NUMPARAM\twmod10\n'; done >many
  unshare -m sh -c 'mkdir -p fs && mount -t tmpfs -o size=16k korvel fs &&
    timeout "$1" "$2" --lib "$3" --batch many >fs/answers 2>err; echo $? >rc' sh "$limit" "$korvel" "$lib"
  [[ $(<rc) == 1 ]] || fail "status $(<rc)"
  has "to standard output: No space left on device" err
else
  echo "   skipped: no file system of its own can be mounted here (needs root)"
fi

# ---- files that are not files ----
begin "FIFO without a writer, /dev/zero, a directory"
mkfifo fifo
mkdir dir
for f in fifo /dev/zero dir; do
  printf 'LKUPTAB\t%s\tA\t1\n' "$f" >b1
  printf 'LKUPCOLS\t%s\tA\t1\n' "$f" >b2
  printf 'PESQUISA\t%s\t1\n' "$f" >b3
  for b in b1 b2 b3; do
    k --batch "$b"
    [[ $rc == 0 && $(<out) == '" "' ]] || fail "$(<b) answered $(<out), status $rc"
  done
done

begin "FIFO with a writer"
(while :; do printf '"A","1"\n'; done >fifo) 2>/dev/null &
writer=$!
printf 'LKUPTAB\tfifo\tA\t1\nLKUPCOLS\tfifo\tA\t1\nPESQUISA\tfifo\t1\n' >bf
k --batch bf
[[ $(tr '\n' '|' <out) == '" "|" "|" "|' ]] || fail "answered $(tr '\n' '|' <out)"
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null

begin "korvel --batch /dev/zero: one line refused, memory bounded"
"$korvel" --lib "$lib" --batch /dev/zero >out 2>err &
pid=$!
sleep 2
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)
kill "$pid"
wait "$pid" 2>/dev/null
has "line 1: longer than 1048576 bytes" err
((${hwm:-0} < 262144)) || fail "peak memory ${hwm} kB after 2 s"

begin "a 100 MB line"
head -c 100000000 /dev/zero | tr '\0' 'x' >line
{ printf '"A","1"'; cat line; printf '\n"B","2"\n'; } >tab.txt
{ printf 'A,1,2'; cat line; printf '\nB,3,4\n'; } >cols.txt
{ printf 'L1\n'; cat line; printf '\nL3\n'; } >lines.txt
printf 'LKUPTAB\ttab.txt\tB\t1\nLKUPCOLS\tcols.txt\tB\t2\nPESQUISA\tlines.txt\t-1\nPESQUISA\tlines.txt\t1\n' >b
start=$SECONDS
k --batch b
[[ $(tr '\n' '|' <out) == '"2"|"4"|" "|"L1 "|' ]] || fail "answered $(tr '\n' '|' <out)"
echo "   $((SECONDS - start)) s"
{ printf 'NUMPARAM\t'; cat line; printf '\nNUMPARAM\twmod10\n'; } >b
k --batch b
[[ $rc == 1 && $(tr '\n' '|' <out) == 'ERROR|"1"|' ]] || fail "status $rc, answered $(tr '\n' '|' <out)"
has "line 1: longer than 1048576 bytes (the limit of a line); skipped" err

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
echo "every case answered as it should"
