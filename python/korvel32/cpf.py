"""CPF numbers (11 digits, the last two check digits).

    >>> from korvel32 import cpf
    >>> cpf.check("529.982.247-25")
    TaxId(valid=True, number='52998224725', formatted='529.982.247-25', check_digits='25')
    >>> cpf.check("529.982.247-26")
    Traceback (most recent call last):
    ...
    korvel32.TaxIdError: korvel_cpf_check: the CPF's second check digit is 6, it should be 5
    >>> cpf.check("529.982.247-26", check=False).valid
    False
    >>> cpf.check("941194711")
    Traceback (most recent call last):
    ...
    korvel32.TaxIdError: korvel_cpf_check: no check digits: the complete number is 941.194.711-52
    >>> cpf.complete("111444777").number
    '11144477735'
    >>> cpf.format("52998224725")
    '529.982.247-25'
"""

from __future__ import annotations

from typing import Optional

from korvel32._native import Session
from korvel32._taxid import TaxId, TaxIdError, call

__all__ = ["TaxId", "TaxIdError", "check", "complete", "format"]


def check(text: str, *, check: bool = True, session: Optional[Session] = None) -> TaxId:
    """Checks a CPF, printed ("000.000.000-00") or not; dots, hyphens and
    blanks are skipped; a number without its check digits does not hold
    (complete() computes them). One that does not hold raises TaxIdError
    with the reason, unless ``check`` is false: then it is returned with ``valid``
    false."""
    return call("korvel_cpf_check", text, check, session)


def complete(base: str, *, session: Optional[Session] = None) -> TaxId:
    """The whole CPF from its first 9 digits, its check digits computed."""
    return call("korvel_cpf_complete", base, True, session)


def format(text: str, *, session: Optional[Session] = None) -> str:  # noqa: A001
    """A valid CPF as printed, "000.000.000-00"; TaxIdError when it does
    not hold (an invalid number is never printed as if it were one)."""
    return call("korvel_cpf_check", text, True, session).formatted
