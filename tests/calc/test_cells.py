"""What a Calc argument becomes before the library sees it."""

import datetime
import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "calc", "pythonpath"))
from korvel_calc import cells  # noqa: E402


@pytest.mark.parametrize("value, text", [
    ("0012", "0012"),              # a text stays as it is, zeros and all
    (12345.0, "12345"),            # a whole number: its digits, no ".0"
    (-5.0, "-5"),
    (-0.0, "0"),
    (999999999999999.0, "999999999999999"),
    (None, ""),                    # an argument left out
    (((7.0,),), "7"),              # a range of one cell is that cell
    (True, "1"),
])
def test_text_of(value, text):
    assert cells.text_of(value, "argument 1") == text


@pytest.mark.parametrize("value, words", [
    (1.5, "fraction"),              # no one text stands for a fraction
    (1234.5, "FIXEDPOINT"),         # a currency cell with cents: told how to pass it
    (1e15, "15 digits"),            # beyond what a cell's number holds exactly
    (float("nan"), "finite"),
    (((1.0, 2.0),), "1x2"),
])
def test_text_of_refuses(value, words):
    with pytest.raises(cells.CellError, match=words):
        cells.text_of(value, "argument 1")


@pytest.mark.parametrize("number, decimals, text", [
    (1234.5, 2, "1234.50"),
    (1.005, 2, "1.01"),     # as the cell shows it, not as the double lies below it
    (2.5, 0, "3"),          # halves away from zero
    (-2.5, 0, "-3"),
    (-0.001, 2, "0.00"),    # no "-0.00"
    (0.1 + 0.2, 15, "0.300000000000000"),
    (1e20, 2, "100000000000000000000.00"),
    (7.0, None, "7.00"),    # 2 decimals when left out
])
def test_fixed_point(number, decimals, text):
    assert cells.fixed_point(number, decimals) == text


def test_codes_get_back_their_zeros_and_amounts_their_cents():
    assert cells.padded_digits(1.0, 3, "bank") == "001"
    assert cells.padded_digits("1", 3, "bank") == "1"  # a text is the caller's own
    assert cells.amount_text(1234.5, "amount") == "1234.50"
    assert cells.amount_text("", "amount") == ""
    calc = datetime.date(1899, 12, 30)
    assert cells.date_text(46096.75, calc, "date") == "2026-03-15"  # the day of a date and time
    assert cells.date_text("15/03/2026", calc, "date") == "15/03/2026"
    with pytest.raises(cells.CellError):
        cells.padded_digits(-1.0, 3, "bank")
