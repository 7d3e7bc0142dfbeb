"""A print run on Dask: a table of bank-slip fields turned into the
barcode, the barcode font's text, the typed line and the amount in words.

    python3 slips_on_dask.py                        # 4 local worker processes
    python3 slips_on_dask.py --scheduler tcp://10.0.0.5:8786 --rows 1000000
    python3 slips_on_dask.py --local --rows 1000    # no cluster: this process

Each partition of the table is made where it is computed (here from the
row numbers; in a real run read from the bank's files), so the client
ships no rows; korvel32.dask.map runs each function over a column, on a
session per partition.
"""

import argparse
import sys

import dask.dataframe as dd
import pandas as pd

import korvel32.dask as kd

FIELDS = ["bank", "currency", "due_date", "cents", "free_field"]


def slip_fields(part: int, rows_per_part: int) -> pd.DataFrame:
    """Partition `part` of a made-up table of slip fields, the same for the
    same numbers wherever it is made."""
    first = part * rows_per_part
    n = range(first, first + rows_per_part)
    return pd.DataFrame({
        "bank": [("001", "237", "341", "104")[i % 4] for i in n],
        "currency": ["9"] * rows_per_part,
        "due_date": [f"{1 + i % 28:02d}/{1 + i // 28 % 12:02d}/{2020 + i // 336 % 5}" for i in n],
        "cents": [str(100 + i * 7919 % 9_999_900) for i in n],
        "free_field": [f"{i * 104729 % 10**25:025d}" for i in n],
    }, index=pd.RangeIndex(first, first + rows_per_part))


def slip_table(rows: int, partitions: int) -> dd.DataFrame:
    per = rows // partitions
    assert per * partitions == rows, "rows must split evenly into the partitions"
    meta = pd.DataFrame({c: pd.Series([], dtype=object) for c in FIELDS})
    return dd.from_map(slip_fields, range(partitions), [per] * partitions, meta=meta,
                       divisions=[i * per for i in range(partitions)] + [rows - 1])


def print_lines(t: dd.DataFrame) -> dd.DataFrame:
    """Barcode, font text, typed line and amount in words of each slip."""
    factor = kd.map(t.due_date, "GFATVENC")
    amount = kd.map(t.cents, "PADLEFT", "10")
    head = t.bank + t.currency
    tail = factor + amount + t.free_field
    digit = kd.map(head + tail, "WBRA11")          # the barcode's check digit
    barcode = head + digit + tail
    f1 = head + t.free_field.str.slice(0, 5)
    f2 = t.free_field.str.slice(5, 15)
    f3 = t.free_field.str.slice(15, 25)
    typed = (f1 + kd.map(f1, "WMOD10") + f2 + kd.map(f2, "WMOD10") + f3 + kd.map(f3, "WMOD10")
             + digit + factor + amount)
    return dd.concat([
        barcode.rename("barcode"),
        kd.map(barcode, "I2OF5", "44").rename("font_text"),
        typed.rename("typed_line"),
        kd.map(t.cents, "EXTENSOMOEDA", "real", "reais", "centavo", "centavos").rename("words"),
    ], axis=1)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--rows", type=int, default=100_000)
    ap.add_argument("--partitions", type=int, default=20)
    ap.add_argument("--scheduler", help="the address of a running Dask scheduler")
    ap.add_argument("--local", action="store_true", help="run in this process, no cluster")
    a = ap.parse_args(argv)
    lines = print_lines(slip_table(a.rows, a.partitions))
    if a.local:
        out = lines.compute(scheduler="sync")
    else:
        from distributed import Client, LocalCluster
        cluster = None
        if not a.scheduler:
            cluster = LocalCluster(n_workers=4, processes=True, host="127.0.0.1",
                                   dashboard_address=None)
        with Client(a.scheduler or cluster) as client:
            out = client.compute(lines).result()
        if cluster:
            cluster.close()
    first = out.iloc[0]
    print(f"{len(out)} slips; the first:")
    for col in out.columns:
        print(f"  {col:10} {first[col]!r}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
