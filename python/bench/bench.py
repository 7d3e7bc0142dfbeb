"""Timed runs, side by side, as ratios:

  - the Python call of WMOD10 on 47 digits against the same export called
    through ctypes by hand, and against python-stdnum's
    luhn.calc_check_digit (the same digit: both are the Luhn check digit);
  - korvel32.map over a list of such digits against a Python loop of
    single calls, and against a loop of luhn.calc_check_digit;
  - 10 million WMOD10 calls on a local Dask cluster of 1, 2, 4 and 8
    worker processes, each partition read from a file of digits on its
    worker, against one `korvel --batch` process making the same calls
    from a file of them.

Debian's interpreter has python-stdnum, Dask and distributed
(scripts/deps.sh --bench installs them):

    KORVEL32_LIB=build/src/libkorvel32.so.1 KORVEL_TOOL=build/tools/korvel \\
        /usr/bin/python3 python/bench/bench.py [--calls N] [--workers 1,2,4,8]
"""

import argparse
import ctypes
import hashlib
import logging
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The package of this source tree, here and in Dask's worker processes.
PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, PACKAGE)
os.environ["PYTHONPATH"] = os.pathsep.join([PACKAGE] + [
    p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p])

import korvel32  # noqa: E402
from korvel32 import _native  # noqa: E402

DIGITS = "12345678901234567890123456789012345678901234567"
LINE = 47 + 1  # a line of the workers' file of digits


def digits47(i):
    return f"{i * 2654435761 % 10**47:047d}"


def per_call(fn, arg, seconds=1.0):
    best = None
    for _ in range(5):  # the best of five: the machine is shared
        n, start = 0, time.perf_counter()
        while True:
            for _ in range(1000):
                fn(arg)
            n += 1000
            elapsed = time.perf_counter() - start
            if elapsed >= seconds / 5:
                break
        best = elapsed / n if best is None else min(best, elapsed / n)
    return best


def per_item(fn, items, runs=5):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        fn(items)
        elapsed = (time.perf_counter() - start) / len(items)
        best = elapsed if best is None else min(best, elapsed)
    return best


def bench_calls():
    from stdnum import luhn
    export = _native.library()["WMOD10"]  # the export itself, by hand
    export.restype = ctypes.c_char_p
    export.argtypes = [ctypes.c_char_p]
    data = DIGITS.encode()
    assert luhn.calc_check_digit(DIGITS) == korvel32.WMOD10(DIGITS) == export(data).decode()
    ours = per_call(korvel32.WMOD10, DIGITS)
    raw = per_call(export, data)
    theirs = per_call(luhn.calc_check_digit, DIGITS)
    print("single call, WMOD10 on 47 digits")
    print(f"  korvel32.WMOD10                {ours * 1e6:8.3f} us")
    print(f"  the export through ctypes      {raw * 1e6:8.3f} us  korvel32 {ours / raw:5.1f} x its time")
    print(f"  stdnum luhn.calc_check_digit   {theirs * 1e6:8.3f} us  korvel32 {theirs / ours:5.1f} x faster")

    items = [digits47(i) for i in range(200_000)]
    w, calc = korvel32.WMOD10, luhn.calc_check_digit
    many = per_item(lambda xs: korvel32.map("WMOD10", xs), items)
    loop = per_item(lambda xs: [w(x) for x in xs], items, 3)
    std = per_item(lambda xs: [calc(x) for x in xs], items, 3)
    assert korvel32.map("WMOD10", items) == [calc(x) for x in items]
    print(f"map over {len(items)} items of 47 digits")
    print(f"  korvel32.map                   {many * 1e9:8.0f} ns an item")
    print(f"  a loop of korvel32.WMOD10      {loop * 1e9:8.0f} ns an item  map {loop / many:5.1f} x faster")
    print(f"  a loop of calc_check_digit     {std * 1e9:8.0f} ns an item  map {std / many:5.1f} x faster")


def read_partition(path, part, per):
    """Lines part * per .. (part + 1) * per of the file of digits, read on
    the worker."""
    with open(path, "rb") as f:
        f.seek(part * per * LINE)
        digits = f.read(per * LINE).decode("ascii").split("\n")
    del digits[-1]
    return digits


def digest(answers):
    """What a partition sends back: a digest of its answers, not millions
    of small objects."""
    return [hashlib.sha1("\n".join(answers).encode()).hexdigest()]


def bench_dask(calls, workers):
    import dask.bag as db
    import distributed
    import korvel32.dask as kd

    parts = max(workers) * 10
    per = calls // parts
    calls = parts * per
    work = tempfile.mkdtemp(prefix="korvel-bench-")
    try:
        path, batch = os.path.join(work, "digits.txt"), os.path.join(work, "calls.tsv")
        with open(path, "w", encoding="ascii") as f, open(batch, "w", encoding="ascii") as g:
            for p in range(parts):
                digits = [digits47(i) for i in range(p * per, (p + 1) * per)]
                f.write("".join(f"{d}\n" for d in digits))
                g.write("".join(f"WMOD10\t{d}\n" for d in digits))
        tool = os.environ.get("KORVEL_TOOL", "korvel")
        answers = os.path.join(work, "answers.txt")
        start = time.perf_counter()
        with open(answers, "wb") as out:
            subprocess.run([tool, "--batch", batch], stdout=out, check=True)
        native = time.perf_counter() - start
        with open(answers, encoding="ascii") as f:
            lines = f.read().replace('"', "").split("\n")
        want = [digest(lines[p * per:(p + 1) * per])[0] for p in range(parts)]
        del lines

        print(f"{calls:,} WMOD10 calls, {parts} partitions; {os.cpu_count()} cores")
        print(f"  one korvel --batch process     {native:8.2f} s  {calls / native:12,.0f} calls/s")
        for n in workers:
            # quiet: a worker's heartbeat can meet the scheduler closing
            with distributed.LocalCluster(n_workers=n, processes=True, host="127.0.0.1",
                                          dashboard_address=None, threads_per_worker=1,
                                          silence_logs=logging.CRITICAL) as cluster, \
                    distributed.Client(cluster) as client:
                client.run(lambda: __import__("korvel32").WMOD10("1"))  # workers warm
                start = time.perf_counter()
                digits = db.from_sequence(range(parts), npartitions=parts).map_partitions(
                    lambda p: read_partition(path, p[0], per))
                got = client.compute(kd.map(digits, "WMOD10").map_partitions(digest)).result()
                spread = time.perf_counter() - start
            assert got == want, "the workers' answers are not korvel --batch's"
            print(f"  Dask, {n} worker{'s' if n > 1 else ' '}                {spread:8.2f} s  "
                  f"{calls / spread:12,.0f} calls/s  {native / spread:5.2f} x korvel --batch")
    finally:
        shutil.rmtree(work)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--calls", type=int, default=10_000_000)
    ap.add_argument("--workers", default="1,2,4,8")
    ap.add_argument("--no-dask", action="store_true")
    args = ap.parse_args()
    bench_calls()
    if not args.no_dask:
        bench_dask(args.calls, [int(w) for w in args.workers.split(",")])


if __name__ == "__main__":
    sys.exit(main())
