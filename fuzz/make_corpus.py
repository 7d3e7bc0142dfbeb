#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz target into fuzz/corpus/.

A seed is the name of a function, then its arguments, each after a NUL
byte. Every function of the table of functions gets a generic seed of
small numbers and a seed of each of its worked examples (examples.tsv);
the functions below also get seeds in their own layouts. The slip and
PIX functions of the checked interface have seeds of their own, which a
first byte from 0xE8 (no name begins so) picks.
Run it again after changing the seeds or the tables; the corpus is
committed, and `make_corpus.py --check` (a test) fails while it is stale.
"""
import binascii
import csv
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "src" / "frame" / "functions.tsv"
EXAMPLES = ROOT / "src" / "frame" / "examples.tsv"
OUT = ROOT / "fuzz" / "corpus"

SEEDS = {
    "WMOD10": [["23790504004188234700300000100105555100000012345"], ["123456789"]],
    "WMOD11": [["2379123456789012345678901234567890123456789"]],
    "WMOD97": [["1234567890123456789012345678901"]],
    "WMOD10DV1": [["16"], ["123456789"]],
    "WMOD10BNSP": [["16"]],
    "WDVM11C9": [["123456789"], ["1e60"]],
    "WDVMAIIP": [["ABCD123456"]],
    "GFATVENC": [["15/03/2026"]],
    "GFATVENC2": [["29052022", "15/03/2026"]],
    "WGERAVB": [["1.234.567,89"]],
    "WGERAVD": [["0.000.012,34"]],
    "DIGPRE": [["123", "456", "7890", "12"]],
    "DIGINT": [["001", "1234567"]],
    "MAIMIN": [["MARIA DA CONCEICAO DOS SANTOS E SILVA"]],
    "MAIMINS": [["JOSE DE ALMEIDA"]],
    "UPLOW": [["o'neil mcdonald vanderbilt-smith"]],
    "MINMAI": [["jo\xe3o da silva"]],
    "NUMPARAM": [["extensomoeda"], ["wmod10"]],
    "DAYWEEK": [["3"]],
    "DSEMANA": [["15/03/26"]],
    "DSEMANA2000": [["15/03/2026"]],
    "SOMADATA1": [["28/02/96", "30"]],
    "SOMADATA7": [["28/02/2000", "1"]],
    "JUL2NORMAL": [["2024060"]],
    "DTEXTENSO": [["15032026", "1"], ["05031999", "2"]],
    "MESEXTENSO": [["03", "1"], ["12", "2"]],
    "MOISLONG": [["03"], [" 8x"]],
    "SHIFTDT": [["12/25/24", "1", "5", "10"], ["02/28/2024", "2", "8", "-30"],
                ["March 5, 2024", "3", "6", "1"]],
    "DELTADT": [["1", "2"], ["-30", "1"]],
    "FMSDT1": [["30", "1"], ["-1", "3"]],
    "STDTM": [["1430"]],
    "SNOOZE": [["0.01"]],
    "EXTENSOMOEDA": [["12345", "real", "reais", "centavo", "centavos"],
                     ["1" * 58 + "01", "real", "reais", "centavo", "centavos"]],
    "VALOREXTENSO": [["1000001"], ["1" * 57], ["1.001.000,00"]],
    "NUM2WORD": [["1234.56"], ["77777777777.77"], ["12.-5"], ["100000"]],
    "MASCARA": [["1234567", "ZZZ.ZZ9,99"], ["12345678901", "9(3).9(3).9(3)-9(2)"],
                ["5", "$$$.$$9,99"], ["ABC123", "AAA-999^"]],
    "MASCARADIR": [["1234567", "ZZZ.ZZ9,99"], ["123456789", "Z(3)^.ZZ9"], ["5", "***.**9,99"],
                   ["12", "X(511)"]],
    "RIGHT": [["ABCDEF", "2"]],
    "RTRIMM": [["AB   "]],
    "VIRGULA": [["  1.234,56"]],
    "LEFTSTARS": [["00012,50"]],
    "LEFT0": [["   42"]],
    "COMPLABLANC": [["AB", "4"]],
    "SUR8NUM": [["-5"]],
    "ALINHA": [["AB  ", "1"]],
    "ALIGN": [[" AB ", "1"]],
    "INSBRANCO": [["ABC", "1"]],
    "CONTACAR": [["A-B-C", "-"]],
    "LOWCAD": [["AVENIDA", "1"]],
    "CHR": [["65"]],
    "TAMCPO": [["AB   "]],
    "COMPLENG": [["ABC", "3"]],
    "NOVL": [["SAO PAULO - SP"]],
    "CESPE": [["z"]],
    "TILT": [["ABC", "TNR12", "90", "2"]],
    "ISZIPCODE": [[" 12345-6789 "]],
    "ADDSTR": [["999", "1", "3"]],
    "SUBSTR": [["1000", "1", "4"]],
    "MULTSTR": [["12.5", "4"]],
    "DIVSTR": [["10", "4"]],
    "ROUND": [["2.675", "2"], ["-2.6", "0"]],
    "DIVISION": [["10", "3", "2"]],
    "CALC": [["10", "/", "3", "*", "3"], ["2", "^", "10", "", ""], ["-7", "%", "3", "^", "0"],
             ["1e30", "*", "1", "+", "1"]],
    "VALNUM": [["R$ 1.234,56"]],
    "EXTCAD": [["AB;CD;EF", ";", "2"], [";;A, B", ", ", "3"]],
    "ULTCAD": [["AB;CD;EF", ";"]],
    "LOSNOM": [["MARIA DA SILVA"], ["JOANA LUISA"]],
    "INSCAR": [["ABC   ", "*", "6"]],
    "PADLEFT": [["12", "4"]],
    "GETSTR": [["ABCDEFGH", "3", "2"]],
    "CHANGECHAR": [["A-B-C", "-", "+"]],
    "I2OF5": [["1234567890", "10"], ["00191138700001234560000002345678000001234517", "44"],
              ["123", "4"]],
    "I2OF5C": [["1234567890", "10"], ["9967", "4"]],
    "EAN13": [["789123456789"], ["5901234123450"]],
    "EAN8": [["1234567", "7"], ["96385074", "8"]],
    "CODBAR": [["1234567890", "10"], ["03600029145", "10"], ["03600029145", "11"]],
    "MODUPC": [["03600029145"]],
    "COD128A": [["ABC123", "1"], ["ABC\x01def", "7"]],
    "BAR128B": [["Hello 128", "1", "1"], ["}~", "0", "1"]],
    "BARC128TT": [["12345678", "1", "1"], ["\x01AB1234cd", "0", "0"], ["1234a", "1", "0"],
                  ["AB12345", "0", "0"]],
    "BARC128XER": [["1234567890"], ["1234567"]],
    "CODEWN": [["1234"], ["9"]],
    "DECODEWN": [["nnWWn"], ["<nWwNn>"], ["<wNnnWwwNnN>"]],
    "TESTFLD": [["ABC", "1", "3", ""], ["15", "2", "10", "20"]],
    "SCOLOGR": [["5", "2", "****12.50", "1", ""], ["9", "2", "1e300", "2", ""], ["1", "3", "2", "1", ""]],
    "ANCHTOP": [["LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF"], ],
    "LKUPTAB": [['"10","A"\n"10","B"\n"20","C"\n', "10", "2"], ['"X",""\r\nno quotes\r\n"X","Y"', "X", "2"]],
    "LKUPCOLS": [['001,ALPHA,BETA\n"002","A, B",C,D\n', "002", "2"],
                 ['  "001" ,"A",B,\r\n"002,open\r\n', "001", "3"]],
    "PESQUISA": [["AB\r\nCD\r\n", "2"], ["x" * 2100 + "\nlast", "2"], ["AB\nCD", "0"]],
    "GRAVAUDIT": [["ABCDE", "5", ""]],
    "GRAVAJRN": [["0001234567", "12", "", "4"]],
    "IMPREL": [["x" * 50, "ABC", "7", "10", "5"], ["x" * 10, "C" * 60, "10", "0", "0"]],
    "RESEARCH": [["2", "AB00000000CD00000000"]],
    "INDEX": [["ABCDEF", "CD"]],
}
# ANCHTOP takes a line number too; ANCHBOT and ANCHOR share the layout.
SEEDS["ANCHTOP"] = [["LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF", "2"]]
SEEDS["ANCHBOT"] = [["LOJA 5;RUA B 10", ";", "CENTRO;", "CIDADE;UF", "7"]]
SEEDS["ANCHOR"] = [["LOJA 5;", ";RUA B 10", "UF;", "4", "6"], ["A;B", "NOSEMI", ";C", "2", "-1"]]


# The slip functions, picked by a first byte from 0xF0: 0xF0 reads a typed
# line or barcode, 0xF1 builds from five parts, 0xF2 checks CPF and CNPJ.
SLIP_SEEDS = [
    (0xF0, ["00190.50095 40144.816069 06809.350314 3 37370000000100"]),
    (0xF0, ["00193373700000001000500940144816060680935031"]),
    (0xF0, ["83620000000-5 66780048100-0 18097565731-3 00158963608-1"]),
    (0xF1, ["001", "9", "15/03/2026", "150.00", "0000001234567890123456789"]),
    (0xF1, ["8", "6", "123.45", "0123", "1234567890123456789012345"]),
    (0xF2, ["529.982.247-25"]),
    (0xF2, ["12.ABC.345/01DE-35"]),
]

# The PIX functions, from 0xE8: an even byte reads a payload, an odd one
# builds from key, location, name, city, amount, transaction id and
# description (0xEB for a code of one payment).
EXAMPLE = ("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
           "52040000530398654071234.565802BR5913Fulano de Tal6008BRASILIA62070503***63046EE5")


def sealed(body):
    """A payload from the fields before its check code, with its code."""
    body += "6304"
    return body + "%04X" % binascii.crc_hqx(body.encode("latin-1"), 0xFFFF)


# Received forms: fields out of order, the language template (64) and a
# recurring charge's (80) before the check code, a city in UTF-8 (its
# bytes written here as the Latin-1 characters of the same values).
ACCOUNT = "26330014br.gov.bcb.pix011152998224725"
RECEIVED = [
    sealed("000201" + ACCOUNT + "520400005303986" "5802BR" "5913Fulano de Tal" "6008BRAS\xc3\x8dLIA"
           "62070503***" "64170002PT0107Jo\xc3\xa3o MG"),
    sealed("000201" "5303986" "62070503***" "5802BR" "5904Loja" "6006Recife" + ACCOUNT + "52040000"
           "80490014br.gov.bcb.pix2527pix.example.com/rec/v2/9d36"),
]
PIX_SEEDS = [
    (0xE8, [EXAMPLE]),
    (0xE8, [EXAMPLE.replace("5913Fulano de Tal", "5913Fulano de Ta")]),
    (0xE8, ["00020101021226930014br.gov.bcb.pix2571pix.example.com/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25"
            "5204000053039865802BR5904Loja6006Recife62070503***6304A1B2"]),
    (0xE8, [RECEIVED[0]]),
    (0xE8, [RECEIVED[1]]),
    (0xE9, ["123e4567-e12b-12d1-a456-426655440000", "", "Fulano de Tal", "BRASILIA", "1234.56", "", ""]),
    (0xE9, ["529.982.247-25", "", "Jos\xe9 da Concei\xe7\xe3o", "S\xe3o Paulo", "10,50", "PEDIDO42", "N\xba 42"]),
    (0xEB, ["", "pix.example.com/qr/v2/abc", "Loja", "Recife", "", "", ""]),
]

# Slips from a bank's account data, from 0xE0: a byte that picks the
# layout (its place in the banks' table), then the layout's inputs in turn.
BANK_SEEDS = [
    (0xE0, [chr(20), "109", "12345678", "0057", "12345"]),
    (0xE0, [chr(0), "1234", "567", "57", "12345", "18"]),
    (0xE0, [chr(25), "CNR", "1122334", "12345678"]),
    (0xE0, [chr(28), "1", "0165", "02", "623", "07", "2", "3"]),
    # The layout named without the word that names it (CNR's wallet).
    (0xE0, [chr(25), "", "0", "21119209"]),
]


# Bulk calls, from 0xD8: a byte that picks the function among those a bulk
# seed may call (see bulk_callable), then the items' texts back to back,
# the last one perhaps cut short.
BULK_SEEDS = [
    ("WMOD10", ["79927398713", "7992739871x", "", "0" * 47], "12"),
    ("WMOD11", ["2613432", "261343X", "12345678901234567890123456789012345678901234567"], ""),
    ("MINMAI", ["Jo\xe3o", "abc"], "de"),
    ("VALOREXTENSO", ["1234,56", "abc"], ""),
]


def bulk_callable():
    """The names a bulk seed's byte picks among, in the catalogue's (name) order."""
    fixed = {r[0] for r in rows(TABLE.parent / "arguments.tsv") if r[2] != "-"}
    return sorted(r[0] for r in rows(TABLE)
                  if r[9] == "-" and r[2] != "services" and not {"stops", "setup"} & set(r[8].split())
                  and r[0] not in fixed)


def rows(path):
    with path.open(newline="") as f:
        return [r for r in csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE)
                if r and not r[0].startswith("#")]


def functions():
    """The table's names and argument counts."""
    return [(r[0], int(r[1])) for r in rows(TABLE)]


def unquote(cell):
    """A quoted text of examples.tsv as the str of its bytes (one code point a byte)."""
    assert cell.startswith('"') and cell.endswith('"'), cell
    return re.sub(r'\\(x[0-9A-F]{2}|["\\])',
                  lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x" else m.group(1),
                  cell[1:-1])


def examples():
    """Each function's example arguments, in the table's order."""
    out = {}
    for r in rows(EXAMPLES):
        out.setdefault(r[0], []).append([unquote(c) for c in r[2:]])
    return out


def corpus():
    """Every seed file's name and bytes."""
    entries = functions()
    names = {name for name, _ in entries}
    assert all(name in names for name in SEEDS), set(SEEDS) - names
    shown = examples()
    files = {}
    for name, count in entries:
        seeds = [["12345"] * count]
        for s in shown.get(name, []) + SEEDS.get(name, []):
            assert len(s) == count, name
            if s not in seeds:
                seeds.append(s)
        for n, args in enumerate(seeds):
            files[f"{name}-{n}"] = name.encode("ascii") + b"".join(b"\0" + a.encode("latin-1") for a in args)
    for n, (first, args) in enumerate(SLIP_SEEDS):
        files[f"slip-{n}"] = bytes([first]) + b"\0".join(a.encode("latin-1") for a in args)
    for n, (first, args) in enumerate(BANK_SEEDS):
        files[f"bank-{n}"] = bytes([first]) + args[0].encode("latin-1") + b"\0".join(a.encode("latin-1") for a in args[1:])
    callable_names = bulk_callable()
    for n, (name, texts, cut) in enumerate(BULK_SEEDS):
        files[f"bulk-{n}"] = (bytes([0xD8, callable_names.index(name)]) + b"".join(t.encode("latin-1") + b"\0" for t in texts)
                              + cut.encode("latin-1"))
    for n, (first, args) in enumerate(PIX_SEEDS):
        files[f"pix-{n}"] = bytes([first]) + b"\0".join(a.encode("latin-1") for a in args)
    return files


def main():
    files = corpus()
    if sys.argv[1:] == ["--check"]:
        have = {p.name: p.read_bytes() for p in OUT.iterdir()} if OUT.is_dir() else {}
        if have != files:
            stale = sorted(set(have) ^ set(files) | {k for k in files if have.get(k, files[k]) != files[k]})
            sys.exit("fuzz/corpus is stale (" + ", ".join(stale[:8]) + (", ..." if len(stale) > 8 else "")
                     + "): run python3 fuzz/make_corpus.py and commit it")
        return
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.iterdir():
        old.unlink()
    for name, data in files.items():
        (OUT / name).write_bytes(data)


if __name__ == "__main__":
    main()
