# Shared by the example tests: the README's copy of each example host and
# the output the README says it prints. Sourced; needs $readme.

# readme_block MARKER: the lines of the fenced block that follows the line MARKER.
readme_block() {
  awk -v m="$1" '
    $0 == m { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    found && inside { print }' "$readme"
}

# check_readme_copy FILE NAME: the README shows FILE (examples/NAME) as it is.
check_readme_copy() {
  local shown
  shown=$(readme_block "<!-- examples/$2 -->")
  [[ -n $shown ]] || fail "the README does not show examples/$2"
  [[ $shown == "$(<"$1")" ]] || fail "the README's copy of examples/$2 differs from the file"
}

# expect_readme_output NAME OUTPUT WHERE: OUTPUT is what the README says NAME prints.
expect_readme_output() {
  local wanted
  wanted=$(readme_block "<!-- examples/$1 prints -->")
  [[ -n $wanted ]] || fail "the README does not say what examples/$1 prints"
  [[ $2 == "$wanted" ]] || fail "examples/$1 ($3) printed '$2', the README says '$wanted'"
}
