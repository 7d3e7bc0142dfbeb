#!/usr/bin/env bash
# The synopsis the documents give of the command is its own usage, line for
# line, and the usage fits an 80-column terminal.
# Arguments: source dir, korvel.
set -uo pipefail
src=$1 korvel=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# usage_forms: the synopsis of a usage text on stdin, "usage: " and the
# forms' indent taken off.
usage_forms() { awk '/^(usage:|       )/ { sub(/^usage: /, ""); sub(/^       /, ""); print; next } { exit }'; }

# shown PAGE MARKER: the fenced block after the line MARKER on PAGE.
shown() {
  awk -v m="$2" '
    $0 == m { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    found && inside { print }' "$src/$1"
}

# check USAGE PAGE... : each page shows USAGE's synopsis under the marker of
# the command line that prints it.
check() {
  local line=$1 usage=$2 forms wide
  shift 2
  forms=$(usage_forms <<<"$usage")
  [[ -n $forms ]] || fail "$line printed no synopsis"
  wide=$(awk 'length > 80' <<<"$usage")
  [[ -z $wide ]] || fail "$line is wider than 80 columns: $wide"
  for page in "$@"; do
    [[ $(shown "$page" "<!-- the usage of $line -->") == "$forms" ]] ||
      fail "$page's synopsis of $line is not its usage; it should be:"$'\n'"$forms"
  done
}

usage=$("$korvel" --help) || fail "korvel --help failed"
check "korvel --help" "$usage" README.md docs/command.md
for form in "--check" "slip build" "cpf NUMBER" "cnpj NUMBER" "pix build" "help [NAME | WORD... | --markdown | --json]"; do
  [[ $(usage_forms <<<"$usage") == *"$form"* ]] || fail "the usage lacks '$form'"
done
# The commands with a usage of their own, once they answer --help.
for command in slip pix cpf cnpj; do
  sub=$("$korvel" $command --help 2>/dev/null) || continue
  [[ $sub == usage:* ]] || continue
  check "korvel $command --help" "$sub" docs/slips-and-pix.md
done
echo "the synopsis of README.md and docs/command.md is the command's usage"
