import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "examples")
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))

# Dask's worker processes import the examples' and the tests' helpers by name.
for path in (HERE, EXAMPLES):
    if path not in sys.path:
        sys.path.insert(0, path)
os.environ["PYTHONPATH"] = os.pathsep.join(
    [HERE, EXAMPLES] + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])
