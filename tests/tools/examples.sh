# Shared by the example tests: the copy of each example host that the
# documentation shows and the output it says the host prints. Sourced;
# needs $src.

# The page that shows each example, relative to $src.
declare -A example_page=(
  [dlopen_host.c]=README.md
  [linked_host.c]=docs/c-hosts.md
  [checked_host.c]=docs/checked-interface.md
)

# shown_block NAME MARKER: the lines of the fenced block that follows the
# line MARKER on the page that shows examples/NAME.
shown_block() {
  local page=${example_page[$1]:?"no page shows examples/$1"}
  awk -v m="$2" '
    $0 == m { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    found && inside { print }' "$src/$page"
}

# check_shown_copy FILE NAME: the page shows FILE (examples/NAME) as it is.
check_shown_copy() {
  local shown page=${example_page[$2]}
  shown=$(shown_block "$2" "<!-- examples/$2 -->")
  [[ -n $shown ]] || fail "$page does not show examples/$2"
  [[ $shown == "$(<"$1")" ]] || fail "the copy of examples/$2 in $page differs from the file"
}

# expect_shown_output NAME OUTPUT WHERE: OUTPUT is what the page says NAME prints.
expect_shown_output() {
  local wanted page=${example_page[$1]}
  wanted=$(shown_block "$1" "<!-- examples/$1 prints -->")
  [[ -n $wanted ]] || fail "$page does not say what examples/$1 prints"
  [[ $2 == "$wanted" ]] || fail "examples/$1 ($3) printed '$2', $page says '$wanted'"
}
