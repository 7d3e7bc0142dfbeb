#!/usr/bin/env bash
# The Python package against a freshly built library:
#   scripts/test-python.sh LIBRARY KORVEL_COMMAND WORK_DIR
# builds a wheel that carries LIBRARY, installs it into a fresh virtual
# environment and runs the package's tests, its doctests and the print-run
# example there; then installs the package from the source tree with pip,
# offline, into a second environment and calls it through KORVEL32_LIB.
# Debian's interpreter: another python3 first on PATH may lack its packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
lib=$(realpath "$1") tool=$(realpath "$2") work=$3
py=/usr/bin/python3
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
export PIP_DISABLE_PIP_VERSION_CHECK=1 PIP_NO_INDEX=1

echo "== a wheel carrying the library"
stage=$work/stage
mkdir -p "$stage"
cp -r "$root/python/pyproject.toml" "$root/python/setup.py" "$root/python/README.md" \
  "$root/python/LICENSE" "$root/python/korvel32" "$stage/"
cp -L "$lib" "$stage/korvel32/libkorvel32.so.1"
"$py" -m venv --system-site-packages "$work/venv"
"$work/venv/bin/pip" wheel -q --no-build-isolation --no-deps -w "$work/dist" "$stage"
wheel=$(ls "$work"/dist/korvel32-*.whl)
[[ $wheel == *-py3-none-linux_* ]] || { echo "not a platform wheel: $wheel"; exit 1; }
"$work/venv/bin/pip" install -q --no-deps "$wheel"
# The package's page is its description, and the licence travels with it.
"$py" - "$wheel" "$root" <<'PY'
import email, sys, zipfile
wheel, root = sys.argv[1:]
with zipfile.ZipFile(wheel) as z:
    names = z.namelist()
    meta = email.message_from_bytes(z.read(next(n for n in names if n.endswith(".dist-info/METADATA"))))
    licence = [n for n in names if ".dist-info/" in n and n.endswith("/LICENSE")]
    assert licence, f"no LICENSE in {wheel}"
    assert z.read(licence[0]) == open(f"{root}/LICENSE", "rb").read(), "python/LICENSE differs from LICENSE"
readme = open(f"{root}/python/README.md", encoding="utf-8").read()
assert meta["Description-Content-Type"] == "text/markdown", meta["Description-Content-Type"]
assert meta.get_payload().strip() == readme.strip(), "the wheel's description is not python/README.md"
PY

cd "$work"  # nothing of the source tree on the path: the installed package runs
vpy=$work/venv/bin/python
unset KORVEL32_LIB
"$vpy" - <<'PY'
import os, sys, korvel32
here = os.path.dirname(korvel32.__file__)
assert korvel32.library_path() == os.path.join(here, "libkorvel32.so.1"), korvel32.library_path()
assert here.startswith(sys.prefix), here
print("korvel32", korvel32.version(), "from", korvel32.library_path())
PY

echo "== tests"
KORVEL_TOOL=$tool "$vpy" -m pytest -q -p no:cacheprovider "$root/python/tests"

echo "== doctests"
site=$("$vpy" -c 'import korvel32, os; print(os.path.dirname(korvel32.__file__))')
"$vpy" -m doctest "$site/_functions.py" "$site/__init__.py"
# `python -m doctest dask.py` would import the file as Dask itself
"$vpy" -c 'import doctest, sys, korvel32.dask as m; sys.exit(doctest.testmod(m).failed > 0)'
# the slip family's modules by their package names, as callers import them
"$vpy" -c '
import doctest, sys
from korvel32 import cnpj, cpf, pix, slip
sys.exit(sum(doctest.testmod(m).failed for m in (slip, cpf, cnpj, pix)) > 0)'

echo "== the example, in the environment of the wheel"
"$vpy" "$root/python/examples/slips_on_dask.py" --local --rows 2000 --partitions 4

echo "== pip install from the source tree, offline"
cp -r "$root/python" "$work/source"
rm -rf "$work/source/korvel32/libkorvel32.so.1" "$work/source/build" "$work/source"/*.egg-info
"$py" -m venv --system-site-packages "$work/venv2"
"$work/venv2/bin/pip" install -q --no-build-isolation --no-deps "$work/source"
KORVEL32_LIB=$lib "$work/venv2/bin/python" -c '
import korvel32
assert korvel32.WMOD10("123456789") == "7"
assert korvel32.MOISLONG("8") == "ao\u00fbt"
print("from the source tree:", korvel32.library_path())'
echo "python: all passed"
