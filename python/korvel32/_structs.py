"""The checked interface's slip, CPF/CNPJ and PIX functions, through ctypes.

The structures mirror korvel.h field for field (the package's tests
compare their sizes and offsets with the C compiler's); the functions
fill them on the caller's session, under its lock, and the session's
reason is read before the lock is let go.
"""

from __future__ import annotations

import ctypes
from typing import Optional, Tuple

from korvel32._native import (
    OK, OUTPUT_TOO_SMALL, REFUSED, _ERRORS, KorvelError, Session, decode,
    encode_argument, library, session as thread_session,
)

SLIP_MAX_PROBLEMS = 8
SLIP_PROBLEM_SIZE = 160
SLIP_LINE_SIZE = 64
SLIP_MAX_CANDIDATES = 3
PIX_PAYLOAD_SIZE = 256
PIX_FIELD_SIZE = 100
PIX_MAX_PROBLEMS = 8
PIX_PROBLEM_SIZE = 160
PIX_MAX_EXTRA = 16

_c = ctypes.c_char


class korvel_slip(ctypes.Structure):
    _fields_ = [
        ("kind", ctypes.c_int),
        ("valid", ctypes.c_int),
        ("barcode", _c * 45),
        ("typed_line", _c * 49),
        ("printed_line", _c * 64),
        ("font_text", _c * 25),
        ("bank", _c * 4),
        ("currency", _c * 2),
        ("factor", _c * 5),
        ("due_date", _c * 11),
        ("amount", _c * 16),
        ("free_field", _c * 26),
        ("segment", _c * 2),
        ("value_kind", _c * 2),
        ("value", _c * 12),
        ("company", _c * 9),
        ("problem_count", ctypes.c_int),
        ("problems", (_c * SLIP_PROBLEM_SIZE) * SLIP_MAX_PROBLEMS),
        ("candidate_count", ctypes.c_int),
        ("suggestion", _c * SLIP_LINE_SIZE),
        ("candidates", (_c * SLIP_LINE_SIZE) * SLIP_MAX_CANDIDATES),
        ("mend", _c * SLIP_PROBLEM_SIZE),
    ]


class korvel_tax_id(ctypes.Structure):
    _fields_ = [
        ("valid", ctypes.c_int),
        ("number", _c * 15),
        ("formatted", _c * 19),
        ("check_digits", _c * 3),
    ]


class korvel_pix_request(ctypes.Structure):
    _fields_ = [
        ("key", ctypes.c_char_p),
        ("url", ctypes.c_char_p),
        ("name", ctypes.c_char_p),
        ("city", ctypes.c_char_p),
        ("amount", ctypes.c_char_p),
        ("txid", ctypes.c_char_p),
        ("description", ctypes.c_char_p),
        ("once", ctypes.c_int),
    ]


class korvel_pix_extra(ctypes.Structure):
    _fields_ = [
        ("id", _c * 6),
        ("value", _c * PIX_FIELD_SIZE),
    ]


class korvel_pix(ctypes.Structure):
    _fields_ = [
        ("valid", ctypes.c_int),
        ("once", ctypes.c_int),
        ("dynamic", ctypes.c_int),
        ("key_kind", ctypes.c_int),
        ("key", _c * PIX_FIELD_SIZE),
        ("url", _c * PIX_FIELD_SIZE),
        ("description", _c * PIX_FIELD_SIZE),
        ("amount", _c * PIX_FIELD_SIZE),
        ("name", _c * PIX_FIELD_SIZE),
        ("city", _c * PIX_FIELD_SIZE),
        ("txid", _c * PIX_FIELD_SIZE),
        ("crc", _c * 5),
        ("crc_computed", _c * 5),
        ("problem_count", ctypes.c_int),
        ("problems", (_c * PIX_PROBLEM_SIZE) * PIX_MAX_PROBLEMS),
        ("extra_field_count", ctypes.c_int),
        ("extra_fields", korvel_pix_extra * PIX_MAX_EXTRA),
    ]


BANK_MAX_FIELDS = 9
BANK_NAME_SIZE = 24
BANK_VALUE_SIZE = 24


class korvel_bank_field(ctypes.Structure):
    _fields_ = [
        ("name", _c * BANK_NAME_SIZE),
        ("value", _c * BANK_VALUE_SIZE),
    ]


class korvel_bank_slip(ctypes.Structure):
    _fields_ = [
        ("slip", korvel_slip),
        ("layout", _c * 24),
        ("layouts", _c * 96),
        ("our_number", _c * 40),
        ("beneficiary", _c * 48),
        ("field_count", ctypes.c_int),
        ("fields", korvel_bank_field * BANK_MAX_FIELDS),
    ]


STRUCTS = (korvel_slip, korvel_tax_id, korvel_pix_request, korvel_pix_extra, korvel_pix, korvel_bank_field,
           korvel_bank_slip)

_P = ctypes.c_char_p
_V = ctypes.c_void_p
_SIGNATURES = {
    "korvel_slip_build": [_V, _P, _P, _P, _P, _P, ctypes.POINTER(korvel_slip)],
    "korvel_utility_build": [_V, _P, _P, _P, _P, _P, ctypes.POINTER(korvel_slip)],
    "korvel_slip_read": [_V, _P, _P, ctypes.POINTER(korvel_slip)],
    "korvel_bank_slip_build": [_V, ctypes.POINTER(_P), ctypes.POINTER(_P), ctypes.c_size_t,
                               ctypes.POINTER(korvel_bank_slip)],
    "korvel_bank_slip_read": [_V, _P, _P, _P, ctypes.POINTER(korvel_bank_slip)],
    "korvel_cpf_check": [_V, _P, ctypes.POINTER(korvel_tax_id)],
    "korvel_cnpj_check": [_V, _P, ctypes.POINTER(korvel_tax_id)],
    "korvel_cpf_complete": [_V, _P, ctypes.POINTER(korvel_tax_id)],
    "korvel_cnpj_complete": [_V, _P, ctypes.POINTER(korvel_tax_id)],
    "korvel_pix_build": [_V, ctypes.POINTER(korvel_pix_request), ctypes.c_char_p,
                         ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)],
    "korvel_pix_read": [_V, _P, ctypes.POINTER(korvel_pix)],
}
_bound = {}


def function(name: str):
    """The library's function `name`, with its C signature."""
    fn = _bound.get(name)
    if fn is None:
        fn = library()[name]  # an object of its own: the package's other bindings stay as they are
        fn.restype = ctypes.c_int
        fn.argtypes = _SIGNATURES[name]
        _bound[name] = fn
    return fn


def text_arg(fname: str, what: str, value: Optional[str]) -> Optional[bytes]:
    """A text argument as the library's bytes; None stays NULL."""
    if value is None:
        return None
    if not isinstance(value, str):
        raise TypeError(f"{fname}: {what} must be a str, not {type(value).__name__}")
    return encode_argument(fname, what, value)


def utf8_arg(fname: str, what: str, value: str) -> bytes:
    """A text that the library reads as UTF-8 (a PIX payload)."""
    if not isinstance(value, str):
        raise TypeError(f"{fname}: {what} must be a str, not {type(value).__name__}")
    if "\0" in value:
        raise ValueError(f"{fname}: {what} holds a NUL character, which would end the text there")
    return value.encode("utf-8", "surrogateescape")


def text(field) -> str:
    """A struct's char array as a text (up to its NUL)."""
    return decode(bytes(field).split(b"\0", 1)[0])


def utf8_text(field) -> str:
    """A struct's char array that holds UTF-8 (a PIX payload's texts); a
    byte that is no UTF-8 is read as the library's code page."""
    raw = bytes(field).split(b"\0", 1)[0]
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return decode(raw)


def problems(arrays, count: int) -> Tuple[str, ...]:
    return tuple(text(arrays[i]) for i in range(min(max(count, 0), len(arrays))))


def run(fname: str, sess: Optional[Session], *args) -> Tuple[int, str]:
    """Calls `fname` on the session (the thread's when None); its status
    and the session's reason."""
    s = thread_session() if sess is None else sess
    fn = function(fname)
    with s._lock:
        if not s._handle:
            raise ValueError("the session is closed")
        status = fn(s._handle, *args)
        reason = "" if status == OK else decode(s._lib.korvel_reason(s._handle) or b"")
    return status, reason


def fail(fname: str, status: int, reason: str, answer, refused: type) -> KorvelError:
    """The error of a call that was not clean: `refused` for a refusal,
    the package's error of the status otherwise; `answer` what was read."""
    cls = refused if status == REFUSED else _ERRORS.get(status, KorvelError)
    return cls(fname, status, reason, answer)
