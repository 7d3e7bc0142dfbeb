"""The Python the documentation shows runs as shown, as doctests: the front
page, the Python page, the slips page and the package's own README."""

import doctest
import os
import re

import pytest

from conftest import ROOT

PAGES = ["README.md", "docs/python.md", "docs/slips-and-pix.md", "python/README.md"]


@pytest.mark.parametrize("page", PAGES)
def test_the_python_examples_run_as_shown(page):
    with open(os.path.join(ROOT, page), encoding="utf-8") as f:
        blocks = re.findall(r"^```python\n(.*?)^```", f.read(), re.S | re.M)
    assert blocks, f"{page} shows no Python"
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    for i, block in enumerate(blocks):
        runner.run(doctest.DocTestParser().get_doctest(block, {}, f"{page} block {i + 1}", page, 0))
    assert runner.summarize(verbose=False).failed == 0
