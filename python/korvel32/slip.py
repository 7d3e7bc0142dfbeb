"""Brazilian bank slips: collection slips (44-digit barcode, 47-digit typed
line) and utility or tax slips (barcode beginning with "8", 48-digit typed
line), built from their parts and read back with every check.

    >>> from korvel32 import slip
    >>> s = slip.build("001", "9", "31/12/2007", "1.00", "0500940144816060680935031")
    >>> s.printed_line
    '00190.50095 40144.816069 06809.350314 3 37370000000100'
    >>> r = slip.read(s.printed_line, "15/11/2007")
    >>> r.kind, r.bank, r.due_date, r.amount
    (<SlipKind.COLLECTION: 1>, '001', '2007-12-31', '1.00')

A slip whose digits do not hold raises SlipError, naming each fault; the
slip as read is its ``slip``:

    >>> slip.read("00190.50095 40144.816069 06809.350315 3 37370000000100", "15/11/2007")
    Traceback (most recent call last):
    ...
    korvel32.SlipError: korvel_slip_read: the third field's check digit is 5, it should be 4; did you mean 00190.50095 40144.816069 06809.350314 3 37370000000100? digit 32 was typed 5
    >>> slip.read("00190500954014481606906809350315337370000000100", "2007-11-15",
    ...           check=False).problems
    ("the third field's check digit is 5, it should be 4",)

A typed line that fails is searched for its mends: each digit changed in
turn, and each two neighbours swapped. ``suggestion`` is the mend when
exactly one passes every check; several are counted, and listed in
``candidates`` when there are 2 or 3:

    >>> r = slip.read("00190.50095 80144.816069 06809.350314 3 37370000000100", "2007-11-15",
    ...               check=False)
    >>> r.problems
    ("the second field's check digit is 9, it should be 5, and the general check digit fails with it (it is 3, it should be 5)",)
    >>> r.candidate_count, r.suggestion, r.mend[-20:]
    (1, '00190.50095 40144.816069 06809.350314 3 37370000000100', 'digit 11 was typed 8')

The fields are the library's texts, "" where the slip has none (no due
date, no amount, the other kind's fields). Each call runs on the calling
thread's session unless one is given.
"""

from __future__ import annotations

import ctypes
import enum
from dataclasses import dataclass, field
from typing import Dict, Optional, Tuple

from korvel32 import _structs as _s
from korvel32._native import RefusedError, Session

__all__ = ["Slip", "BankSlip", "SlipKind", "SlipError", "build", "build_utility", "read",
           "build_for_bank", "read_for_bank"]


class SlipKind(enum.IntEnum):
    """What a text was read as."""
    NONE = 0        #: not read as a slip
    COLLECTION = 1  #: a bank's collection slip
    UTILITY = 2     #: a utility or tax slip (barcode "8...")


@dataclass(frozen=True)
class Slip:
    """A slip built or read: its barcode, typed line and fields."""
    kind: SlipKind
    valid: bool
    barcode: str        #: the 44 digits
    typed_line: str     #: 47 digits (collection) or 48 (utility)
    printed_line: str   #: the typed line as slips print it
    font_text: str      #: built slips: the barcode in I2OF5's pair font; "" when read
    bank: str           #: collection: the bank's 3 digits
    currency: str       #: collection: "9" for the real
    factor: str         #: collection: the due-date factor, "0000" for none
    due_date: str       #: collection: "YYYY-MM-DD", "" for none
    amount: str         #: "1234.56", "" for none (to be filled in)
    free_field: str     #: the bank's 25 digits; a utility's after the company
    segment: str        #: utility: the segment digit
    value_kind: str     #: utility: "6".."9"
    value: str          #: utility: the value field's 11 digits
    company: str        #: utility: 4 digits, or the CNPJ's first 8 in segment 6
    problems: Tuple[str, ...]  #: every check that failed, in the slip's order
    #: a typed line read that fails: how many mends (one digit changed, or
    #: two neighbours swapped) pass every check; 0 when none or none sought
    candidate_count: int = 0
    suggestion: str = ""  #: the one mend, printed, when exactly one fits
    candidates: Tuple[str, ...] = ()  #: the mends, printed, when 2 or 3 fit
    mend: str = ""  #: what the search found, in words


@dataclass(frozen=True)
class BankSlip(Slip):
    """A collection slip built from a bank's account data, or read and
    decoded by its bank's table."""
    layout: str = ""    #: the layout built or read; "" when none or several fit
    layouts: Tuple[str, ...] = ()  #: reading: every layout the digits fit
    our_number: str = ""   #: as the slip prints it ("109/12345678-0")
    beneficiary: str = ""  #: the agency / beneficiary code as printed
    #: the bank's inputs as the free field holds them, in the table's order
    bank_fields: Dict[str, str] = field(default_factory=dict, hash=False)


class SlipError(RefusedError):
    """A slip that does not hold, or parts that build none. ``reason``
    names every fault; ``slip`` (also ``answer``) is the slip as read,
    None when building failed."""

    @property
    def slip(self) -> Optional[Slip]:
        return self.answer

    @property
    def problems(self) -> Tuple[str, ...]:
        return self.answer.problems if self.answer is not None else ()


SlipError.__module__ = "korvel32"  # where callers catch it, and where pickles find it


def _slip(c: _s.korvel_slip) -> Slip:
    t = _s.text
    return Slip(
        kind=SlipKind(c.kind) if c.kind in (0, 1, 2) else SlipKind.NONE,
        valid=bool(c.valid), barcode=t(c.barcode), typed_line=t(c.typed_line),
        printed_line=t(c.printed_line), font_text=t(c.font_text), bank=t(c.bank),
        currency=t(c.currency), factor=t(c.factor), due_date=t(c.due_date), amount=t(c.amount),
        free_field=t(c.free_field), segment=t(c.segment), value_kind=t(c.value_kind),
        value=t(c.value), company=t(c.company),
        problems=_s.problems(c.problems, c.problem_count),
        candidate_count=c.candidate_count, suggestion=t(c.suggestion),
        candidates=tuple(t(x) for x in c.candidates if x[0] != b"\0"), mend=t(c.mend))


def _built(fname: str, parts, session: Optional[Session]) -> Slip:
    out = _s.korvel_slip()
    status, reason = _s.run(fname, session, *parts, ctypes.byref(out))
    if status != _s.OK:
        raise _s.fail(fname, status, reason, None, SlipError)
    return _slip(out)


def build(bank: str, currency: str, due_date: Optional[str], amount: Optional[str],
          free_field: str, *, session: Optional[Session] = None) -> Slip:
    """A collection slip from its parts: the bank's 3 digits, the currency
    digit ("9"), the due date ("DD/MM/YYYY" or "YYYY-MM-DD"; None or ""
    for none), the amount ("1234.56" or "1234,56", up to 99999999.99; None
    or "" for the payer to fill in) and the bank's 25-digit free field.
    Parts that build no slip raise SlipError with every reason.

    >>> build("237", "9", "2026-03-15", "150.00", "1234567890123456789012345").barcode
    '23796138600000150001234567890123456789012345'
    >>> build("237", "9", None, None, "12345")  # doctest: +ELLIPSIS
    Traceback (most recent call last):
    ...
    korvel32.SlipError: korvel_slip_build: the free field must be 25 digits, ...
    """
    f = "korvel_slip_build"
    return _built(f, (_s.text_arg(f, "bank", bank), _s.text_arg(f, "currency", currency),
                      _s.text_arg(f, "due_date", due_date), _s.text_arg(f, "amount", amount),
                      _s.text_arg(f, "free_field", free_field)), session)


def build_utility(segment: str, value_kind: str, value: str, company: str, free_field: str,
                  *, session: Optional[Session] = None) -> Slip:
    """A utility or tax slip from its parts: the segment digit, the value
    kind ("6" or "7": modulus 10, "8" or "9": modulus 11; "6" and "8" an
    amount in reais), the value ("1234.56", or its 11 digits of hundredths),
    the company (4 digits, or the CNPJ's first 8 in segment 6) and the free
    field (the 25 or 21 digits that fill the barcode).

    >>> u = build_utility("3", "6", "66.78", "0048", "1001809756573100158963608")
    >>> u.printed_line, u.amount, u.kind.name
    ('83620000000-5 66780048100-0 18097565731-3 00158963608-1', '66.78', 'UTILITY')
    >>> build_utility("3", "5", "66.78", "0048", "1001809756573100158963608")  # doctest: +ELLIPSIS
    Traceback (most recent call last):
    ...
    korvel32.SlipError: korvel_utility_build: the value kind ...
    """
    f = "korvel_utility_build"
    return _built(f, (_s.text_arg(f, "segment", segment), _s.text_arg(f, "value_kind", value_kind),
                      _s.text_arg(f, "value", value), _s.text_arg(f, "company", company),
                      _s.text_arg(f, "free_field", free_field)), session)


def read(text: str, ref_date: Optional[str] = None, *, check: bool = True,
         session: Optional[Session] = None) -> Slip:
    """Reads and checks a typed line (47 or 48 digits) or a barcode (44);
    dots, hyphens, blanks and line breaks between the digits are skipped.
    A collection slip's due date is taken in the factor's 9000-day cycle
    nearest to ``ref_date`` ("DD/MM/YYYY" or "YYYY-MM-DD"; None for today).

    A slip that does not hold raises SlipError (its ``slip`` the fields
    read), unless ``check`` is false: then the slip is returned with
    ``valid`` false and its ``problems``. A reference date that is no date
    raises OutOfBoundsError either way.

    >>> read("83620000000-5 66780048100-0 18097565731-3 00158963608-1").amount
    '66.78'
    >>> read("0019050095", "31/02/2026")  # doctest: +ELLIPSIS
    Traceback (most recent call last):
    ...
    korvel32.OutOfBoundsError: korvel_slip_read: the reference date "31/02/2026" is not a date ...
    """
    f = "korvel_slip_read"
    out = _s.korvel_slip()
    status, reason = _s.run(f, session, _s.text_arg(f, "text", text),
                            _s.text_arg(f, "ref_date", ref_date), ctypes.byref(out))
    if status == _s.OK:
        return _slip(out)
    result = _slip(out)
    if status == _s.REFUSED and not check:
        return result
    raise _s.fail(f, status, reason, result if status == _s.REFUSED else None, SlipError)


def _bank_slip(c: _s.korvel_bank_slip) -> BankSlip:
    t = _s.text
    base = _slip(c.slip)
    count = min(max(c.field_count, 0), _s.BANK_MAX_FIELDS)
    layouts = t(c.layouts)
    return BankSlip(
        **{f: getattr(base, f) for f in Slip.__dataclass_fields__},
        layout=t(c.layout), layouts=tuple(layouts.split(", ")) if layouts else (),
        our_number=t(c.our_number), beneficiary=t(c.beneficiary),
        bank_fields={t(c.fields[i].name): t(c.fields[i].value) for i in range(count)})


def build_for_bank(bank: str, *, layout: Optional[str] = None, currency: Optional[str] = None,
                   due: Optional[str] = None, amount: Optional[str] = None,
                   session: Optional[Session] = None, **inputs: Optional[str]) -> BankSlip:
    """A collection slip from a bank's own account data: the bank's 3
    digits and its inputs by name (``agency``, ``account``, ``wallet``,
    ``our_number``, ...; ``korvel help bank CODE`` lists a bank's), with
    ``due`` ("DD/MM/YYYY" or "YYYY-MM-DD") and ``amount`` as build takes
    them, ``currency`` ("9" when left out) and ``layout`` to name one of the
    bank's layouts (otherwise the inputs pick it). An input None is not
    given. A missing or malformed input, or one the layout does not take,
    raises SlipError naming it.

    >>> s = build_for_bank("341", wallet="109", agency="0057", account="12345",
    ...                    our_number="12345678", due="15/08/2025", amount="1234.56")
    >>> s.free_field, s.layout, s.our_number, s.beneficiary
    ('1091234567800057123457000', 'standard', '109/12345678-0', '0057/12345-7')
    >>> build_for_bank("341", wallet="109", agency="0057", account="12345")  # doctest: +ELLIPSIS
    Traceback (most recent call last):
    ...
    korvel32.SlipError: korvel_bank_slip_build: ...our_number...
    """
    f = "korvel_bank_slip_build"
    given = {"bank": bank, "layout": layout, "currency": currency, "due": due, "amount": amount,
             **inputs}
    pairs = [(k, _s.text_arg(f, k, v)) for k, v in given.items() if v is not None]
    if bank is None:
        pairs.insert(0, ("bank", None))  # the library names the missing bank
    keys = (ctypes.c_char_p * max(len(pairs), 1))(*(_s.text_arg(f, "an input's name", k)
                                                    for k, _ in pairs))
    values = (ctypes.c_char_p * max(len(pairs), 1))(*(v for _, v in pairs))
    out = _s.korvel_bank_slip()
    status, reason = _s.run(f, session, keys, values, len(pairs), ctypes.byref(out))
    if status != _s.OK:
        raise _s.fail(f, status, reason, None, SlipError)
    return _bank_slip(out)


def read_for_bank(text: str, ref_date: Optional[str] = None, layout: Optional[str] = None, *,
                  check: bool = True, session: Optional[Session] = None) -> BankSlip:
    """Reads and checks a slip as read does, then decodes its free field by
    its bank's table into the bank's inputs (``bank_fields``) and checks
    every digit in it: by the ``layout`` named, or the one the digits fit
    (``layouts`` lists every one; ``layout`` is "" when several fit). A
    wrong digit raises SlipError naming it, unless ``check`` is false.

    >>> r = read_for_bank("34191.09123 34567.800056 71234.570001 1 11740000123456", "01/08/2025")
    >>> r.layout, r.our_number, r.bank_fields["our_number"]
    ('standard', '109/12345678-0', '12345678')
    """
    f = "korvel_bank_slip_read"
    out = _s.korvel_bank_slip()
    status, reason = _s.run(f, session, _s.text_arg(f, "text", text),
                            _s.text_arg(f, "ref_date", ref_date), _s.text_arg(f, "layout", layout),
                            ctypes.byref(out))
    result = _bank_slip(out)
    if status == _s.OK or (status == _s.REFUSED and not check):
        return result
    raise _s.fail(f, status, reason, result if status == _s.REFUSED else None, SlipError)
