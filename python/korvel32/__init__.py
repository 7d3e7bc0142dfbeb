"""Korvel32 for Python: the library's text functions (each of its table of
functions), taking and returning str, through the library's checked
interface.

    >>> import korvel32
    >>> korvel32.WMOD10("123456789")
    '7'
    >>> korvel32.WMOD97("12345")  # doctest: +ELLIPSIS
    Traceback (most recent call last):
    ...
    korvel32.RefusedError: WMOD97: ...

Every function converts its arguments to the library's code page (1252;
the French month names answer in 850), passes copies (what you give is
never changed), and raises the KorvelError of its status when the call is
not clean, unless called with check=False. Each thread has a session of
its own, made on first use; Session() makes one of your own.

The slip family has modules of its own, answering frozen dataclasses:
korvel32.slip (build, build_utility, read), korvel32.cpf and
korvel32.cnpj (check, complete, format) and korvel32.pix (build, read).
"""

from korvel32 import _native
from korvel32._native import (
    CodePageError,
    KorvelError,
    NoSuchFunctionError,
    NullAnswerError,
    OutOfBoundsError,
    OutputTooSmallError,
    RefusedError,
    Session,
    SessionBusyError,
    SystemFailureError,
    WrongArgCountError,
    describe_checks,
    library_path,
    session,
    version,
)
from korvel32._functions import *  # noqa: F401,F403  every function of the table
from korvel32 import cnpj, cpf, pix, slip  # noqa: E402  the slip family, through its structs
from korvel32._taxid import TaxIdError
from korvel32.pix import PixError
from korvel32.slip import SlipError
from korvel32._functions import ROWS as _ROWS
from korvel32._functions import __all__ as _function_names

FUNCTIONS = tuple(_function_names)
"""The names of the library's functions, in the table's order."""

STATEFUL = tuple(n for n in FUNCTIONS if _ROWS[n]["state"])
"""The functions that keep state between calls (per session)."""


def call(name: str, *args: str, check: bool = True, session: "Session | None" = None):
    """Calls a function by its name (any case)."""
    upper = name.upper() if isinstance(name, str) else name
    row = _ROWS.get(upper)
    if row is None:
        return (session or globals()["session"]()).call(name, *args, check=check)
    return globals()[upper](*args, check=check, session=session)


def map(name: str, first, *more, check: bool = True, session: "Session | None" = None):
    """The function ``name`` over every item of ``first`` (and of the
    further columns ``more``, item by item), as a list of answers.

    Each further argument is a column as long as ``first`` or a str given
    to every item. The items go to the library many at a time, in order,
    on one session (this thread's, or ``session``). A pandas Series in
    ``first`` gives a Series on its index. With ``check`` true the first
    item that is not clean raises its KorvelError (the items after it in
    its chunk have run); false gives each answer as it is (None for a
    null answer).

        >>> map("WMOD10", ["123456789", "7992739871"])
        ['7', '3']
    """
    upper = name.upper() if isinstance(name, str) else name
    row = _ROWS.get(upper)
    if row is None:
        raise NoSuchFunctionError(str(name), 1, f'no function is named "{name}"')
    s = session or globals()["session"]()
    index = series_name = None
    if type(first).__module__.startswith("pandas") and hasattr(first, "index"):
        index, series_name = first.index, first.name
        first = first.tolist()
    more = tuple(m.tolist() if type(m).__module__.startswith("pandas") and hasattr(m, "tolist")
                 else m for m in more)
    cols = _native._columns_of(upper, row["count"], first, more)
    if hasattr(s._lib, "korvel_call_packed"):
        out = s._many(upper, upper.encode(), row["count"], cols, check, row["cp850"],
                      bool(row["state"]))
    else:
        call, bname, stateless = s._call, upper.encode(), not row["state"]
        out = [call(upper, bname, args, check, row["cp850"], stateless) for args in zip(*cols)]
    if index is not None:
        import pandas as pd
        return pd.Series(out, index=index, dtype=object, name=series_name)
    return out


def _bound(self, name):
    if name in _ROWS:
        fn = globals()[name]

        def method(*args, check=True):
            return fn(*args, check=check, session=self)

        method.__name__ = name
        method.__doc__ = fn.__doc__
        return method
    raise AttributeError(name)


Session.__getattr__ = _bound

__all__ = [
    "KorvelError", "NoSuchFunctionError", "WrongArgCountError", "RefusedError",
    "OutOfBoundsError", "OutputTooSmallError", "NullAnswerError", "SystemFailureError",
    "SessionBusyError", "CodePageError", "Session", "session", "call", "map", "version", "library_path", "describe_checks",
    "FUNCTIONS", "STATEFUL",
    "slip", "cpf", "cnpj", "pix", "SlipError", "TaxIdError", "PixError",
] + list(_function_names)
