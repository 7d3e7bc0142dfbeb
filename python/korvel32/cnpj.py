"""CNPJ numbers (14 characters: 12 digits or letters A-Z, then 2 check
digits), numeric and alphanumeric alike.

    >>> from korvel32 import cnpj
    >>> cnpj.check("11.222.333/0001-81").valid
    True
    >>> cnpj.check("12abc34501de35")
    TaxId(valid=True, number='12ABC34501DE35', formatted='12.ABC.345/01DE-35', check_digits='35')
    >>> cnpj.check("00.000.000/0000-00")
    Traceback (most recent call last):
    ...
    korvel32.TaxIdError: korvel_cnpj_check: a CNPJ of 0 repeated is never issued
    >>> cnpj.complete("12.ABC.345/01DE").number
    '12ABC34501DE35'
    >>> cnpj.format("11222333000181")
    '11.222.333/0001-81'
"""

from __future__ import annotations

from typing import Optional

from korvel32._native import Session
from korvel32._taxid import TaxId, TaxIdError, call

__all__ = ["TaxId", "TaxIdError", "check", "complete", "format"]


def check(text: str, *, check: bool = True, session: Optional[Session] = None) -> TaxId:
    """Checks a CNPJ, printed ("00.000.000/0000-00") or not; dots, the
    slash, hyphens and blanks are skipped, lower-case letters read as upper
    case. One that does not hold raises TaxIdError with the reason, unless
    ``check`` is false: then it is returned with ``valid`` false."""
    return call("korvel_cnpj_check", text, check, session)


def complete(base: str, *, session: Optional[Session] = None) -> TaxId:
    """The whole CNPJ from its first 12 characters, its check digits computed."""
    return call("korvel_cnpj_complete", base, True, session)


def format(text: str, *, session: Optional[Session] = None) -> str:  # noqa: A001
    """A valid CNPJ as printed, "00.000.000/0000-00"; TaxIdError when it
    does not hold."""
    return call("korvel_cnpj_check", text, True, session).formatted
