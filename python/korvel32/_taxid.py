"""CPF and CNPJ numbers: what korvel32.cpf and korvel32.cnpj share."""

from __future__ import annotations

import ctypes
from dataclasses import dataclass
from typing import Optional

from korvel32 import _structs as _s
from korvel32._native import RefusedError, Session

__all__ = ["TaxId", "TaxIdError"]


@dataclass(frozen=True)
class TaxId:
    """A CPF or CNPJ checked or completed."""
    valid: bool
    number: str        #: without punctuation, letters upper case
    formatted: str     #: 000.000.000-00 or 00.000.000/0000-00
    check_digits: str  #: the two check digits the number should have


class TaxIdError(RefusedError):
    """A CPF or CNPJ that does not hold; ``reason`` says why, ``tax_id``
    (also ``answer``) is what was read of it."""

    @property
    def tax_id(self) -> Optional[TaxId]:
        return self.answer


TaxIdError.__module__ = "korvel32"


def call(fname: str, text: str, check: bool, session: Optional[Session]) -> TaxId:
    out = _s.korvel_tax_id()
    status, reason = _s.run(fname, session, _s.text_arg(fname, "the number", text),
                            ctypes.byref(out))
    result = TaxId(bool(out.valid), _s.text(out.number), _s.text(out.formatted),
                   _s.text(out.check_digits))
    if status == _s.OK or (status == _s.REFUSED and not check):
        return result
    raise _s.fail(fname, status, reason, result if status == _s.REFUSED else None, TaxIdError)
