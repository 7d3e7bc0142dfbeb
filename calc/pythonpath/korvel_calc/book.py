"""One document's calls: its session of the library, the reasons of its
refused calls, and what each sheet function does with its arguments.

A call either answers (a str, or a bool for a check) or raises Refusal
(the arguments give no answer that can be trusted: Calc shows Err:502) or
Failure (a file, the clock or memory failed: Calc shows #VALUE!); both
carry the library's sentence, which KORVEL.REASON shows. Nothing here
imports UNO.
"""

from __future__ import annotations

import ctypes
import datetime
import sys
import threading
from collections import OrderedDict

import korvel32
from korvel32 import _native, cnpj, cpf, pix, slip
from korvel32._functions import ROWS

from korvel_calc import cells, own
from korvel_calc.table import FUNCTIONS

PREFIX = "KORVEL."
CALC_NULL_DATE = datetime.date(1899, 12, 30)
_REASONS_KEPT = 4096


class Refusal(Exception):
    """The call gives no answer that can be trusted; the message says why."""


class Failure(Exception):
    """A file, the clock or memory failed; the message says what."""


ARGS = {f["name"]: tuple(f["args"]) for f in FUNCTIONS}
ARGS.update({name: tuple(a for a, _ in args) for name, _, args in own.OWN})
STATEFUL = frozenset(f["name"] for f in FUNCTIONS if f["state"])


def function_name(text) -> str:
    """A function's name as REASON is given it: any case, KORVEL. or not."""
    if not isinstance(text, str):
        raise Refusal("KORVEL.REASON: the function's name must be a text")
    name = text.strip().upper()
    if name.startswith(PREFIX):
        name = name[len(PREFIX):]
    if name not in ARGS or name == "REASON":
        raise Refusal(f"KORVEL.REASON: no function is named \"{text}\"")
    return name


def where(name: str, i: int) -> str:
    """How a reason names argument i (from 0) of a function."""
    args = ARGS[name]
    label = f" ({args[i]})" if i < len(args) else ""
    return f"{PREFIX}{name}: argument {i + 1}{label}"


def library_text(name: str, i: int, text: str) -> str:
    """Checks that code page 1252 holds a text: the library reads nothing else."""
    try:
        _native.encode(text)
    except UnicodeEncodeError as e:
        ch = e.object[e.start]
        raise Refusal(f"{where(name, i)} holds the character \"{ch}\" (U+{ord(ch):04X}), "
                      "which code page 1252 cannot hold") from None
    if "\0" in text:
        raise Refusal(f"{where(name, i)} holds a NUL character")
    return text


# ---- message boxes ------------------------------------------------------

# The sequence validation asks OK or Cancel, and Cancel ends the process:
# in a spreadsheet that would close the office with its documents. The
# add-in answers every box itself with OK (go on) and turns the box into
# the call's error, so the break shows in its row.
_boxes = threading.local()
_BOX_TYPE = (ctypes.WINFUNCTYPE if sys.platform == "win32" else ctypes.CFUNCTYPE)(
    ctypes.c_int, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int)


@_BOX_TYPE
def _answer_box(caption, text, ok_cancel):
    seen = getattr(_boxes, "seen", None)
    if seen is not None:
        seen.append((_native.decode(caption or b""), _native.decode(text or b"")))
    return 1  # OK


_box_lock = threading.Lock()
_box_installed = False


def install_box():
    global _box_installed
    with _box_lock:
        if not _box_installed:
            lib = _native.library()
            lib.korvel_set_message_box.restype = None
            lib.korvel_set_message_box.argtypes = [_BOX_TYPE]
            lib.korvel_set_message_box(_answer_box)
            _box_installed = True


# ---- a document's calls -------------------------------------------------

class Book:
    """The calls of one document: a session of its own, so the functions
    that keep state keep it per document, and the reasons of its refused
    calls for KORVEL.REASON."""

    def __init__(self, null_date: datetime.date = CALC_NULL_DATE):
        install_box()
        self.session = korvel32.Session()
        self.null_date = null_date
        self.reasons: "OrderedDict[tuple, str]" = OrderedDict()
        self.lock = threading.Lock()

    def close(self):
        self.session.close()

    def call(self, name: str, args: tuple):
        """The answer of sheet function `name` to the arguments Calc gave."""
        args = tuple(args) + (None,) * (len(ARGS[name]) - len(args))
        key = (name, _key(args))
        with self.lock:
            try:
                answer = self._run(name, args)
            except (Refusal, Failure) as e:
                self.reasons[key] = str(e)
                self.reasons.move_to_end(key)
                while len(self.reasons) > _REASONS_KEPT:
                    self.reasons.popitem(last=False)
                raise
            self.reasons.pop(key, None)
            return answer

    def reason(self, args: tuple) -> str:
        """KORVEL.REASON: the reason recorded for the call, or for one
        that keeps no state, the reason of making it now ("" when clean)."""
        args = tuple(args) + (None,) * (1 + len(ARGS["REASON"]) - len(args))
        name = function_name(cells.value_of(args[0], "KORVEL.REASON: the function"))
        given = args[1:1 + len(ARGS[name])]
        given = given + (None,) * (len(ARGS[name]) - len(given))
        with self.lock:
            recorded = self.reasons.get((name, _key(given)))
            if recorded is not None or name in STATEFUL:
                return recorded or ""
            try:
                self._run(name, given)
            except (Refusal, Failure) as e:
                return str(e)
            return ""

    def _run(self, name, args):
        if name in ROWS:
            return self._table_call(name, args)
        return getattr(self, "_" + name.lower())(*args)

    # -- the library's table --

    def _table_call(self, name, args):
        texts = []
        for i, a in enumerate(args[:ROWS[name]["count"]]):
            try:
                texts.append(library_text(name, i, cells.text_of(a, where(name, i))))
            except cells.CellError as e:
                raise Refusal(str(e)) from None
        _boxes.seen = []
        try:
            answer = korvel32.call(name, *texts, session=self.session)
        except korvel32.KorvelError as e:
            raise _error(e) from None
        finally:
            seen, _boxes.seen = _boxes.seen, None
        if seen:
            caption, text = seen[-1]
            raise Refusal(f"{PREFIX}{name}: the library asked \"{caption}\" ({text}); "
                          "a sheet answers OK and goes on, since Cancel would end the office")
        return answer

    # -- the add-in's own --

    def _texts(self, name, convert, args):
        out = []
        for i, (conv, a) in enumerate(zip(convert, args)):
            try:
                out.append(library_text(name, i, conv(a, where(name, i))))
            except cells.CellError as e:
                raise Refusal(str(e)) from None
        return out

    def _date(self, value, w):
        return cells.date_text(value, self.null_date, w)

    def _field(self, name, value, fields, default):
        field = cells.text_of(value, where(name, len(ARGS[name]) - 1)).strip().lower() or default
        if field not in fields:
            raise Refusal(f"{where(name, len(ARGS[name]) - 1)}: no field \"{field}\"; "
                          f"the fields are {', '.join(fields)}")
        return field

    def _slip(self, bank, currency, due_date, amount, free_field, field):
        f = self._field("SLIP", field, own.SLIP_FIELDS, "printed_line")
        parts = self._texts("SLIP", (lambda v, w: cells.padded_digits(v, 3, w), cells.text_of,
                                     self._date, cells.amount_text, cells.text_of),
                            (bank, currency, due_date, amount, free_field))
        return _slip_answer("SLIP", f, self._slip_call("SLIP", slip.build, parts))

    def _utilityslip(self, segment, value_kind, value, company, free_field, field):
        f = self._field("UTILITYSLIP", field, own.SLIP_FIELDS, "printed_line")
        parts = self._texts("UTILITYSLIP", (cells.text_of, cells.text_of, cells.amount_text,
                                            cells.text_of, cells.text_of),
                            (segment, value_kind, value, company, free_field))
        return _slip_answer("UTILITYSLIP", f,
                            self._slip_call("UTILITYSLIP", slip.build_utility, parts))

    def _slipread(self, text, ref_date, field):
        f = self._field("SLIPREAD", field, own.SLIP_FIELDS, "barcode")
        t, r = self._texts("SLIPREAD", (cells.text_of, self._date), (text, ref_date))
        try:
            s = slip.read(t, r or None, check=False, session=self.session)
        except korvel32.KorvelError as e:
            raise _error(e, "SLIPREAD") from None
        if not s.valid and f not in ("valid", "problems"):
            raise Refusal(f"{PREFIX}SLIPREAD: " + "; ".join(s.problems or ("not a slip",)))
        return _slip_answer("SLIPREAD", f, s)

    def _slip_call(self, name, fn, parts):
        try:
            return fn(*parts, session=self.session)
        except korvel32.KorvelError as e:
            raise _error(e, name) from None

    def _tax_id(self, name, module, width, number, field):
        f = self._field(name, field, own.TAX_ID_FIELDS, "formatted")
        (t,) = self._texts(name, (lambda v, w: cells.padded_digits(v, width, w),), (number,))
        try:
            r = module.check(t, check=False, session=self.session)
            if f == "valid":
                return _flag(r.valid)
            if not r.valid:
                module.check(t, session=self.session)  # raises, with the reason
        except korvel32.KorvelError as e:
            raise _error(e, name) from None
        return getattr(r, f)

    def _cpf(self, number, field):
        return self._tax_id("CPF", cpf, 11, number, field)

    def _cnpj(self, number, field):
        return self._tax_id("CNPJ", cnpj, 14, number, field)

    def _complete(self, name, module, width, base, field):
        f = self._field(name, field, tuple(x for x in own.TAX_ID_FIELDS if x != "valid"), "number")
        (t,) = self._texts(name, (lambda v, w: cells.padded_digits(v, width, w),), (base,))
        try:
            return getattr(module.complete(t, session=self.session), f)
        except korvel32.KorvelError as e:
            raise _error(e, name) from None

    def _cpfcomplete(self, base, field):
        return self._complete("CPFCOMPLETE", cpf, 9, base, field)

    def _cnpjcomplete(self, base, field):
        return self._complete("CNPJCOMPLETE", cnpj, 12, base, field)

    def _pix(self, key, name, city, amount, txid, description, once):
        t = self._texts("PIX", (cells.text_of, cells.text_of, cells.text_of, cells.amount_text,
                                cells.text_of, cells.text_of),
                        (key, name, city, amount, txid, description))
        try:
            once = cells.flag(once, where("PIX", 6))
        except cells.CellError as e:
            raise Refusal(str(e)) from None
        try:
            return pix.build(t[0] or None, name=t[1], city=t[2], amount=t[3] or None,
                             txid=t[4] or None, description=t[5] or None, once=once,
                             session=self.session)
        except korvel32.KorvelError as e:
            raise _error(e, "PIX") from None

    def _pixread(self, payload, field):
        f = self._field("PIXREAD", field, own.PIX_FIELDS, "key")
        (t,) = self._texts("PIXREAD", (cells.text_of,), (payload,))
        try:
            p = pix.read(t, check=False, session=self.session)
        except korvel32.KorvelError as e:
            raise _error(e, "PIXREAD") from None
        if not p.valid and f not in ("valid", "problems"):
            raise Refusal(f"{PREFIX}PIXREAD: " + "; ".join(p.problems or ("not a payload",)))
        value = getattr(p, f)
        if f == "problems":
            return "; ".join(value)
        if f == "key_kind":
            return value.name.lower()
        if f in ("valid", "once", "dynamic"):
            return _flag(value)
        return value

    def _fixedpoint(self, number, decimals):
        try:
            return cells.fixed_point(number, decimals, where("FIXEDPOINT", 0))
        except cells.CellError as e:
            raise Refusal(str(e) if str(e).startswith(PREFIX) else f"{PREFIX}FIXEDPOINT: {e}") \
                from None


def _key(args):
    """A dictionary key of Calc's arguments (ranges are tuples already)."""
    return tuple(args)


def _flag(value):
    """A yes or no as Calc's TRUE and FALSE are: 1 and 0."""
    return 1.0 if value else 0.0


def _slip_answer(name, field, s):
    value = getattr(s, field)
    if field == "valid":
        return _flag(value)
    if field == "problems":
        return "; ".join(value)
    if field == "kind":
        return value.name.lower()
    return value


def _error(e: "korvel32.KorvelError", name: str = ""):
    """The sheet's error of a call that was not clean: a failure of the
    system is #VALUE!, anything the arguments caused is Err:502."""
    text = e.reason or str(e)
    if name:  # the C function's name in front becomes the sheet's
        text = f"{PREFIX}{name}: " + (text.split(": ", 1)[1] if text.startswith("korvel_")
                                      and ": " in text else text)
    if e.status in (_native.SYSTEM_FAILURE, _native.OUTPUT_TOO_SMALL):
        return Failure(text)
    return Refusal(text)
