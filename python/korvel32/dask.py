"""Print runs spread over Dask: a function of the library mapped over a
Dask bag or a Dask DataFrame column, one session per partition.

    >>> import dask.bag as db
    >>> import korvel32.dask
    >>> digits = db.from_sequence(["123456789", "7992739871"], npartitions=2)
    >>> korvel32.dask.map(digits, "WMOD10").compute(scheduler="sync")
    ['7', '3']

The same code runs on one machine or on a cluster: the scheduler the
client connects to decides where the partitions go.
"""

from __future__ import annotations

from typing import Any

from korvel32 import _functions
from korvel32._native import NoSuchFunctionError, Session, WrongArgCountError

__all__ = ["map", "KEEPS_STATE"]

KEEPS_STATE = tuple(n for n, r in _functions.ROWS.items() if r["state"])
"""Functions whose answers depend on earlier calls in the same session:
mapped over more than one partition each partition would start afresh."""


def _row(name: str):
    if not isinstance(name, str):
        raise TypeError(f"the function's name must be a str, not {type(name).__name__}")
    upper = name.upper()
    row = _functions.ROWS.get(upper)
    if row is None:
        raise NoSuchFunctionError(name, 1, f'no function is named "{name}"')
    return upper, row


def _columns(first, more):
    """The partition's columns, constants repeated for every row."""
    rows = first if isinstance(first, list) else list(first)
    cols = [rows]
    for m in more:
        if isinstance(m, str):
            cols.append(None)
        else:
            m = m if isinstance(m, list) else list(m)
            if len(m) != len(rows):
                raise ValueError(f"a column of {len(m)} rows beside one of {len(rows)}")
            cols.append(m)
    return rows, cols


def _run(name, check, first, more):
    upper, row = _row(name)
    rows, cols = _columns(first, more)
    consts = [m if isinstance(m, str) else None for m in more]
    columns = [c if c is not None else k for c, k in zip(cols[1:], consts)]
    from korvel32 import map as bulk_map
    with Session() as s:  # one session per partition, its items in one bulk pass
        return bulk_map(upper, rows, *columns, check=check, session=s)


def _bag_partition(part, name, check, *more):
    return _run(name, check, part, more)


def _series_partition(part, name, check, *more):
    import pandas as pd
    values = _run(name, check, part.tolist(), [m if isinstance(m, str) else m.tolist()
                                                for m in more])
    return pd.Series(values, index=part.index, dtype=object, name=part.name)


def map(collection: Any, name: str, *more_args: Any, check: bool = True) -> Any:
    """The function ``name`` over each element of ``collection``.

    ``collection`` is a Dask bag, or a Dask DataFrame column (a Dask
    Series); the result is a bag, or a Series of object dtype on the same
    index. ``more_args`` are the function's further arguments: each a str
    constant, or a bag (respectively a column) partitioned like
    ``collection``. Every element must be a str. Each partition runs on a
    Session of its own, so the stateless functions give the answers of
    one process. A function that keeps state (KEEPS_STATE) is refused
    over more than one partition: repartition to one to run it in order.
    With ``check`` false each call gives the function's answer as it is
    (None for a null answer) instead of raising.
    """
    import dask.bag as db
    import dask.dataframe as dd

    upper, row = _row(name)
    if 1 + len(more_args) != row["count"]:
        raise WrongArgCountError(upper, 2, f"{upper}: takes {row['count']} arguments, "
                                 f"{1 + len(more_args)} were given")
    if row["state"] and collection.npartitions > 1:
        raise ValueError(f"{upper} keeps state between calls ({row['state']}); its "
                         f"calls over {collection.npartitions} partitions would each "
                         "start afresh: repartition the collection to one partition")
    if isinstance(collection, db.Bag):
        for m in more_args:
            if not isinstance(m, (str, db.Bag)):
                raise TypeError(f"{upper}: a further argument over a bag is a str or a bag, "
                                f"not {type(m).__name__}")
        return collection.map_partitions(_bag_partition, upper, check, *more_args)
    if isinstance(collection, dd.Series):
        for m in more_args:
            if not isinstance(m, (str, dd.Series)):
                raise TypeError(f"{upper}: a further argument over a column is a str or a "
                                f"column, not {type(m).__name__}")
        import pandas as pd
        meta = pd.Series([], dtype=object, name=collection.name)
        return dd.map_partitions(_series_partition, collection, upper, check, *more_args,
                                 meta=meta, align_dataframes=True)
    raise TypeError(f"korvel32.dask.map takes a Dask bag or a Dask DataFrame column, "
                    f"not {type(collection).__name__}")
