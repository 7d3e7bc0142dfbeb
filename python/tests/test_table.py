"""The package against the table of functions it is generated from."""

import inspect
import json
import os
import subprocess
import sys

import korvel32
from conftest import ROOT

TSV = os.path.join(ROOT, "src", "frame", "functions.tsv")
GENERATOR = os.path.join(ROOT, "python", "tools", "generate.py")


def table_rows():
    with open(TSV, encoding="utf-8") as f:
        return [line.rstrip("\n").split("\t") for line in f
                if line.strip() and not line.startswith("#")]


def test_every_function_of_the_table_with_its_argument_count_and_state():
    rows = table_rows()
    assert [r[0] for r in rows] == list(korvel32.FUNCTIONS)
    for name, count, *_, state, _summary in rows:
        fn = getattr(korvel32, name)
        params = [p for p in inspect.signature(fn).parameters.values()
                  if p.kind is p.POSITIONAL_OR_KEYWORD]
        assert len(params) == int(count), name
        assert (name in korvel32.STATEFUL) == (state != "-"), name
        assert fn.__doc__ and fn.__doc__.strip(), name


def test_the_generated_module_is_what_the_table_and_help_rows_give(tmp_path):
    tool = os.environ["KORVEL_TOOL"]  # the freshly built `korvel` command
    help_json = tmp_path / "help.json"
    help_json.write_bytes(subprocess.run([tool, "help", "--json"], check=True,
                                         capture_output=True).stdout)
    assert len(json.loads(help_json.read_text())) == len(korvel32.FUNCTIONS)
    out = tmp_path / "_functions.py"
    subprocess.run([sys.executable, GENERATOR, str(help_json), str(out)], check=True,
                   env=dict(os.environ, KORVEL32_LIB=korvel32.library_path()))
    committed = os.path.join(ROOT, "python", "korvel32", "_functions.py")
    with open(committed, encoding="utf-8") as f:
        assert out.read_text(encoding="utf-8") == f.read(), (
            "python/korvel32/_functions.py is stale: run\n  korvel help --json > help.json && "
            "python3 python/tools/generate.py help.json python/korvel32/_functions.py")


def test_every_name_the_library_knows():
    for name in korvel32.FUNCTIONS:
        # the library's own argument count of each function
        assert korvel32.NUMPARAM(name) == str(len(inspect.signature(
            getattr(korvel32, name)).parameters) - 2)
