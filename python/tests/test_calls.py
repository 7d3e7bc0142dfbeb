"""Calls, texts and errors."""

import ctypes.util
import os
import pickle
import subprocess
import sys
import weakref

import pytest

import korvel32
from conftest import ROOT
from korvel32 import _native, slip


@pytest.mark.parametrize("fn, args, answer", [
    ("WMOD10", ("123456789",), "7"),
    ("MINMAI", ("açúcar",), "AÇÚCAR"),            # code page 1252 both ways
    ("LOWER", ("ÁLVARO",), "álvaro"),
    ("ASC", ("€",), "128"),                        # 0x80 in code page 1252
    ("CHR", ("129",), "\x81"),                     # a byte code page 1252 leaves undefined
    ("ASC", ("\x9d",), "157"),
    ("MOISLONG", ("8",), "août"),                  # answered in code page 850
    ("MOISLONG", ("12",), "décembre"),
    ("EXTENSOMOEDA", ("12345", "real", "reais", "centavo", "centavos"),
     "cento e vinte e três reais e quarenta e cinco centavos"),
])
def test_answers_as_str(fn, args, answer):
    assert getattr(korvel32, fn)(*args) == answer


def test_every_byte_goes_through_and_back():
    for b in range(1, 256):
        ch = _native.decode(bytes([b]))
        assert korvel32.ASC(ch) == str(b)
        assert korvel32.CHR(str(b)) == ch


def test_what_is_given_is_never_written():
    # The library upper-cases NUMPARAM's and MINMAI's argument in place;
    # Python shares one object for equal short texts and bytes.
    name = "wmod10"
    assert korvel32.NUMPARAM(name) == "1"
    assert korvel32.MINMAI("a") == "A"
    assert name == "wmod10" and "wmod10".upper() == "WMOD10"
    assert b"a" == bytes([97]) and "a".encode("cp1252") == bytes([97])
    assert _native.encode("wmod10") == b"wmod10"


def test_a_failed_check_raises_with_the_answer_kept():
    with pytest.raises(korvel32.RefusedError) as e:
        korvel32.WMOD97("12345")
    err = e.value
    assert isinstance(err, korvel32.KorvelError)
    assert (err.function, err.status, err.status_name, err.answer) == ("WMOD97", 3, "refused", "??")
    assert err.reason.startswith("WMOD97: ") and str(err) == err.reason
    assert korvel32.WMOD97("12345", check=False) == "??"


def test_a_null_answer():
    with pytest.raises(korvel32.NullAnswerError) as e:
        korvel32.DAYWEEK("9")
    assert e.value.answer is None and e.value.function == "DAYWEEK"
    assert korvel32.DAYWEEK("9", check=False) is None
    assert korvel32.DAYWEEK("0") == "Sunday"


def test_outside_the_bounds_keeps_the_exports_answer():
    with pytest.raises(korvel32.OutOfBoundsError) as e:
        korvel32.MASCARA("12345678", "ZZ.ZZ9,99")
    assert e.value.answer == korvel32.MASCARA("12345678", "ZZ.ZZ9,99", check=False)
    assert "MASCARA" in e.value.reason


def test_every_status_has_the_librarys_name_and_an_error():
    lib = _native.library()
    for status in range(9):
        assert _native._STATUS_NAMES[status] == lib.korvel_status_name(status).decode()
        if status:
            assert _native._ERRORS[status].status_code == status
    assert lib.korvel_status_name(9) == b"unknown status"
    assert korvel32.SessionBusyError("WMOD10", 8, "").status_name == "session busy"


def test_errors_cross_processes():
    import pickle
    err = korvel32.RefusedError("WMOD97", 3, "WMOD97: why", "??")
    back = pickle.loads(pickle.dumps(err))
    assert type(back) is korvel32.RefusedError
    assert (back.function, back.status, back.reason, back.answer) == ("WMOD97", 3, "WMOD97: why", "??")


@pytest.mark.parametrize("args, error", [
    ((123,), TypeError),
    ((b"123",), TypeError),
    (("12\x003",), ValueError),                  # would end the text at the NUL
    (("✓",), UnicodeEncodeError),               # no byte of code page 1252
])
def test_arguments_that_are_not_a_library_text(args, error):
    with pytest.raises(error):
        korvel32.WMOD10(*args)


@pytest.mark.parametrize("call, function, argument, character, index", [
    (lambda: korvel32.MINMAI("日本"), "MINMAI", 1, "日", 0),
    (lambda: korvel32.GETSTR("AB", "1", "x✓"), "GETSTR", 3, "✓", 1),
    (lambda: korvel32.WMOD10("12\x003"), "WMOD10", 1, "\0", 2),
    (lambda: slip.read("0019\x00"), "korvel_slip_read", "text", "\0", 4),
])
def test_a_text_the_code_page_cannot_carry_names_its_cause(call, function, argument, character, index):
    with pytest.raises(korvel32.CodePageError) as e:
        call()
    err = e.value
    # A KorvelError, and still what callers caught before.
    assert isinstance(err, korvel32.KorvelError) and isinstance(err, UnicodeEncodeError)
    assert (err.function, err.argument, err.character, err.index) == (function, argument, character, index)
    assert str(err).startswith(f"{function}: {argument if isinstance(argument, str) else f'argument {argument}'}: ")
    assert err.__context__ is None and err.__cause__ is None
    back = pickle.loads(pickle.dumps(err))
    assert (type(back), str(back)) == (korvel32.CodePageError, str(err))


def _load_error(env):
    """What importing the package from the source tree and calling it says
    in a fresh interpreter: (exception type, message, whether it is chained)."""
    code = ("import korvel32\n"
            "try:\n    korvel32.WMOD10('1')\n"
            "except Exception as e:\n"
            "    print(type(e).__name__); print(e.__context__ is not None or e.__cause__ is not None); print(e)\n")
    out = subprocess.run([sys.executable, "-c", code], env=env, capture_output=True, text=True,
                         cwd=os.path.join(ROOT, "python"), check=True).stdout
    kind, chained, message = out.split("\n", 2)
    return kind, chained == "True", message


def test_a_library_that_is_not_there_says_where_it_looked_and_how_to_point_at_it():
    env = {k: v for k, v in os.environ.items() if k not in ("KORVEL32_LIB", "LD_LIBRARY_PATH", "PYTHONPATH")}
    missing = os.path.join(ROOT, "no-such-dir", "libkorvel32.so.1")
    kind, chained, message = _load_error({**env, "KORVEL32_LIB": missing})
    assert (kind, chained) == ("OSError", False), message
    assert f"{missing} (named by KORVEL32_LIB)" in message and "unset KORVEL32_LIB" in message
    if ctypes.util.find_library("korvel32"):
        pytest.skip("the system's loader finds a libkorvel32: nothing is missing without KORVEL32_LIB")
    kind, chained, message = _load_error(env)
    assert (kind, chained) == ("OSError", False), message
    assert "set KORVEL32_LIB to the library's file" in message
    assert os.path.join(ROOT, "python", "korvel32") + " (beside the package)" in message
    assert "through the system's loader" in message


def test_calls_by_name():
    assert korvel32.call("wmod10", "123456789") == "7"
    with pytest.raises(korvel32.NoSuchFunctionError):
        korvel32.call("NOSUCH", "1")
    with pytest.raises(korvel32.WrongArgCountError):
        korvel32.session().call("WMOD10", "1", "2")
    with pytest.raises(korvel32.NoSuchFunctionError):
        korvel32.Session().call("NOSUCH")


def test_sessions_keep_their_state_apart():
    # TESTFLD condition 1: "1" when the field's first v1 characters
    # changed since the session's last such call (never at its first)
    a, b = korvel32.Session(), korvel32.Session()
    assert a.TESTFLD("X", "1", "1", "") == "0"
    assert a.TESTFLD("Y", "1", "1", "") == "1"
    assert b.TESTFLD("Y", "1", "1", "") == "0"
    assert korvel32.TESTFLD("Z", "1", "1", "", session=b) == "1"
    b.close()
    assert b.closed
    with pytest.raises(ValueError):
        b.TESTFLD("X", "1", "", "")
    with korvel32.Session() as c:
        assert c.WMOD10("123456789") == "7"
    assert c.closed


def test_version_and_checks():
    assert korvel32.version().count(".") == 2
    assert "bounds:" in korvel32.describe_checks("MASCARA")
    with pytest.raises(korvel32.NoSuchFunctionError):
        korvel32.describe_checks("NOSUCH")


@pytest.mark.parametrize("chunk", [3, _native._CHUNK])
def test_map_answers_as_single_calls(monkeypatch, chunk):
    # Runs of items across chunk boundaries, texts of both code pages, a
    # further column and a constant.
    monkeypatch.setattr(_native, "_CHUNK", chunk)
    digits = ["123456789", "7992739871", "", "0", "12a34"] * 3
    assert korvel32.map("WMOD10", digits, check=False) == [
        korvel32.WMOD10(d, check=False) for d in digits]
    words = ["açúcar", "ÁGUA", "x" * 300, "€"] * 2
    assert korvel32.map("MINMAI", words) == [korvel32.MINMAI(w) for w in words]
    # answers that outgrow the output part of the way through a chunk
    long = ["x" * 500, "ç" * 511] * 100
    assert korvel32.map("MINMAI", long) == [korvel32.MINMAI(w) for w in long]
    assert korvel32.map("MOISLONG", ["8", "12", "1"]) == ["août", "décembre", "janvier"]
    dates = ["10/10/2010", "01/01/2000", "31/12/2024"]
    assert korvel32.map("GFATVENC2", dates, "07/10/1997", check=False) == [
        korvel32.GFATVENC2(d, "07/10/1997", check=False) for d in dates]
    assert korvel32.map("GFATVENC2", iter(dates), ["07/10/1997"] * 3, check=False) == (
        korvel32.map("GFATVENC2", dates, "07/10/1997", check=False))
    # A function that keeps state sees its items in order.
    s = korvel32.Session()
    assert korvel32.map("TESTFLD", ["ONE", "TWO", "TWO", "SIX"], "1", "3", "", session=s) == [
        "0", "1", "0", "1"]
    assert korvel32.map("WMOD10", []) == []


def test_map_refusals():
    with pytest.raises(korvel32.OutOfBoundsError) as e:
        korvel32.map("WMOD10", ["1", "2", "12a34", "3"])
    assert e.value.answer == "9" and e.value.reason.startswith("item 2: WMOD10: ")
    with pytest.raises(korvel32.CodePageError):
        korvel32.map("WMOD10", ["1", "a\0b"])
    with pytest.raises(korvel32.CodePageError):
        korvel32.map("WMOD10", ["1", "\u014b"])
    with pytest.raises(TypeError):
        korvel32.map("WMOD10", ["1", 2])
    with pytest.raises(korvel32.NoSuchFunctionError):
        korvel32.map("NOSUCH", ["1"])
    with pytest.raises(korvel32.WrongArgCountError):
        korvel32.map("WMOD10", ["1"], ["2"])
    with pytest.raises(ValueError):
        korvel32.map("GFATVENC2", ["1", "2"], ["3"])


def test_map_series():
    pd = pytest.importorskip("pandas")
    got = korvel32.map("WMOD10", pd.Series(["123456789", "7992739871"], index=[5, 9], name="d"))
    assert isinstance(got, pd.Series) and list(got.index) == [5, 9] and got.name == "d"
    assert got.tolist() == ["7", "3"]


def _library_text(field):
    """A quoted text of the examples' table as the package's str."""
    body, data, i = field[1:-1], bytearray(), 0
    while i < len(body):
        if body[i] == "\\" and body[i + 1] == "x":
            data.append(int(body[i + 2:i + 4], 16))
            i += 4
        elif body[i] == "\\":
            data.append(ord(body[i + 1]))
            i += 2
        else:
            data.append(ord(body[i]))
            i += 1
    return _native.decode(bytes(data))


def _examples():
    """Each function's worked examples' arguments, in order; not those of
    the functions that read the clock, whose answers move on."""
    from test_threads import CLOCK
    calls = {}
    with open(os.path.join(ROOT, "src", "frame", "examples.tsv"), encoding="ascii") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, _answer, *args = line.rstrip("\n").split("\t")
                if name not in CLOCK:
                    calls.setdefault(name, []).append(tuple(_library_text(a) for a in args))
    return calls


def _outcome(call):
    try:
        return call()
    except korvel32.KorvelError as e:
        return type(e), e.reason, e.answer


@pytest.mark.parametrize("check, chunk", [(False, _native._CHUNK), (True, _native._CHUNK),
                                          (True, 1)])  # an item a bulk call: places told
def test_the_functions_and_map_answer_as_the_whole_way_on_every_example(tmp_path, monkeypatch,
                                                                         check, chunk):
    from test_threads import fixtures
    monkeypatch.setattr(_native, "_CHUNK", chunk)
    examples = _examples()
    assert len(examples) > 120

    def run(way):
        # each way in a directory of its own: the services write files
        d = tmp_path / way
        d.mkdir()
        fixtures(str(d))
        monkeypatch.chdir(d)
        got = {}
        for name, calls in examples.items():
            s = korvel32.Session()
            if way == "whole":
                row = korvel32._ROWS[name]
                got[name] = [_outcome(lambda: s.call(name, *a, check=check, cp850=row["cp850"],
                                                     stateless=not row["state"]))
                             for a in calls]
            elif way == "fast":
                fn = getattr(korvel32, name)
                got[name] = [_outcome(lambda: fn(*a, check=check, session=s)) for a in calls]
            elif calls[0]:
                got[name] = _outcome(lambda: korvel32.map(name, *zip(*calls), check=check,
                                                          session=s))
        return got

    whole, fast, many = run("whole"), run("fast"), run("map")
    assert fast == whole
    for name, answers in many.items():
        # map raises for the first item that is not clean, its place told
        first = next(((i, o) for i, o in enumerate(whole[name]) if isinstance(o, tuple)), None)
        if first is None:
            assert answers == whole[name], name
        else:
            i, (kind, reason, answer) = first
            assert answers == (kind, f"item {i}: {reason}", answer), name


def test_a_session_no_longer_referred_to_is_freed_at_once():
    # its files are closed when the last reference goes, not at a later
    # garbage collection
    s = korvel32.Session()
    assert s.WMOD10("123456789") == "7" and s.MINMAI("a") == "A"
    gone = weakref.ref(s)
    del s
    assert gone() is None


@pytest.mark.parametrize("length", [4095, 4096, 4097, 6000])
def test_long_arguments_answer_as_the_whole_way(length):
    # around the room the functions copy an argument into
    text, fast, whole = "7" * length + "1", korvel32.Session(), korvel32.Session()
    assert korvel32.WMOD10(text, check=False, session=fast) == whole.call("WMOD10", text,
                                                                           check=False)
    assert korvel32.GETSTR(text, "2", "500", session=fast) == whole.call("GETSTR", text, "2",
                                                                         "500")
