"""Timed loops, as ratios:

  - the Python call of WMOD10 against python-stdnum's luhn.calc_check_digit
    on the same 47 digits (the same digit: both are the Luhn check digit);
  - a million WMOD10 calls on a local Dask cluster of 4 worker processes
    against the same calls in this process.

    KORVEL32_LIB=build/src/libkorvel32.so.1 python3 python/bench/bench.py
"""

import os
import sys
import time

import korvel32

DIGITS = "12345678901234567890123456789012345678901234567"


def per_call(fn, arg, seconds=1.0):
    n, start = 0, time.perf_counter()
    while True:
        for _ in range(1000):
            fn(arg)
        n += 1000
        elapsed = time.perf_counter() - start
        if elapsed >= seconds:
            return elapsed / n


def bench_stdnum():
    from stdnum import luhn
    assert luhn.calc_check_digit(DIGITS) == korvel32.WMOD10(DIGITS)
    ours = per_call(korvel32.WMOD10, DIGITS)
    theirs = per_call(luhn.calc_check_digit, DIGITS)
    print(f"WMOD10 (korvel32)            {ours * 1e6:8.2f} us a call")
    print(f"luhn.calc_check_digit        {theirs * 1e6:8.2f} us a call")
    print(f"ratio                        {theirs / ours:8.1f} x faster")


def bench_dask(parts=40, per=25_000):
    here = os.path.dirname(os.path.abspath(__file__))
    paths = [os.path.join(here, "..", "tests"), os.path.join(here, "..", "examples")]
    sys.path[:0] = paths
    os.environ["PYTHONPATH"] = os.pathsep.join(paths + [os.environ.get("PYTHONPATH", "")])
    import dask.bag as db
    import distributed
    import korvel32.dask as kd
    from test_dask import digits_partition

    start = time.perf_counter()
    s = korvel32.Session()
    one = ["\n".join(s.WMOD10(d) for d in digits_partition(p, per)) for p in range(parts)]
    local = time.perf_counter() - start
    with distributed.LocalCluster(n_workers=4, processes=True, host="127.0.0.1",
                                  dashboard_address=None, threads_per_worker=1) as cluster, \
            distributed.Client(cluster) as client:
        client.run(lambda: __import__("korvel32").WMOD10("1"))  # workers warm
        start = time.perf_counter()
        digits = db.from_sequence(range(parts), npartitions=parts).map_partitions(
            lambda p: digits_partition(p[0], per))
        got = client.compute(kd.map(digits, "WMOD10").map_partitions(
            lambda a: ["\n".join(a)])).result()
        spread = time.perf_counter() - start
    assert got == one
    calls = parts * per
    print(f"one process                  {calls / local:10.0f} calls/s (digits made and checked)")
    print(f"Dask, 4 local workers        {calls / spread:10.0f} calls/s")
    print(f"ratio                        {local / spread:8.1f} x one process ({os.cpu_count()} cores)")


if __name__ == "__main__":
    bench_stdnum()
    bench_dask()
