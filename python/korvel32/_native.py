"""The library, its sessions and the checked call, through ctypes.

This module stands alone (no imports from the package), so that the
generator of the function list can load it from its file.
"""

from __future__ import annotations

import codecs
import ctypes
import ctypes.util
import os
import sys
import itertools
import threading
import time
import weakref
from typing import Optional, Sequence, Tuple

__all__ = [
    "KorvelError", "NoSuchFunctionError", "WrongArgCountError", "RefusedError",
    "OutOfBoundsError", "OutputTooSmallError", "NullAnswerError", "SystemFailureError",
    "SessionBusyError", "CodePageError", "Session", "library", "library_path", "version", "encode", "decode",
]

# ---- code pages -------------------------------------------------------

# Code page 1252 with the five bytes it leaves undefined (0x81, 0x8D,
# 0x8F, 0x90, 0x9D) read as the C1 controls of the same value, so every
# byte the library answers has a character and every such character goes
# back to its byte.
_CP1252 = "".join(
    chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252")
    for b in range(256)
)
_CP1252_ENCODE = codecs.charmap_build(_CP1252)
_CP850 = bytes(range(256)).decode("cp850")
_CP850_ENCODE = codecs.charmap_build(_CP850)


def encode(text: str, cp850: bool = False) -> bytes:
    """The library's bytes of a text (code page 1252, or 850)."""
    return codecs.charmap_encode(text, "strict", _CP850_ENCODE if cp850 else _CP1252_ENCODE)[0]


def decode(data: bytes, cp850: bool = False) -> str:
    """The text of the library's bytes (code page 1252, or 850)."""
    return codecs.charmap_decode(data, "strict", _CP850 if cp850 else _CP1252)[0]


# ---- statuses and errors ----------------------------------------------

OK = 0
NO_SUCH_FUNCTION = 1
WRONG_ARG_COUNT = 2
REFUSED = 3
OUT_OF_BOUNDS = 4
OUTPUT_TOO_SMALL = 5
NULL_ANSWER = 6
SYSTEM_FAILURE = 7
SESSION_BUSY = 8


class KorvelError(Exception):
    """A call whose answer cannot be trusted as the function's.

    ``function`` is the function's name, ``status`` the library's status
    code, ``status_name`` its name, ``reason`` the library's sentence and
    ``answer`` the answer the function gave anyway (None when it gave none).
    """

    status_code: int = -1

    def __init__(self, function: str, status: int, reason: str, answer: Optional[str] = None):
        super().__init__(reason or f"{function}: {_STATUS_NAMES.get(status, 'unknown status')}")
        self.function = function
        self.status = status
        self.reason = reason
        self.answer = answer

    @property
    def status_name(self) -> str:
        return _STATUS_NAMES.get(self.status, "unknown status")

    def __reduce__(self):  # so that errors cross process boundaries (Dask workers)
        return (type(self), (self.function, self.status, self.reason, self.answer))


class NoSuchFunctionError(KorvelError):
    """No function of that name."""
    status_code = NO_SUCH_FUNCTION


class WrongArgCountError(KorvelError):
    """Not the function's number of arguments."""
    status_code = WRONG_ARG_COUNT


class RefusedError(KorvelError):
    """The function answered its failure answer (kept in ``answer``)."""
    status_code = REFUSED


class OutOfBoundsError(KorvelError):
    """An argument is outside what the function handles whole; ``answer``
    is the one the function gave."""
    status_code = OUT_OF_BOUNDS


class OutputTooSmallError(KorvelError):
    """The answer did not fit the output (only for a function that keeps
    state, which cannot be called again to fetch it)."""
    status_code = OUTPUT_TOO_SMALL


class NullAnswerError(KorvelError):
    """The function answered no text at all (a null pointer)."""
    status_code = NULL_ANSWER


class SystemFailureError(KorvelError):
    """A file, the clock or memory failed."""
    status_code = SYSTEM_FAILURE


class SessionBusyError(KorvelError):
    """Another thread was in a call on the session; nothing was done. A
    Session's own calls take turns, so only a session shared with code
    outside the package meets it."""
    status_code = SESSION_BUSY


class CodePageError(KorvelError, UnicodeEncodeError):
    """A text argument the library's code page cannot carry, refused before
    the call: a character without a code page 1252 byte, or a NUL (the
    text would end there). ``function`` and ``argument`` (its number from
    1, or its name) tell which argument, ``character`` and ``index`` what
    and where in it. It is a UnicodeEncodeError (so a ValueError) too, as
    the codec's own error was."""

    status_code = -1

    def __init__(self, function: str, argument, text: str, index: int):
        character = text[index]
        where = f"argument {argument}" if isinstance(argument, int) else str(argument)
        if character == "\0":
            why = f"a NUL at index {index} would end the text there"
        else:
            why = f'"{character}" (U+{ord(character):04X}) at index {index} has no code page 1252 byte'
        reason = f"{function}: {where}: {why}"
        # KorvelError's __init__ would hand its message on to
        # UnicodeEncodeError's, which takes the codec's five arguments.
        UnicodeEncodeError.__init__(self, "cp1252", text, index, index + 1, why)
        self.function = function
        self.status = -1
        self.reason = reason
        self.answer = None
        self.argument = argument
        self.character = character
        self.index = index
        self.text = text

    @property
    def status_name(self) -> str:
        return "not sent"

    def __str__(self):
        return self.reason

    def __reduce__(self):
        return (type(self), (self.function, self.argument, self.text, self.index))


def encode_argument(function: str, argument, text: str, cp850: bool = False) -> bytes:
    """The library's bytes of a text argument; CodePageError for a
    character the code page lacks, or a NUL."""
    try:
        data = codecs.charmap_encode(text, "strict", _CP850_ENCODE if cp850 else _CP1252_ENCODE)[0]
    except UnicodeEncodeError as e:
        data, at = None, e.start
    if data is None:  # raised outside the handler: the codec's error says less
        raise CodePageError(function, argument, text, at)
    if b"\0" in data:
        raise CodePageError(function, argument, text, text.index("\0"))
    return data


_ERRORS = {c.status_code: c for c in (
    NoSuchFunctionError, WrongArgCountError, RefusedError, OutOfBoundsError,
    OutputTooSmallError, NullAnswerError, SystemFailureError, SessionBusyError)}
for _c in (KorvelError, CodePageError, *_ERRORS.values()):
    _c.__module__ = "korvel32"  # where callers catch them

_STATUS_NAMES = {
    OK: "ok", NO_SUCH_FUNCTION: "no such function", WRONG_ARG_COUNT: "wrong argument count",
    REFUSED: "refused", OUT_OF_BOUNDS: "outside the bounds", OUTPUT_TOO_SMALL: "output too small",
    NULL_ANSWER: "null answer", SYSTEM_FAILURE: "system failure", SESSION_BUSY: "session busy",
}

# ---- the library ------------------------------------------------------

if sys.platform == "win32":
    _NAMES = ("Korvel32.dll", "libkorvel32.dll")
elif sys.platform == "darwin":
    _NAMES = ("libkorvel32.1.dylib", "libkorvel32.dylib")
else:
    _NAMES = ("libkorvel32.so.1", "libkorvel32.so")

_lib = None
_lib_path = None
_lib_lock = threading.Lock()


def _candidates():
    """(what to load, where it is said to be, whether its failure is final)."""
    env = os.environ.get("KORVEL32_LIB")
    if env:
        # asked for by name: its failure is the answer
        yield env, f"{env} (named by KORVEL32_LIB)", True
        return
    here = os.path.dirname(os.path.abspath(__file__))
    for name in _NAMES:
        path = os.path.join(here, name)
        if os.path.exists(path):
            yield path, f"{path} (beside the package)", True
            return
    for name in _NAMES:
        yield name, f"{name} (through the system's loader)", False
    found = ctypes.util.find_library("korvel32")
    if found:
        yield found, f"{found} (found by ctypes.util.find_library)", False


def _bind(lib):
    size_t = ctypes.c_size_t
    lib.korvel_session_new.restype = ctypes.c_void_p
    lib.korvel_session_new.argtypes = []
    lib.korvel_session_free.restype = None
    lib.korvel_session_free.argtypes = [ctypes.c_void_p]
    lib.korvel_call.restype = ctypes.c_int
    lib.korvel_call.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_void_p, size_t,
                                ctypes.c_char_p, size_t, ctypes.POINTER(size_t)]
    lib.korvel_reason.restype = ctypes.c_char_p
    lib.korvel_reason.argtypes = [ctypes.c_void_p]
    lib.korvel_status_name.restype = ctypes.c_char_p
    lib.korvel_status_name.argtypes = [ctypes.c_int]
    lib.korvel_describe_checks.restype = ctypes.c_char_p
    lib.korvel_describe_checks.argtypes = [ctypes.c_char_p]
    lib.korvel_version.restype = ctypes.c_char_p
    lib.korvel_version.argtypes = []
    if not hasattr(lib, "korvel_call_packed"):
        return  # a library before the packed bulk call: map calls one item at a time
    lib.korvel_call_packed.restype = ctypes.c_int
    lib.korvel_call_packed.argtypes = [ctypes.c_void_p, ctypes.c_char_p, size_t, ctypes.c_void_p,
                                       size_t, size_t, ctypes.c_void_p, size_t, ctypes.c_void_p,
                                       ctypes.c_void_p, ctypes.c_void_p]


def library():
    """The loaded library (ctypes.CDLL), loaded on first use: the file that
    KORVEL32_LIB names, else the one beside this package, else the one the
    system's loader finds."""
    global _lib, _lib_path
    if _lib is not None:
        return _lib
    with _lib_lock:
        if _lib is not None:
            return _lib
        tried = []
        final = False
        for path, where, final in _candidates():
            try:
                lib = ctypes.CDLL(path)
            except OSError as e:
                tried.append(f"{where}: {e}")
                if final:
                    break
                continue
            _bind(lib)
            _lib_path = path
            _lib = lib
            return lib
        here = os.path.dirname(os.path.abspath(__file__))
        if final:
            how = "check the file, or unset KORVEL32_LIB to look beside the package and on the system"
        else:
            how = (f"set KORVEL32_LIB to the library's file (export KORVEL32_LIB=/path/to/{_NAMES[0]}), "
                   f"copy it into {here}, or install it where the system's loader looks")
        raise OSError("korvel32 cannot load the library " + _NAMES[0] + ": " + how + ". Tried:\n  "
                      + "\n  ".join(([] if final else [f"{here} (beside the package): no {' or '.join(_NAMES)}"])
                                     + tried))


def library_path() -> str:
    """The file (or name) the library was loaded from."""
    library()
    return _lib_path


def version() -> str:
    """The library's version, "MAJOR.MINOR.PATCH"."""
    return library().korvel_version().decode("ascii")


def describe_checks(name: str) -> str:
    """What the checked interface checks of the function, one check a line."""
    text = library().korvel_describe_checks(name.encode("ascii", "replace"))
    if text is None:
        raise NoSuchFunctionError(name, NO_SUCH_FUNCTION, f'no function is named "{name}"')
    return text.decode("ascii", "replace")


# ---- sessions ---------------------------------------------------------

_ARGV = [ctypes.c_char_p * n for n in range(6)]
_SIZES = [ctypes.c_size_t(n) for n in range(6)]
_raw = None


def _raw_korvel_call():
    """korvel_call without argument conversions: every argument is passed
    as a ctypes object of its exact C type, which saves a third of a call.
    Two of them: the first lets other threads run during the call, the
    second keeps the interpreter's lock, which costs less than handing it
    over for a call that only computes."""
    global _raw
    if _raw is None:
        lib = library()
        fn = lib["korvel_call"]  # a function object of its own, no argtypes
        fn.restype = ctypes.c_int
        held = ctypes.PyDLL(_lib_path, handle=lib._handle)["korvel_call"]
        held.restype = ctypes.c_int
        _raw = fn, held
    return _raw

class _Turn:
    """One call at a time on a session, as a lock would give, at a
    fraction of a Lock's cost to take when it is free (list.pop and
    append are each one step for the interpreter, which a Lock's acquire,
    parsing its arguments, is not). Waiting for a turn polls: the calls
    it waits for last microseconds."""

    __slots__ = ("free",)

    def __init__(self):
        self.free = [True]

    def take(self):
        free = self.free
        delay = 0.0
        while True:
            try:
                free.pop()
                return
            except IndexError:
                pass
            time.sleep(delay)
            delay = min(delay * 2 or 1e-6, 1e-4)

    def __enter__(self):
        try:
            self.free.pop()
        except IndexError:
            self.take()

    def __exit__(self, *exc):
        self.free.append(True)


_INITIAL_OUT = 4096  # above every result buffer of the library
_IN_MAX = 4096  # the longest argument a fast call copies; longer ones take the whole way


class Session:
    """A session of the library: all the state of its calls (answer
    buffers, lookup tables, journal, listing, counters).

    Each thread gets a session of its own on first use; make a Session to
    keep a set of calls apart, or to share one among threads (its calls
    take turns). Every function of the package is also a
    method of a session: ``Session().WMOD10("123456789")``.
    """

    __slots__ = ("_handle", "_handle_p", "_lock", "_out", "_out_size", "_out_size_t", "_len",
                 "_len_p", "_lib", "_raw_call", "_argvs", "_argv1", "_bulk_size", "_ins",
                 "_ins_argv", "_one", "_some", "_one_held", "_some_held", "__weakref__")

    def __init__(self):
        lib = library()
        handle = lib.korvel_session_new()
        if not handle:
            raise MemoryError("korvel_session_new: out of memory")
        self._lib = lib
        self._handle = handle
        self._handle_p = ctypes.c_void_p(handle)
        self._lock = _Turn()
        self._len = ctypes.c_size_t(0)
        self._len_p = ctypes.byref(self._len)
        self._raw_call = _raw_korvel_call()[0]
        self._argvs = [t() for t in _ARGV]
        self._argv1 = self._argvs[1]
        self._bulk_size = 1 << 16
        # The fast calls copy each argument into a buffer of its own, which
        # an argument vector made once points at: a copy costs less than
        # pointing a vector at a new bytes object. The byte after each
        # buffer stays NUL, so a text that fills its buffer still ends.
        ins, self._ins = [], []
        for _ in range(5):
            room = ctypes.create_string_buffer(_IN_MAX + 1)
            ins.append(room)
            self._ins.append((ctypes.c_char * _IN_MAX).from_buffer(room))
        self._ins_argv = (ctypes.c_void_p * 5)(*(ctypes.addressof(b) for b in ins))
        self._grow(_INITIAL_OUT)

    def _grow(self, size):
        self._out = ctypes.create_string_buffer(size)
        self._out_size = size
        self._out_size_t = ctypes.c_size_t(size)
        self._bind_fast()

    def _bind_fast(self):
        call, held = _raw_korvel_call()
        self._one, self._some = _fast_calls(self, call)
        self._one_held, self._some_held = _fast_calls(self, held)

    def close(self) -> None:
        """Frees the session and closes the files it holds open."""
        with self._lock:
            handle, self._handle = self._handle, None
            self._handle_p = ctypes.c_void_p(None)
            self._bind_fast()
            if handle:
                self._lib.korvel_session_free(handle)

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    @property
    def closed(self) -> bool:
        return not self._handle

    def call(self, name: str, *args: str, check: bool = True, cp850: bool = False,
             stateless: bool = False) -> Optional[str]:
        """Calls the function ``name`` with ``args``; the answer as a text.

        A call that is not clean raises the KorvelError of its status,
        unless ``check`` is false: then the function's answer is returned
        as it is (None for a null answer). ``cp850`` reads the answer in
        code page 850. ``stateless`` lets a too-small output be retried.
        """
        if not isinstance(name, str):
            raise TypeError(f"the function's name must be a str, not {type(name).__name__}")
        return self._call(name, name.encode("ascii", "replace"), args, check, cp850, stateless)

    def _call(self, fname, bname, args, check, cp850, stateless):
        # The usual call first: ASCII texts, answered clean. What it needs
        # is bound to the session once (the argument vectors, the buffer,
        # its size), so a call costs little beyond the library's own.
        n = len(args)
        if n == 1:
            a = args[0]
            if a.__class__ is not str or not a.isascii() or "\0" in a:
                return self._call_whole(fname, bname, args, check, cp850, stateless)
            argv = self._argv1
            argv[0] = a.encode()
        elif n <= 5:
            argv = self._argvs[n]
            for i, a in enumerate(args):
                if a.__class__ is not str or not a.isascii() or "\0" in a:
                    return self._call_whole(fname, bname, args, check, cp850, stateless)
                argv[i] = a.encode()
        else:
            return self._call_whole(fname, bname, args, check, cp850, stateless)
        with self._lock:
            # A closed session's handle is null: the library answers a
            # system failure without touching anything.
            status = self._raw_call(self._handle_p, bname, argv, _SIZES[n], self._out,
                                    self._out_size_t, self._len_p)
            if status == OK:
                raw = self._out.value
                if raw.isascii():
                    return raw.decode()
                return codecs.charmap_decode(raw, "strict", _CP850 if cp850 else _CP1252)[0]
            return self._after(fname, bname, argv, n, status, check, cp850, stateless)

    def _call_whole(self, fname, bname, args, check, cp850, stateless):
        n = len(args)
        if n > 5:
            raise WrongArgCountError(fname, WRONG_ARG_COUNT,
                                     f"{fname}: at most 5 arguments, {n} were given")
        data = []
        for a in args:
            if a.__class__ is str and a.isascii() and "\0" not in a:
                b = a.encode()  # ASCII: the same bytes in every code page
            elif isinstance(a, str):
                b = encode_argument(fname, len(data) + 1, a)
            else:
                raise TypeError(f"{fname}: argument {len(data) + 1} must be a str, "
                                f"not {type(a).__name__}")
            data.append(b)
        argv = _ARGV[n](*data)
        with self._lock:
            status = self._raw_call(self._handle_p, bname, argv, _SIZES[n], self._out,
                                    self._out_size_t, self._len_p)
            if status == OK:
                return decode(self._out.value, cp850)
            return self._after(fname, bname, argv, n, status, check, cp850, stateless)

    def _after(self, fname, bname, argv, n, status, check, cp850, stateless):
        """The answer or the error of a call that was not clean; runs
        under the session's lock."""
        if not self._handle:
            raise ValueError("the session is closed")
        if status == OUTPUT_TOO_SMALL and stateless:
            self._grow(self._len.value)
            status = self._raw_call(self._handle_p, bname, argv, _SIZES[n], self._out,
                                    self._out_size_t, self._len_p)
            if status == OK:
                return decode(self._out.value, cp850)
        reason = decode(self._lib.korvel_reason(self._handle) or b"")
        answer = None
        if status in (REFUSED, OUT_OF_BOUNDS):
            answer = decode(self._out.value, cp850)
        elif status == SYSTEM_FAILURE and self._len.value:
            # copied only when the function ran; an allocation failure
            # before it leaves the buffer as the last call left it
            answer = decode(self._out.value, cp850)
        if not check and status in (REFUSED, OUT_OF_BOUNDS, NULL_ANSWER, SYSTEM_FAILURE):
            return answer
        raise _ERRORS.get(status, KorvelError)(fname, status, reason, answer)


Session.__module__ = "korvel32"

class _ThreadLocal(threading.local):
    session = None  # until the thread's first call: read without a handler


_local = _ThreadLocal()


def session() -> Session:
    """This thread's session, made on first use."""
    s = _local.session
    if s is None:
        s = _local.session = Session()
    return s


_thread_session = session  # for the calls below, whose argument of that name hides it


# ---- the functions' own calls ------------------------------------------

# The arguments as ctypes passes them: made once, they are copied into the
# call rather than converted and allocated anew at each call.
_COUNTS = [ctypes.c_size_t.from_param(n) for n in range(6)]
_ONE = _COUNTS[1]


def _fast_calls(s, call):
    """The calls the package's functions make on session s through call:
    of one argument, and of a tuple of them. An ASCII text without NUL
    answered clean costs a copy, the library's call and the answer's
    decode, everything bound here once; anything else goes the whole way
    (Session._call). They hold the session weakly: it is freed, and its
    files closed, when the caller's last reference goes."""
    session = weakref.ref(s)
    turn = s._lock
    take, give = turn.free.pop, turn.free.append
    handle = ctypes.c_void_p.from_param(s._handle)
    argv, ins_argv = ctypes.byref(s._ins_argv), s._ins_argv
    out, out_p, len_p = s._out, ctypes.byref(s._out), s._len_p
    size = ctypes.c_size_t.from_param(s._out_size)
    ins = s._ins
    in1 = ins[0]
    charmap_decode = codecs.charmap_decode

    def one(fname, bname, a, check, cp850, stateless):
        if a.__class__ is str and a.isascii() and "\0" not in a:
            try:
                take()
            except IndexError:
                turn.take()
            try:
                try:
                    in1.value = a.encode()
                except ValueError:  # longer than its buffer
                    pass
                else:
                    status = call(handle, bname, argv, _ONE, out_p, size, len_p)
                    if status == OK:
                        raw = out.value
                        if raw.isascii():
                            return raw.decode()
                        return charmap_decode(raw, "strict", _CP850 if cp850 else _CP1252)[0]
                    return session()._after(fname, bname, ins_argv, 1, status, check, cp850,
                                            stateless)
            finally:
                give(True)
        return session()._call(fname, bname, (a,), check, cp850, stateless)

    def some(fname, bname, args, check, cp850, stateless):
        for a in args:
            if a.__class__ is not str or not a.isascii() or "\0" in a:
                return session()._call(fname, bname, args, check, cp850, stateless)
        try:
            take()
        except IndexError:
            turn.take()
        try:
            try:
                for i, a in enumerate(args):
                    ins[i].value = a.encode()
            except (ValueError, IndexError):  # longer than its buffer, or too many
                pass
            else:
                n = len(args)
                status = call(handle, bname, argv, _COUNTS[n], out_p, size, len_p)
                if status == OK:
                    raw = out.value
                    if raw.isascii():
                        return raw.decode()
                    return charmap_decode(raw, "strict", _CP850 if cp850 else _CP1252)[0]
                return session()._after(fname, bname, ins_argv, n, status, check, cp850,
                                        stateless)
        finally:
            give(True)
        return session()._call(fname, bname, args, check, cp850, stateless)

    return one, some


# ---- many items of one function ----------------------------------------

_CHUNK = 2048  # items a bulk call takes at most


def _columns_of(fname, count, first, more):
    """The columns as lists of str, a str constant repeated to the length."""
    first = first if isinstance(first, list) else list(first)
    cols = [first]
    for m in more:
        if isinstance(m, str):
            cols.append([m] * len(first))
        else:
            m = m if isinstance(m, list) else list(m)
            if len(m) != len(first):
                raise ValueError(f"{fname}: a column of {len(m)} items beside one of {len(first)}")
            cols.append(m)
    if len(cols) != count:
        raise WrongArgCountError(fname, WRONG_ARG_COUNT,
                                 f"{fname}: takes {count} arguments, {len(cols)} were given")
    return cols


def _check_texts(fname, cols, chunk):
    """Raises, before anything runs, as the single call would for the first
    text that is not a str, holds a NUL or has no byte (the first such in
    the first column that has one). A chunk at a time: texts of a few
    pages, in the processor's cache and in memory the allocator hands
    back, cost far less to join than all at once."""
    for col in cols:
        for at in range(0, len(col), chunk):
            try:
                texts = "".join(col[at:at + chunk])
            except TypeError:
                _refuse_texts(fname, cols)
            # at memchr's speed, unlike a count of the NULs in joined texts
            if "\0" in texts:
                _refuse_texts(fname, cols)
            if not texts.isascii():
                try:
                    codecs.charmap_encode(texts, "strict", _CP1252_ENCODE)
                except UnicodeEncodeError:
                    _refuse_texts(fname, cols)


def _pack(cols, at, chunk):
    """The library's bytes of the arguments of items at .. at + chunk: each
    item's texts after the item before's, each with its NUL (a text of
    code page 1252 has a byte for each character); and the texts."""
    if len(cols) == 1:
        texts = cols[0][at:at + chunk]
    else:
        texts = list(itertools.chain.from_iterable(zip(*(c[at:at + chunk] for c in cols))))
    texts.append("")  # for the last text's NUL
    joined = "\0".join(texts)
    texts.pop()
    if joined.isascii():
        return joined.encode(), texts
    return codecs.charmap_encode(joined, "strict", _CP1252_ENCODE)[0], texts


def _refuse_texts(fname, cols):
    for argument, col in enumerate(cols, 1):
        for a in col:
            if not isinstance(a, str):
                raise TypeError(f"{fname}: argument {argument} must be a str, not {type(a).__name__}")
            encode_argument(fname, argument, a)
    raise AssertionError("every text is one the library takes")  # _pack found one it does not


def _many(self, fname, bname, count, cols, check, cp850, stateful):
    """The answers of the function for every row of the columns, through
    the library's packed bulk call a chunk at a time."""
    lib = self._lib
    n = len(cols[0])
    # A function that keeps state needs the largest answer's room free.
    size = max(self._bulk_size, _ANSWER_MAX * 2 if stateful else 0)
    out = ctypes.create_string_buffer(size)
    chunk = min(_CHUNK, max(n, 1))
    _check_texts(fname, cols, chunk)
    answers = []
    offsets = (ctypes.c_size_t * (chunk + 1))()
    statuses = (ctypes.c_int * chunk)()
    clean_size = ctypes.sizeof(ctypes.c_int)
    clean = bytes(clean_size * chunk)  # the statuses of clean items, OK being 0
    done = ctypes.c_size_t(0)
    done_p = ctypes.byref(done)
    decode_table = _CP850 if cp850 else _CP1252
    at = 0  # the items done
    with self._lock:
        if not self._handle:
            raise ValueError("the session is closed")
        for first in range(0, n, chunk):
            blob, texts = _pack(cols, first, chunk)
            base = ctypes.cast(blob, ctypes.c_void_p).value
            pos = 0  # where the chunk's next item's first text starts in blob
            left = len(texts) // count
            while left:
                status = lib.korvel_call_packed(self._handle_p, bname, count, base + pos,
                                                len(blob) - pos, left, out, size, offsets,
                                                statuses, done_p)
                got = done.value
                if status not in (OK, OUTPUT_TOO_SMALL):
                    reason = decode(lib.korvel_reason(self._handle) or b"")
                    raise _ERRORS.get(status, KorvelError)(fname, status, reason, None)
                if got == 0:  # not even one answer fit: room for the largest there is
                    size = max(size * 2, _ANSWER_MAX * 2)
                    out = ctypes.create_string_buffer(size)
                    continue
                answers_blob = ctypes.string_at(out, offsets[got])
                got_texts = (answers_blob.decode() if answers_blob.isascii()
                             else codecs.charmap_decode(answers_blob, "strict", decode_table)[0])
                got_texts = got_texts.split("\0")
                del got_texts[-1]
                if ctypes.string_at(statuses, clean_size * got) != (
                        clean if got == chunk else clean[:clean_size * got]):
                    # The first unclean item's, told by its place in the whole run.
                    reason = decode(lib.korvel_reason(self._handle) or b"")
                    if reason.startswith("item "):
                        reason = reason.partition(": ")[2]
                    for i in range(got):
                        st = statuses[i]
                        if st == OK:
                            continue
                        if check:
                            answer = got_texts[i] if st in (REFUSED, OUT_OF_BOUNDS) else None
                            raise _ERRORS.get(st, KorvelError)(
                                fname, st, f"item {at + i}: {reason}", answer)
                        if st == NULL_ANSWER:
                            got_texts[i] = None
                answers.extend(got_texts)
                at += got
                left -= got
                if status == OUTPUT_TOO_SMALL and size < _BULK_MAX:
                    # long answers: more room for the rest, read the answers first
                    size *= 2
                    out = ctypes.create_string_buffer(size)
                if left:  # past the texts of the items done: their characters and NULs
                    first = len(texts) - left * count - got * count
                    pos += sum(map(len, texts[first:first + got * count])) + got * count
        if size > self._bulk_size:
            self._bulk_size = size
    return answers


Session._many = _many
_ANSWER_MAX = 2048
_BULK_MAX = 1 << 20  # the output a bulk call grows to when its answers are long
