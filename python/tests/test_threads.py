"""Every function from 8 threads at once: each thread's session gives the
answers one thread alone gives."""

import os
import re
import shutil
import tempfile
import threading

import korvel32

# Functions whose examples read the clock: their answers are checked by shape.
CLOCK = {"ZTIME": r"\d\d:\d\d:\d\d", "HORA": r"\d{1,2}:\d{1,2}:\d{1,2}",
         "DELTADT": r"\S.*", "FMSDT1": r"\S.*"}


def fixtures(d):
    """Files the services' examples read, and their write calls' own paths."""
    with open(os.path.join(d, "branches.txt"), "wb") as f:
        f.write(b'"01","NORTE"\r\n"02","SUL"\r\n')
    with open(os.path.join(d, "table.txt"), "wb") as f:
        f.write(b"001,ALFA,BETA\r\n002,GAMA,DELTA\r\n")
    with open(os.path.join(d, "lines.txt"), "wb") as f:
        f.write(b"AB\r\nCD\r\n")


def calls(d):
    """(name, args) for every example of every function, file names in d."""
    out = []
    for name in korvel32.FUNCTIONS:
        doc = getattr(korvel32, name).__doc__
        for line in doc.splitlines():
            m = re.match(r"\s*>>> (\w+)\((.*?)(, check=False)?\)( is None)?(  #.*)?$", line)
            if not m or m.group(1) != name:
                continue
            args = eval(f"({m.group(2)},)") if m.group(2) else ()
            args = tuple(os.path.join(d, a) if a.endswith((".txt", ".TXT", ".DAT")) else a
                         for a in args)
            out.append((name, args))
    # calls whose answers depend on the session's earlier ones
    out += [("TESTFLD", (v, "1", "1", "")) for v in "AABAB"]
    return out


def run(d, barrier=None):
    fixtures(d)
    if barrier:
        barrier.wait()
    answers = []
    for name, args in calls(d):
        try:
            got = getattr(korvel32, name)(*args, check=False)
        except korvel32.KorvelError as e:
            got = f"<{e.status_name}>"
        if name in CLOCK:
            assert got is not None and re.fullmatch(CLOCK[name], got), (name, got)
            got = "<clock>"
        answers.append((name, got))
    return answers


def test_every_function_from_8_threads():
    # short paths: the table services cut a long file name
    base = tempfile.mkdtemp(prefix="kv")
    try:
        one = {}
        os.makedirs(os.path.join(base, "one"))
        t = threading.Thread(target=lambda: one.setdefault("a", run(os.path.join(base, "one"))))
        t.start()
        t.join()
        reference = one["a"]
        assert {n for n, _ in reference} == set(korvel32.FUNCTIONS)
        for call in [("LKUPTAB", "SUL"), ("LKUPCOLS", "BETA"), ("PESQUISA", "CD  "),
                     ("ANCHTOP", "RUA B 10"), ("MOISLONG", "ao\u00fbt")]:
            assert call in reference

        results, errors = [None] * 8, []
        barrier = threading.Barrier(8)

        def worker(i):
            try:
                d = os.path.join(base, f"t{i}")
                os.makedirs(d)
                results[i] = run(d, barrier)
            except BaseException as e:  # reported below, with the thread's number
                errors.append((i, e))

        threads = [threading.Thread(target=worker, args=(i,)) for i in range(8)]
        for th in threads:
            th.start()
        for th in threads:
            th.join()
        assert not errors
        for i in range(8):
            assert results[i] == reference, f"thread {i}"
    finally:
        shutil.rmtree(base)


def test_a_shared_session_serialises_its_calls():
    s = korvel32.Session()
    got = []

    def worker():
        for _ in range(2000):
            got.append(s.WMOD10("7992739871") + s.MINMAI("açúcar"))

    threads = [threading.Thread(target=worker) for _ in range(8)]
    for th in threads:
        th.start()
    for th in threads:
        th.join()
    assert got == ["3AÇÚCAR"] * 16000
