"""What a Calc cell hands a function, turned into the library's texts.

Calc passes a formula's argument as a str (text), a float (number, date,
currency, boolean), None (an argument left out) or a tuple of rows (a
range). The library reads texts only, so each one becomes a text here, or
is refused with a sentence that says why; nothing here imports UNO, so the
rules are tested without an office.
"""

from __future__ import annotations

import datetime
import decimal
import math

# A cell's number holds 15 significant digits: a whole number beyond them
# no longer has the digits that were typed.
MAX_WHOLE = 10 ** 15 - 1


class CellError(ValueError):
    """An argument that no text stands for; the message is the reason."""


def value_of(value, where: str):
    """The one value of an argument: a 1x1 range is its cell; larger
    ranges are refused (a function takes one value per argument)."""
    if isinstance(value, tuple):
        rows = len(value)
        cols = len(value[0]) if rows else 0
        if rows != 1 or cols != 1:
            raise CellError(f"{where} is a range of {rows}x{cols} cells; give one cell")
        return value[0][0]
    return value


def whole_digits(number: float, where: str) -> str:
    """A whole number's digits ("-" before a negative one)."""
    if math.isnan(number) or math.isinf(number):
        raise CellError(f"{where} is not a finite number")
    if number != math.floor(number):
        raise CellError(
            f"{where} is the number {format_number(number)}, which has a fraction; only whole "
            "numbers pass as their digits (a fraction has no one text: \"1.5\", \"1,50\" and "
            "\"150\" mean different things to different functions), so give the text the "
            "function reads, such as KORVEL.FIXEDPOINT(A1;2) for \"1234.50\"")
    if abs(number) > MAX_WHOLE:
        raise CellError(
            f"{where} is the number {format_number(number)}, beyond the 15 digits a cell's number "
            "holds exactly; type it as text (with a leading apostrophe)")
    return str(int(number))


def format_number(number: float) -> str:
    """The shortest text of a number, "." as decimal point, for reasons."""
    if number == math.floor(number) and abs(number) < 1e17:
        return str(int(number))
    return repr(number)


def text_of(value, where: str) -> str:
    """The text an argument gives a function of the table: a text as it
    is, a whole number as its digits, an argument left out as ""."""
    value = value_of(value, where)
    if value is None:
        return ""
    if isinstance(value, str):
        return value
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, (int, float)):
        return whole_digits(float(value), where)
    raise CellError(f"{where} is neither a text nor a number")


def fixed_point(number, decimals, where: str = "the number") -> str:
    """The number with "." as decimal point and that many decimals (0 to
    15), halves away from zero, whatever the document's language:
    fixed_point(1234.5, 2) is "1234.50"."""
    number = value_of(number, where)
    decimals = value_of(decimals, "the decimals")
    if decimals is None:
        decimals = 2.0
    if isinstance(number, str):
        try:
            number = float(number.strip())
        except ValueError:
            raise CellError(f"{where} is the text \"{number}\", not a number") from None
    if number is None or not isinstance(number, (int, float)):
        raise CellError(f"{where} is not a number")
    if not isinstance(decimals, (int, float)) or decimals != math.floor(decimals) \
            or not 0 <= decimals <= 15:
        raise CellError("the decimals must be a whole number from 0 to 15")
    if math.isnan(number) or math.isinf(number):
        raise CellError(f"{where} is not a finite number")
    # From the shortest text that reads back as the same double: 1.005 is
    # taken as typed, so it gives "1.01" as the cell shows it.
    exact = decimal.Decimal(repr(float(number)))
    try:
        q = exact.quantize(decimal.Decimal(1).scaleb(-int(decimals)),
                           rounding=decimal.ROUND_HALF_UP,
                           context=decimal.Context(prec=60))
    except decimal.InvalidOperation:
        raise CellError(f"{where} is too large for {int(decimals)} decimals") from None
    return format(abs(q) if q == 0 else q, "f")


def padded_digits(value, width: int, where: str) -> str:
    """A code of `width` digits: a text as it is; a whole number with the
    leading zeros a number cannot keep (bank 1 is "001", a CPF typed as
    a number gets back its zeros)."""
    value = value_of(value, where)
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        digits = whole_digits(float(value), where)
        if digits.startswith("-"):
            raise CellError(f"{where} is negative")
        return digits.zfill(width)
    return text_of(value, where)


def amount_text(value, where: str) -> str:
    """An amount in reais: a number (a currency cell) with its 2 decimals,
    "1234.50"; a text as it is; left out or empty, none."""
    value = value_of(value, where)
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return fixed_point(float(value), 2, where)
    return text_of(value, where)


def date_text(value, null_date: datetime.date, where: str) -> str:
    """A date: a date cell (days from the document's null date) as
    "YYYY-MM-DD"; a text as it is; left out, none."""
    value = value_of(value, where)
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        if value != math.floor(value):
            value = math.floor(value)  # a date and time: the day is the date
        try:
            return (null_date + datetime.timedelta(days=int(value))).isoformat()
        except OverflowError:
            raise CellError(f"{where} is the number {format_number(value)}, no date") from None
    return text_of(value, where)


def flag(value, where: str) -> bool:
    """TRUE or a number not 0, "1", "TRUE" or "yes": true; left out or
    empty: false."""
    value = value_of(value, where)
    if value is None:
        return False
    if isinstance(value, (int, float)):
        return value != 0
    if isinstance(value, str):
        v = value.strip().lower()
        if v in ("", "0", "false", "no", "n"):
            return False
        if v in ("1", "true", "yes", "y"):
            return True
    raise CellError(f"{where} is not TRUE or FALSE")
