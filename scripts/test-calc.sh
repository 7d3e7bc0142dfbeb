#!/usr/bin/env bash
# The Calc extension in headless LibreOffice:
#   scripts/test-calc.sh [BUILD_DIR]
# installs what it needs (scripts/deps.sh --calc), builds the library and
# the extension in BUILD_DIR (default build-test, which scripts/test.sh
# leaves), installs it into a scratch user profile and recalculates
# sheets of every function there against `korvel --batch`, the example
# sheet against its saved answers, and 10,000 rows against the Python
# package (tests/calc/calc_test.py says what is compared).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
"$root/scripts/deps.sh" --calc
"$root/scripts/build-calc.sh" "$build" "$build/calc"
/usr/bin/python3 -m pytest -q -p no:cacheprovider "$root/tests/calc/test_cells.py"
/usr/bin/python3 "$root/tests/calc/calc_test.py" "$build/calc/korvel32.oxt" \
  "$build/tools/korvel" "$build/src/libkorvel32.so.1" "$build/calc-test"
