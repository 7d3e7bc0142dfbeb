"""The slip family from Python: slips, utility slips, CPF, CNPJ and PIX.

Expected digits are worked out here from the published rules, not taken
from the library.
"""

import ctypes
import datetime
import os
import pickle
import random
import re
import shutil
import subprocess
import threading

import pytest

import korvel32
from korvel32 import _structs, cnpj, cpf, pix, slip
from korvel32.pix import KeyKind
from korvel32.slip import SlipKind

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


# ---- the structs are the C structs ------------------------------------------

def header_structs():
    """Every struct korvel.h defines, with its members' names in order."""
    with open(os.path.join(ROOT, "include", "korvel.h"), encoding="utf-8") as f:
        text = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
    return {name: [re.search(r"(\w+)\s*(\[[^\]]*\]\s*)*$", m.strip()).group(1)
                   for m in body.split(";") if m.strip()]
            for name, body in re.findall(r"typedef struct (korvel_\w+) \{([^}]*)\}", text)}


def test_every_struct_of_the_header_with_every_member():
    assert {st.__name__: [f for f, _ in st._fields_] for st in _structs.STRUCTS} == header_structs()


def test_every_struct_has_the_c_layout(tmp_path):
    cc = shutil.which("cc") or shutil.which("gcc") or shutil.which("clang")
    if cc is None:
        pytest.skip("no C compiler to ask for the C layout")
    lines = ['#include <stddef.h>', '#include <stdio.h>', '#include "korvel.h"', "int main(void) {"]
    for st in _structs.STRUCTS:
        name = st.__name__
        lines.append(f'printf("{name} %zu\\n", sizeof({name}));')
        for field, _ in st._fields_:
            lines.append(f'printf("{name}.{field} %zu\\n", offsetof({name}, {field}));')
    lines += ["return 0;", "}"]
    src = tmp_path / "layout.c"
    src.write_text("\n".join(lines))
    exe = tmp_path / "layout"
    subprocess.run([cc, "-I", os.path.join(ROOT, "include"), "-o", str(exe), str(src)], check=True)
    c = dict(line.split() for line in subprocess.run([str(exe)], check=True, capture_output=True,
                                                      text=True).stdout.splitlines())
    py = {}
    for st in _structs.STRUCTS:
        py[st.__name__] = str(ctypes.sizeof(st))
        for field, _ in st._fields_:
            py[f"{st.__name__}.{field}"] = str(getattr(st, field).offset)
    assert py == c


# ---- the rules, written out ------------------------------------------------

def mod10(digits):
    total, w = 0, 2
    for ch in reversed(digits):
        p = int(ch) * w
        total += p // 10 + p % 10
        w = 3 - w
    return str((10 - total % 10) % 10)


def mod11_sum(digits):
    total, w = 0, 2
    for ch in reversed(digits):
        total += int(ch) * w
        w = 2 if w == 9 else w + 1
    return total


def general_digit(body43):
    d = 11 - mod11_sum(body43) % 11
    return "1" if d in (0, 10, 11) else str(d)


def factor(due):
    n = (due - datetime.date(1997, 10, 7)).days
    return n if n <= 9999 else (n - 10000) % 9000 + 1000


def tax_digits(body, top):
    for _ in range(2):
        total, w = 0, 2
        for ch in reversed(body):
            total += (ord(ch) - 48) * w
            w = 2 if w == top else w + 1
        body += "0" if total % 11 < 2 else str(11 - total % 11)
    return body[-2:]


def crc16(data: bytes) -> str:
    c = 0xFFFF
    for b in data:
        c ^= b << 8
        for _ in range(8):
            c = ((c << 1) ^ 0x1021) & 0xFFFF if c & 0x8000 else (c << 1) & 0xFFFF
    return f"{c:04X}"


# ---- collection slips --------------------------------------------------------

COLLECTION = [
    # bank, currency, due date as given, as read, amount as given, as read, free field
    ("001", "9", "31/12/2007", "2007-12-31", "1.00", "1.00", "0500940144816060680935031"),
    ("237", "9", "2026-03-15", "2026-03-15", "150,00", "150.00", "1234567890123456789012345"),
    ("341", "9", "22/02/2025", "2025-02-22", "99999999.99", "99999999.99", "0000000000000000000000000"),
    ("104", "9", None, "", None, "", "9876543210987654321098765"),
]


@pytest.mark.parametrize("bank,cur,due,due_iso,amount,amount_read,free", COLLECTION)
def test_a_built_slip_reads_back_the_same_in_each_of_its_forms(bank, cur, due, due_iso, amount,
                                                              amount_read, free):
    s = slip.build(bank, cur, due, amount, free)
    assert (s.kind, s.valid, s.problems) == (SlipKind.COLLECTION, True, ())
    # the barcode by the rule: bank, currency, general digit, factor, amount, free field
    f = "0000" if due is None else f"{factor(datetime.date.fromisoformat(due_iso)):04d}"
    cents = 0 if amount is None else round(float(amount.replace(",", ".")) * 100)
    body = bank + cur + f + f"{cents:010d}" + free
    assert s.barcode == body[:4] + general_digit(body) + body[4:]
    fields = [bank + cur + free[:5], free[5:15], free[15:25]]
    assert s.typed_line == "".join(x + mod10(x) for x in fields) + s.barcode[4] + s.barcode[5:19]
    assert s.font_text == korvel32.I2OF5(s.barcode, "44")
    ref = due_iso or "2026-01-01"
    for text in (s.typed_line, s.barcode, s.printed_line):
        r = slip.read(text, ref)
        assert (r.bank, r.currency, r.due_date, r.amount, r.free_field, r.factor) == \
               (bank, cur, due_iso, amount_read, free, f)
        assert (r.barcode, r.typed_line, r.printed_line) == (s.barcode, s.typed_line, s.printed_line)
        assert r.font_text == "" and r.valid


def test_each_wrong_check_digit_is_named_with_the_digit_it_should_have():
    good = slip.build("237", "9", "15/03/2026", "150.00", "1234567890123456789012345").typed_line
    for at, name in ((9, "the first field's"), (20, "the second field's"),
                     (31, "the third field's"), (32, "the general")):
        wrong = str((int(good[at]) + 3) % 10)
        line = good[:at] + wrong + good[at + 1:]
        problem = f"{name} check digit is {wrong}, it should be {good[at]}"
        with pytest.raises(slip.SlipError) as e:
            slip.read(line, "2026-01-01")
        assert isinstance(e.value, korvel32.RefusedError)
        assert (e.value.status, e.value.function) == (3, "korvel_slip_read")
        assert e.value.reason == "korvel_slip_read: " + problem + "; " + e.value.slip.mend
        assert e.value.problems == (problem,)
        # a check digit mistyped: changing it back is a mend, and most often the one
        assert e.value.slip.candidate_count >= 1
        assert e.value.slip.due_date == "2026-03-15"  # what could be read is kept
        plain = slip.read(line, "2026-01-01", check=False)
        assert (plain.valid, plain.problems, plain.amount) == (False, (problem,), "150.00")


def test_parts_that_build_no_slip_and_dates_that_are_none():
    with pytest.raises(slip.SlipError) as e:
        slip.build("01", "9", "02/07/2000", None, "123")
    assert e.value.slip is None
    assert "the due date 02/07/2000 has no factor" in e.value.reason
    assert "free field must be 25 digits" in e.value.reason
    with pytest.raises(korvel32.OutOfBoundsError, match='"31/02/2026" is not a date'):
        slip.read("0019050095", "31/02/2026", check=False)
    with pytest.raises(TypeError):
        slip.read(12345)
    with pytest.raises(ValueError, match="NUL"):
        slip.read("0019\0")


def test_a_typo_is_one_problem_and_its_mends():
    good = "00190.50095 40144.816069 06809.350314 3 37370000000100"
    # digit 11 typed 8: one mend; digit 12 typed 1: three, listed; two typos: none
    one = slip.read("00190.50095 80144.816069 06809.350314 3 37370000000100", "2007-11-15", check=False)
    assert one.problems == ("the second field's check digit is 9, it should be 5, and the general "
                            "check digit fails with it (it is 3, it should be 5)",)
    assert (one.candidate_count, one.suggestion, one.candidates) == (1, good, ())
    assert one.mend == f"did you mean {good}? digit 11 was typed 8"
    two = slip.read("00190.50095 41144.816069 06809.350314 3 37370000000100", "2007-11-15", check=False)
    assert (two.candidate_count, two.suggestion) == (3, "")
    assert two.candidates == (good, "00190.50095 41144.816869 06809.350314 3 37370000000100",
                              "00190.50095 41144.816059 06809.350314 3 37370000000100")
    none = slip.read("00190.50095 41144.816069 16809.350314 3 37370000000100", "2007-11-15", check=False)
    assert (none.candidate_count, none.suggestion, none.candidates) == (0, "", ())
    assert none.mend.startswith("no change of one digit")
    assert slip.read(good, "2007-11-15").mend == ""


def test_what_cannot_be_a_slip_is_refused():
    with pytest.raises(slip.SlipError, match="the bank code \"841\" begins with 8"):
        slip.build("841", "9", None, None, "1234567890123456789012345")
    for segment in ("0", "8"):
        with pytest.raises(slip.SlipError, match="the segment must be one of the published 1 to 7 and 9"):
            slip.build_utility(segment, "6", "1.00", "0123", "1234567890123456789012345")


# ---- slips from a bank's account data ------------------------------------------

BANK_SLIPS = [  # each our-number digit's mapping: P for Bradesco, X for the 4-digit agreement
    ("237", dict(agency="1", wallet="19", our_number="00000000001", account="1"),
     "standard", "19/00000000001-P"),
    ("001", dict(agreement="1234", sequence="2", agency="1", account="1", wallet="18"),
     "agreement4", "12340000002-X"),
    ("104", dict(beneficiary="1", kind="1", issuer="4", our_number="000000000000019"),
     "sigcb", "14000000000000019-7"),
]


@pytest.mark.parametrize("bank,inputs,layout,our_number", BANK_SLIPS)
def test_a_bank_slip_from_account_data_reads_back_into_the_same_inputs(bank, inputs, layout,
                                                                     our_number):
    s = slip.build_for_bank(bank, due="15/08/2025", amount="1234.56", **inputs)
    assert (s.valid, s.bank, s.due_date, s.amount) == (True, bank, "2025-08-15", "1234.56")
    assert (s.layout, s.our_number) == (layout, our_number)
    assert s.barcode == slip.build(bank, "9", "15/08/2025", "1234.56", s.free_field).barcode
    r = slip.read_for_bank(s.printed_line, "01/08/2025", layout=layout)
    assert isinstance(r, slip.BankSlip) and r.valid
    assert (r.layout, r.our_number, r.beneficiary) == (layout, our_number, s.beneficiary)
    assert r.bank_fields == s.bank_fields
    assert layout in r.layouts


def test_itau_by_its_inputs_with_every_field_named():
    s = slip.build_for_bank("341", wallet="109", agency="0057", account="12345",
                            our_number="12345678", due="15/08/2025", amount="1234.56")
    assert s.free_field == "1091234567800057123457000"
    assert (s.layout, s.layouts, s.our_number, s.beneficiary) == \
        ("standard", ("standard",), "109/12345678-0", "0057/12345-7")
    assert s.bank_fields == {"wallet": "109", "our_number": "12345678", "agency": "0057",
                             "account": "12345", "account_dac": "7"}
    assert slip.build_for_bank("341", wallet="109", agency="0057", account="12345",
                               our_number="12345678", currency=None, layout="standard") \
        .factor == "0000"  # None is not given: no due date


@pytest.mark.parametrize("inputs,named", [
    (dict(wallet="109", agency="0057", account="123456789", our_number="1"), "an account of at most 5"),
    (dict(wallet="109", agency="0057", account="12345"), "our_number"),
    (dict(wallet="109", agency="0057", account="12345", our_number="1", color="red"),
     "takes no color"),
    (dict(wallet="109", agency="0057", account="12345", our_number="1", layout="nope"), "nope"),
])
def test_bank_inputs_that_build_no_slip_are_refused_by_name(inputs, named):
    with pytest.raises(slip.SlipError) as e:
        slip.build_for_bank("341", **inputs)
    assert e.value.function == "korvel_bank_slip_build" and e.value.slip is None
    assert named in e.value.reason


def test_bank_inputs_of_the_wrong_type():
    with pytest.raises(TypeError, match="our_number must be a str"):
        slip.build_for_bank("341", wallet="109", agency="0057", account="12345", our_number=1)
    with pytest.raises(TypeError):
        slip.read_for_bank("3419", layout=3)


def test_a_wrong_our_number_digit_is_named_on_reading_back():
    # the slip's own check digits hold; only the bank's digit inside the free field is wrong
    line = slip.build("341", "9", "15/08/2025", "1234.56", "1091234567830057123457000").printed_line
    with pytest.raises(slip.SlipError) as e:
        slip.read_for_bank(line, "01/08/2025")
    assert e.value.function == "korvel_bank_slip_read"
    assert "the our-number's digit is 3, it should be 0" in e.value.reason
    assert e.value.slip.bank_fields["our_number"] == "12345678"  # what was read is kept
    plain = slip.read_for_bank(line, "01/08/2025", check=False)
    assert (plain.valid, plain.layout) == (False, "standard")
    assert plain.problems == ("the our-number's digit is 3, it should be 0",)
    with pytest.raises(korvel32.OutOfBoundsError):
        slip.read_for_bank(line, "31/02/2026", check=False)


# ---- utility slips -----------------------------------------------------------

def test_the_published_utility_slip_built_and_each_blocks_digit_wrong():
    printed = "83620000000-5 66780048100-0 18097565731-3 00158963608-1"
    u = slip.build_utility("3", "6", "66.78", "0048", "1001809756573100158963608")
    assert (u.kind, u.printed_line, u.amount, u.segment, u.company) == \
           (SlipKind.UTILITY, printed, "66.78", "3", "0048")
    assert slip.read(printed) == slip.read(u.barcode)
    line = u.typed_line
    for b, ordinal in enumerate(("first", "second", "third", "fourth")):
        at = 12 * b + 11
        assert line[at] == mod10(line[12 * b:at])  # value kind 6: modulus 10
        wrong = str((int(line[at]) + 1) % 10)
        r = slip.read(line[:at] + wrong + line[at + 1:], check=False)
        assert r.problems == (f"the {ordinal} block's check digit is {wrong}, it should be {line[at]}",)


# ---- CPF and CNPJ ------------------------------------------------------------

@pytest.mark.parametrize("module,text,number,formatted", [
    (cpf, "529.982.247-25", "52998224725", "529.982.247-25"),
    (cpf, " 52998224725 ", "52998224725", "529.982.247-25"),
    (cnpj, "11.222.333/0001-81", "11222333000181", "11.222.333/0001-81"),
    (cnpj, "12.ABC.345/01DE-35", "12ABC34501DE35", "12.ABC.345/01DE-35"),
    (cnpj, "12abc34501de35", "12ABC34501DE35", "12.ABC.345/01DE-35"),
])
def test_valid_numbers(module, text, number, formatted):
    t = module.check(text)
    assert (t.valid, t.number, t.formatted, t.check_digits) == (True, number, formatted, number[-2:])
    assert module.format(text) == formatted
    assert module.complete(number[:-2]) == t


@pytest.mark.parametrize("module,text,reason", [
    (cpf, "529.982.247-26", "korvel_cpf_check: the CPF's second check digit is 6, it should be 5"),
    (cpf, "529.982.247-52", "korvel_cpf_check: the CPF's check digits are 52, they should be 25"),
    (cpf, "111.111.111-11", "korvel_cpf_check: a CPF of 1 repeated is never issued"),
    (cpf, "529.982.24A-25", "korvel_cpf_check: the CPF holds 'A' at position 11, not a digit"),
    (cnpj, "12.ABC.345/01DE-36", "korvel_cnpj_check: the CNPJ's second check digit is 6, it should be 5"),
    (cnpj, "12.ABC.345/01DE-3A", "korvel_cnpj_check: the CNPJ's check digits must be digits, the second is 'A'"),
    (cnpj, "", "korvel_cnpj_check: the CNPJ has 0 characters, it should have 14"),
])
def test_invalid_numbers_raise_with_the_reason_unless_asked_plainly(module, text, reason):
    with pytest.raises(korvel32.TaxIdError) as e:
        module.check(text)
    assert e.value.reason == reason and e.value.function == reason.split(":")[0]
    assert module.check(text, check=False).valid is False
    with pytest.raises(korvel32.TaxIdError):
        module.format(text)  # an invalid number is never printed as one


def test_check_digits_by_the_rule_over_letters_and_digits():
    rnd = random.Random(7)
    chars = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for _ in range(200):
        body = "".join(rnd.choice(chars) for _ in range(12))
        assert cnpj.complete(body).number == body + tax_digits(body, 9)
        digits = "".join(rnd.choice("0123456789") for _ in range(9))
        if len(set(digits)) > 1:
            assert cpf.complete(digits).check_digits == tax_digits(digits, 11)
    with pytest.raises(korvel32.TaxIdError, match="should have 9 without its check digits"):
        cpf.complete("1114447773")


# ---- PIX ---------------------------------------------------------------------

EXAMPLE = ("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
           "52040000530398654071234.565802BR5913Fulano de Tal6008BRASILIA62070503***63046EE5")


def tlv(tag, value):
    return f"{tag}{len(value):02d}{value}"  # in characters: a payload is UTF-8


def test_the_example_payload_byte_for_byte_and_read_back():
    built = pix.build("123e4567-e12b-12d1-a456-426655440000", name="Fulano de Tal",
                      city="BRASILIA", amount="1234.56")
    assert built == EXAMPLE
    p = pix.read(EXAMPLE)
    assert p == pix.Pix(valid=True, once=False, dynamic=False, key_kind=KeyKind.RANDOM,
                        key="123e4567-e12b-12d1-a456-426655440000", url="", description="",
                        amount="1234.56", name="Fulano de Tal", city="BRASILIA", txid="***",
                        crc="6EE5", crc_computed="6EE5", problems=())


def test_a_received_payload_in_utf8_with_its_templates():
    body = ("000201" + tlv("26", tlv("00", "br.gov.bcb.pix") + tlv("01", "52998224725"))
            + "520400005303986" "5802BR" + tlv("59", "Fulano de Tal") + tlv("60", "BRASÍLIA")
            + "62070503***" + tlv("64", tlv("00", "PT") + tlv("01", "João")) + "6304")
    p = pix.read(body + crc16(body.encode()))
    assert (p.city, p.extra_fields) == ("BRASÍLIA", (("64.00", "PT"), ("64.01", "João")))


def test_a_number_without_its_check_digits_is_not_valid():
    with pytest.raises(korvel32.TaxIdError, match="no check digits: the complete number is 941.194.711-52"):
        cpf.check("941194711")
    assert cpf.complete("941194711").formatted == "941.194.711-52"


def test_payloads_by_the_layout_and_their_check_code():
    cases = [
        # key, url, fields, once, the key as written, its kind
        ("529.982.247-25", None, dict(name="José", city="Recife", txid="A1"), False, "52998224725", KeyKind.CPF),
        ("+5561912345678", None, dict(name="N" * 25, city="C" * 15, amount="0.01"), True, "+5561912345678", KeyKind.PHONE),
        ("fulano@example.com", None, dict(name="Ana", city="Rio", description="Pedido 42"), False, "fulano@example.com", KeyKind.EMAIL),
        (None, "pix.example.com/qr/v2/cobv/9d36b84f", dict(name="Loja", city="Natal"), False, "", KeyKind.NONE),
    ]
    for key, url, fields, once, written, kind in cases:
        payload = pix.build(key, url=url, once=once, **fields)
        account = tlv("00", "br.gov.bcb.pix") + (tlv("01", written) if key else tlv("25", url))
        if fields.get("description"):
            account += tlv("02", fields["description"])
        name = fields["name"].replace("é", "e")
        body = (tlv("00", "01") + (tlv("01", "12") if once else "") + tlv("26", account)
                + tlv("52", "0000") + tlv("53", "986")
                + (tlv("54", fields["amount"]) if "amount" in fields else "")
                + tlv("58", "BR") + tlv("59", name) + tlv("60", fields["city"])
                + tlv("62", tlv("05", fields.get("txid", "***"))) + "6304")
        assert payload == body + crc16(body.encode())
        p = pix.read(payload)
        assert (p.key_kind, p.key, p.url, p.once, p.dynamic, p.name) == \
               (kind, written, url or "", once, url is not None, name)
        # every single changed character is caught
        at = len(payload) // 2
        changed = payload[:at] + ("X" if payload[at] != "X" else "Y") + payload[at + 1:]
        assert pix.read(changed, check=False).valid is False


@pytest.mark.parametrize("fields,part", [
    (dict(key="52998224726", name="A", city="B"), 'the CPF key "52998224726" fails'),
    (dict(key="hello", name="A", city="B"), "is of no known kind"),
    (dict(key="fulano@example.com", name="N" * 26, city="B"), "25"),
    (dict(key="fulano@example.com", name="A", city="B", amount="1.234"), "1.234"),
    (dict(key="fulano@example.com", url="x.example.com/1", name="A", city="B"), ""),
])
def test_fields_that_cannot_go_into_a_payload(fields, part):
    with pytest.raises(korvel32.PixError) as e:
        pix.build(**fields)
    assert e.value.reason.startswith("korvel_pix_build: ") and part in e.value.reason
    assert e.value.pix is None


def test_a_pasted_payload_with_problems():
    wrong = EXAMPLE[:-1] + "4"
    with pytest.raises(korvel32.PixError) as e:
        pix.read(wrong)
    assert e.value.problems == ("the check code is 6EE5, the payload's is 6EE4",)
    assert (e.value.pix.crc, e.value.pix.crc_computed, e.value.pix.name) == ("6EE4", "6EE5", "Fulano de Tal")
    lower = EXAMPLE.replace("br.gov.bcb.pix", "BR.GOV.BCB.PIX")
    lower = lower[:-4] + crc16(lower[:-4].encode())
    assert pix.read(lower).key == pix.read(EXAMPLE).key


# ---- errors, sessions, threads ----------------------------------------------

def test_errors_carry_what_was_read_across_processes():
    for call in (lambda: slip.read("0019050095", "2026-01-01"), lambda: cpf.check("111.111.111-11"),
                 lambda: pix.read(EXAMPLE[:-1] + "4")):
        with pytest.raises(korvel32.RefusedError) as e:
            call()
        back = pickle.loads(pickle.dumps(e.value))
        assert type(back) is type(e.value)
        assert (back.reason, back.answer) == (e.value.reason, e.value.answer)


def test_a_session_of_ones_own_and_a_closed_one():
    with korvel32.Session() as s:
        assert cpf.check("52998224725", session=s).valid
        with pytest.raises(korvel32.TaxIdError):
            cpf.check("52998224726", session=s)
    with pytest.raises(ValueError, match="closed"):
        slip.read("0019050095", session=s)


def test_threads_each_get_their_own_answers_and_reasons():
    lines = [slip.build("001", "9", None, f"{k}.00", f"{k:025d}").typed_line for k in range(1, 9)]
    bad = [f"529.982.247-{k}5" for k in range(3, 9)] + ["111.111.111-11", "0"]
    expected = [(slip.read(l, "2026-01-01"), str(cpf_error(b))) for l, b in zip(lines, bad)]
    failures = []
    barrier = threading.Barrier(8)

    def work(i):
        barrier.wait()
        for _ in range(300):
            got = (slip.read(lines[i], "2026-01-01"), str(cpf_error(bad[i])))
            if got != expected[i]:
                failures.append((i, got))
                return

    threads = [threading.Thread(target=work, args=(i,)) for i in range(8)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failures == []


def cpf_error(text):
    try:
        cpf.check(text)
    except korvel32.TaxIdError as e:
        return e.reason
    return None
