#!/usr/bin/env python3
"""Free fields and printed our-numbers of the banks' layouts, written out
from each bank's rules on their own, without the library: the expected
values of tests/slip/bank_test.cpp come from here. Run it to print them."""


def weighted(digits, weights, from_right=True):
    ds = [int(c) for c in digits]
    if from_right:
        ds = ds[::-1]
    return sum(d * weights[i % len(weights)] for i, d in enumerate(ds))


def mod10(digits):
    s = 0
    for i, c in enumerate(reversed(digits)):
        p = int(c) * (2 if i % 2 == 0 else 1)
        s += p // 10 + p % 10
    return str((10 - s % 10) % 10)


W29 = [2, 3, 4, 5, 6, 7, 8, 9]


def mod11(digits, weights=W29, ten="0", eleven="0"):
    """11 - (weighted sum mod 11), with what 10 and 11 become."""
    v = 11 - weighted(digits, weights) % 11
    return ten if v == 10 else eleven if v == 11 else str(v)


def double_digit(digits):
    d1 = int(mod10(digits))
    while True:
        r = weighted(digits + str(d1), [2, 3, 4, 5, 6, 7]) % 11
        if r != 1:
            break
        d1 = (d1 + 1) % 10
    return str(d1) + ("0" if r == 0 else str(11 - r))


def bb(digits):  # weights 9..2 from the right, the remainder, 10 as X
    r = weighted(digits, [9, 8, 7, 6, 5, 4, 3, 2]) % 11
    return "X" if r == 10 else str(r)


def bnb(digits):
    r = weighted(digits, [2, 3, 4, 5, 6, 7, 8]) % 11
    return "0" if r <= 1 else str(11 - r)


def banestes(n8):
    d1 = mod11(n8)
    d2 = mod11(n8 + d1, [2, 3, 4, 5, 6, 7, 8, 9, 10])
    return d1 + d2


def bradesco(wallet, number):
    r = weighted(wallet + number, [2, 3, 4, 5, 6, 7]) % 11
    return "0" if r == 0 else "P" if r == 1 else str(11 - r)


def safra(n8):
    r = weighted(n8, W29) % 11
    return "1" if r == 0 else "0" if r == 1 else str(11 - r)


def hsbc_csb(n10):
    r = weighted(n10, [2, 3, 4, 5, 6, 7]) % 11
    return "0" if r <= 1 else str(11 - r)


def sicoob(coop, client, number):
    digits = coop + client.rjust(10, "0") + number
    r = weighted(digits, [3, 1, 9, 7], from_right=False) % 11
    return "0" if r <= 1 else str(11 - r)


def day_of_year(y, m, d):
    days = [31, 29 if (y % 4 == 0 and y % 100 != 0) or y % 400 == 0 else 28, 31, 30, 31, 30,
            31, 31, 30, 31, 30, 31]
    return sum(days[: m - 1]) + d


def hsbc_cnr(number13, account, y, m, d):
    d1 = mod11(number13)
    head = number13 + d1 + "4"
    total = int(head) + int(account) + int("%02d%02d%02d" % (d, m, y % 100))
    d2 = mod11(str(total))
    return head + d2, "%03d%d" % (day_of_year(y, m, d), y % 10)


def show(name, free, printed=""):
    assert len(free) == 25, (name, free, len(free))
    print("%-28s %s %s" % (name, free, printed))


if __name__ == "__main__":
    # The manuals' own examples.
    assert bb("05009401448") == "1"
    assert bnb("0000010") == "8"
    assert mod11("566612457800") == "2"
    assert double_digit("00009274") == "22"
    assert double_digit("00009194") == "38"
    assert double_digit("22832563") == "51"
    assert mod11("14000000000000019") == "7"
    assert mod11("0000299621") == "9" and mod11("0000000002") == "7"
    assert bradesco("01", "87319177389") == "3"
    assert mod10("0057" + "12345" + "110" + "12345678") == "8" and mod10("005712345") == "7"
    assert hsbc_csb("1111122222") == "5"
    assert hsbc_cnr("0000012345678", "1122334", 2000, 7, 9)[0] == "0000012345678942"
    assert hsbc_cnr("0000001476147", "4146239", 2013, 1, 30)[0] == "0000001476147541"
    assert safra("94550200") == "1" and safra("93199999") == "5" and safra("26173001") == "1"
    assert mod11("66660000003") == "7"
    assert mod11("0165" + "02" + "00623" + "07" + "2" + "00003") == "1"
    assert sicoob("0001", "19", "0000021") == "8"

    # 001, agreements of 4, 6 and 7 digits and the 17-digit free form.
    n = "1234" + "0000567"
    show("001 agreement4", n + "0057" + "00012345" + "18", n + "-" + bb(n))
    n = "123456" + "00789"
    show("001 agreement6", n + "1234" + "00054321" + "17", n + "-" + bb(n))
    show("001 free17", "123456" + "00000000000001234" + "21")
    show("001 agreement7", "000000" + "1234567" + "0000000042" + "18")
    print("001 agency/account DVs 0057, 00012345:", bb("0057"), bb("00012345"))
    # 004
    show("004", "1234" + "0012345" + "6" + "0000010" + bnb("0000010") + "21" + "000")
    # 021: the key's double digit over its first 23 digits.
    key = "12345678" + "00012345678" + "4" + "021"
    show("021", key + double_digit(key), "12345678-" + banestes("12345678"))
    # 033
    show("033", "9" + "1234567" + "566612457800" + "2" + "0" + "101")
    # 041
    key = "2" + "1" + "1102" + "9000150" + "00009194" + "40"
    show("041", key + double_digit(key), "00009194." + double_digit("00009194"))
    # 070
    key = "000" + "0403005123" + "1" + "000001" + "070"
    show("070", key + double_digit(key), key[-10:] + double_digit(key))
    # 077
    n = "0000000001"
    show("077", "0001" + "112" + "1234567" + n + mod10("0001112" + n))
    # 084, 208, 237
    show("237", "1234" + "19" + "00000000002" + "0012345" + "0", "19/00000000002-" + bradesco("19", "00000000002"))
    show("208", "0050" + "01" + "87319177389" + "0000001" + "0", "01/87319177389-" + bradesco("01", "87319177389"))
    # 085, 097
    show("085", "123456" + "00123458" + "000000001" + "01")
    show("097", "00000" + "097" + "7" + "1234" + "123456" + "000042")
    # 104 SIGCB: code DV, then the our-number's digits in their places.
    code = "123456"
    nn = "14" + "000000000000019"
    body = code + mod11(code) + nn[2:5] + nn[0] + nn[5:8] + nn[1] + nn[8:17]
    show("104 sigcb", body + mod11(body), nn + "-" + mod11(nn))
    body = "1100001" + nn[2:5] + nn[0] + nn[5:8] + nn[1] + nn[8:17]
    show("104 sigcb7", body + mod11(body))
    # 136
    show("136", "1234" + "0000123456" + "0000299621" + "9")
    # 341: the standard DAC over agency + account + wallet + number.
    dac = mod10("0057" + "12345" + "109" + "12345678")
    show("341 standard", "109" + "12345678" + dac + "0057" + "12345" + mod10("005712345") + "000",
         "109/12345678-" + dac)
    dac = mod10("126" + "12345678")
    show("341 wallet-only", "126" + "12345678" + dac + "0057" + "12345" + mod10("005712345") + "000",
         "126/12345678-" + dac)
    body = "198" + "12345678" + "1234567" + "54321"
    show("341 special", body + mod10(body) + "0")
    # 389
    show("389", "1234" + "00000123456" + "000012345" + "2")
    # 399
    n = "12345" + "67890"
    show("399 csb", n + hsbc_csb(n) + "1234" + "1234567" + "00" + "1", n + hsbc_csb(n))
    printed, due = hsbc_cnr("0000012345678", "1122334", 2000, 7, 9)
    show("399 cnr", "1122334" + "0000012345678" + due + "2", printed)
    # 422
    show("422", "7" + "12345" + "123456789" + "94550200" + safra("94550200") + "2")
    # 745
    show("745", "3" + "123" + "123456" + "78" + "9" + "66660000003" + "7")
    # 748: the our-number's DV, then the free field's over its first 24 digits.
    nn = "07" + "2" + "00003"
    body = "1" + "1" + nn + "1" + "0165" + "02" + "00623" + "1" + "0"
    show("748", body + mod11(body), "07/200003-1")
    # 756
    show("756", "1" + "0001" + "01" + "0000019" + "0000021" + sicoob("0001", "19", "0000021") + "001")

    # Each check digit's cases of 10 and 11 (remainders 1 and 0).
    def find(fn, width, want):
        for v in range(10 ** width):
            s = str(v).rjust(width, "0")
            if fn(s) == want:
                return s
    print("001 X:", find(bb, 11, "X"), "0:", find(bb, 11, "0"))
    print("237 P:", find(lambda s: bradesco("09", s), 11, "P"))
