"""PIX payloads (the "copy and paste" text of a BR Code QR code): built
from their fields and read back with every check.

    >>> from korvel32 import pix
    >>> pix.build("123e4567-e12b-12d1-a456-426655440000", name="Fulano de Tal",
    ...           city="BRASILIA", amount="1234.56")
    '00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000530398654071234.565802BR5913Fulano de Tal6008BRASILIA62070503***63046EE5'
    >>> p = pix.read("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000530398654071234.565802BR5913Fulano de Tal6008BRASILIA62070503***63046EE4")
    Traceback (most recent call last):
    ...
    korvel32.PixError: korvel_pix_read: the check code is 6EE5, the payload's is 6EE4
    >>> pix.read("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-42665544000052040000530398654071234.565802BR5913Fulano de Tal6008BRASILIA62070503***63046EE5").key_kind
    <KeyKind.RANDOM: 5>

Each call runs on the calling thread's session unless one is given.
"""

from __future__ import annotations

import ctypes
import enum
from dataclasses import dataclass
from typing import Optional, Tuple

from korvel32 import _structs as _s
from korvel32._native import RefusedError, Session

__all__ = ["Pix", "KeyKind", "PixError", "build", "read"]


class KeyKind(enum.IntEnum):
    """The kind of a receiver's key."""
    NONE = 0    #: no key: a dynamic charge, or none read
    CPF = 1     #: 11 digits
    CNPJ = 2    #: 14 characters
    PHONE = 3   #: a mobile number: +55, the area code, 9 and 8 digits
    EMAIL = 4   #: an e-mail address
    RANDOM = 5  #: a UUID


@dataclass(frozen=True)
class Pix:
    """A payload read: its fields, its check code and what failed."""
    valid: bool
    once: bool          #: a code for one payment (field 01 "12")
    dynamic: bool       #: the account holds a location URL, not a key
    key_kind: KeyKind   #: the key's kind, even when the key fails its check
    key: str
    url: str
    description: str
    amount: str         #: "" for none
    name: str           #: name, city and description as the payload has them (UTF-8)
    city: str
    txid: str           #: "***" for none, as the payload writes it
    crc: str            #: the payload's check code, "" when it has none
    crc_computed: str   #: the check code of its bytes
    problems: Tuple[str, ...]
    #: the fields of the language template (64) and the unreserved ones
    #: (80 to 99), as ("64.01", value) pairs in the payload's order
    extra_fields: Tuple[Tuple[str, str], ...] = ()


class PixError(RefusedError):
    """A payload that does not hold, or fields that cannot go into one.
    ``reason`` says why; ``pix`` (also ``answer``) is the payload as read,
    None when building failed."""

    @property
    def pix(self) -> Optional[Pix]:
        return self.answer

    @property
    def problems(self) -> Tuple[str, ...]:
        return self.answer.problems if self.answer is not None else ()


PixError.__module__ = "korvel32"


def build(key: Optional[str] = None, *, name: str, city: str, amount: Optional[str] = None,
          txid: Optional[str] = None, description: Optional[str] = None,
          url: Optional[str] = None, once: bool = False,
          session: Optional[Session] = None) -> str:
    """A payload from its fields. Give the receiver's ``key`` (a static
    code: a CPF or CNPJ, a mobile number as +55, the area code, 9 and 8
    digits, an e-mail address or a UUID, both written in lower case) or
    the ``url`` of a dynamic charge (without "https://"), not both. The
    name (at most 25 characters), the city (15) and the description are
    folded to ASCII (accents removed, case kept); ``amount`` is "1234.56"
    (None for the payer to fill in), written with two decimals and no
    leading zeros; ``txid`` at most 25 letters and digits, ``once`` a
    code for one payment. Fields that cannot go into a payload raise
    PixError.

    >>> build("fulano@example.com", name="José Conceição", city="São Paulo", txid="PEDIDO42")
    '00020126400014br.gov.bcb.pix0118fulano@example.com5204000053039865802BR5914Jose Conceicao6009Sao Paulo62120508PEDIDO426304331F'
    >>> build("52998224726", name="Fulano", city="Rio")  # doctest: +ELLIPSIS
    Traceback (most recent call last):
    ...
    korvel32.PixError: korvel_pix_build: the CPF key "52998224726" fails...
    """
    f = "korvel_pix_build"
    if not isinstance(once, bool):
        raise TypeError(f"{f}: once must be a bool, not {type(once).__name__}")
    req = _s.korvel_pix_request(
        _s.text_arg(f, "key", key), _s.text_arg(f, "url", url), _s.text_arg(f, "name", name),
        _s.text_arg(f, "city", city), _s.text_arg(f, "amount", amount),
        _s.text_arg(f, "txid", txid), _s.text_arg(f, "description", description), int(once))
    size = _s.PIX_PAYLOAD_SIZE
    while True:
        out = ctypes.create_string_buffer(size)
        needed = ctypes.c_size_t(0)
        status, reason = _s.run(f, session, ctypes.byref(req), out, size, ctypes.byref(needed))
        if status == _s.OK:
            return _s.decode(out.value)
        if status == _s.OUTPUT_TOO_SMALL and needed.value > size:
            size = needed.value
            continue
        raise _s.fail(f, status, reason, None, PixError)


def read(payload: str, *, check: bool = True, session: Optional[Session] = None) -> Pix:
    """Reads and checks a pasted payload: every field's length (in
    characters: a payload is UTF-8), the nested fields, the mandatory
    fields, each value, the key's kind and check digits, and the check
    code. The format comes first and the check code last; the fields
    between may come in any order. One that does not hold raises PixError
    naming every problem (its ``pix`` the fields read), unless ``check``
    is false: then it is returned with ``valid`` false.

    >>> p = read("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
    ...          "52040000530398654071234.565802BR5913Fulano de Ta6008BRASILIA62070503***63046EE5",
    ...          check=False)
    >>> p.valid, p.problems
    (False, ("the check code is 8604, the payload's is 6EE5", 'field 59 says 13 characters but 12 follow'))
    """
    f = "korvel_pix_read"
    out = _s.korvel_pix()
    # A payload is UTF-8, not the library's code page.
    status, reason = _s.run(f, session, _s.utf8_arg(f, "payload", payload), ctypes.byref(out))
    t = _s.text
    result = Pix(
        valid=bool(out.valid), once=bool(out.once), dynamic=bool(out.dynamic),
        key_kind=KeyKind(out.key_kind) if 0 <= out.key_kind <= 5 else KeyKind.NONE,
        key=t(out.key), url=t(out.url), description=_s.utf8_text(out.description), amount=t(out.amount),
        name=_s.utf8_text(out.name), city=_s.utf8_text(out.city), txid=t(out.txid), crc=t(out.crc),
        crc_computed=t(out.crc_computed), problems=_s.problems(out.problems, out.problem_count),
        extra_fields=tuple((t(e.id), _s.utf8_text(e.value))
                           for e in out.extra_fields[:min(max(out.extra_field_count, 0), _s.PIX_MAX_EXTRA)]))
    if status == _s.OK or (status == _s.REFUSED and not check):
        return result
    raise _s.fail(f, status, reason, result if status == _s.REFUSED else None, PixError)
