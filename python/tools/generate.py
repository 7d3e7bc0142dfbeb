#!/usr/bin/env python3
"""Writes korvel32/_functions.py from the table of functions and the help
rows, as `korvel help --json` prints them.

    python3 python/tools/generate.py HELP_JSON OUTPUT

The library (KORVEL32_LIB, or the usual search) runs each example that
needs no files, clock or earlier calls, so a docstring shows the call
the way it behaves: a clean answer as it is, anything else with
check=False and the error it would raise. An example whose answer is not
the one the help row gives stops the generation.
"""

import json
import keyword
import os
import sys
import types

HERE = os.path.dirname(os.path.abspath(__file__))
NATIVE = os.path.join(HERE, "..", "korvel32", "_native.py")


def load_native():
    """The package's native layer, run from its file: the package itself
    may not be importable yet (its generated module is what we write)."""
    mod = types.ModuleType("_korvel32_native")
    mod.__file__ = NATIVE
    sys.modules[mod.__name__] = mod
    with open(NATIVE, encoding="utf-8") as f:
        exec(compile(f.read(), NATIVE, "exec"), mod.__dict__)
    return mod


def from_json_bytes(text, native, cp850=False):
    """A text of the JSON (one code point per byte) as the package's str."""
    return native.decode(text.encode("latin-1"), cp850)


def params(row):
    names = list(row["args"]) if len(row["args"]) == row["count"] else [
        f"arg{i + 1}" for i in range(row["count"])]
    out = []
    for n in names:
        n = n if n.isidentifier() else "arg"
        if keyword.iskeyword(n) or n in ("check", "session") or n in out:
            n += "_"
        out.append(n)
    return out


def wrap(text, width=72, indent="    "):
    words, lines, line = text.split(), [], ""
    for w in words:
        if line and len(line) + 1 + len(w) > width:
            lines.append(line)
            line = w
        else:
            line = f"{line} {w}" if line else w
    if line:
        lines.append(line)
    return "\n".join(indent + l if l else "" for l in lines)


# Families whose functions read or write files, wait, or show a message:
# their calls let other threads run meanwhile.
TOUCHES_THE_SYSTEM = ("frame", "services")

ERROR_CLASS = {3: "RefusedError", 4: "OutOfBoundsError", 6: "NullAnswerError",
               7: "SystemFailureError"}


def example_lines(row, native):
    name, cp850 = row["name"], row["answer_cp850"]
    out = []
    for ex in row["examples"]:
        args = [from_json_bytes(a, native) for a in ex["args"]]
        call = f"{name}({', '.join(repr(a) for a in args)}"
        want = None if ex["answer"] is None else from_json_bytes(ex["answer"], native, cp850)
        if row["examples_need_setup"]:
            shown = "None" if want is None else repr(want)
            out.append(f">>> {call})  # doctest: +SKIP")
            out.append(shown)
            continue
        with native.Session() as s:
            # the examples of one function run in order, as a doctest does
            for prev in row["examples"][: row["examples"].index(ex)]:
                s.call(name, *[from_json_bytes(a, native) for a in prev["args"]],
                       check=False, cp850=cp850)
            try:
                got = s.call(name, *args, cp850=cp850)
                status = 0
            except native.KorvelError as e:
                got, status = e.answer, e.status
        if got != want:
            sys.exit(f"generate.py: {call}) answers {got!r}, the help row says {want!r}")
        if status == 0:
            out += [f">>> {call})", repr(want)]
        elif want is None:
            out += [f">>> {call}, check=False) is None  # else {ERROR_CLASS[status]}", "True"]
        else:
            out += [f">>> {call}, check=False)  # else {ERROR_CLASS[status]}", repr(want)]
    return out


def docstring(row, native):
    parts = [wrap(row["summary"], indent="")]
    p = params(row)
    notes = []
    described = row.get("arg_notes") or []
    if p and len(described) == len(p):
        notes.append("Arguments:\n" + "\n".join(f"  {n}: {d}" for n, d in zip(p, described)))
    elif p:
        notes.append("Arguments: " + ", ".join(p) + ".")
    if row["writes"]:
        notes.append(f"The library writes into its arguments ({row['writes']}); this "
                     "package passes copies, so the texts given never change.")
    if row["answer_cp850"]:
        notes.append("The library answers in code page 850; the str is decoded from it.")
    if row["state"]:
        notes.append(f"Keeps state between calls, per session: {row['state']}. Each "
                     "thread has a session of its own (or pass session=), so keep a run of "
                     "its calls in one thread and never split it across processes or "
                     "Dask partitions.")
    if "null" in row["answer"].split(" or "):
        notes.append("It may answer no text: NullAnswerError, or None with check=False.")
    notes.append("A call that is not clean raises the KorvelError of its status; "
                 "check=False gives the function's answer as it is.")
    body = parts[0] + "\n\n" + "\n\n".join(n if n.startswith("Arguments:\n") else wrap(n, indent="")
                                             for n in notes)
    ex = example_lines(row, native)
    if ex:
        body += "\n\n" + "\n".join(ex)
    body = body.replace("\\", "\\\\").replace('"""', '\\"\\"\\"')
    return "\n".join(("    " + l) if l else "" for l in body.split("\n"))


HEADER = '''\
# Generated by python/tools/generate.py from the table of functions and the
# help rows (`korvel help --json`): edit those, then regenerate.
"""Every function of the library, taking and returning str."""

from __future__ import annotations

from typing import Optional

from korvel32._native import Session, _local, _thread_session

ROWS = {rows}

'''


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        table = json.load(f)
    native = load_native()
    rows = {r["name"]: {"count": r["count"], "family": r["family"], "state": r["state"],
                        "cp850": r["answer_cp850"],
                        "null": "null" in r["answer"].split(" or ")} for r in table}
    text = HEADER.format(rows="{\n" + "".join(f"    {k!r}: {v!r},\n" for k, v in rows.items())
                         + "}")
    names = []
    for r in table:
        name = r["name"]
        names.append(name)
        p = params(r)
        ret = "Optional[str]" if rows[name]["null"] else "str"
        sig = "".join(f"{a}: str, " for a in p)
        # One argument goes as it is, any other number as a tuple; a
        # function that only computes keeps the interpreter's lock.
        if len(p) == 1:
            call, argt = "_one", p[0]
        else:
            call, argt = "_some", "(" + "".join(f"{a}, " for a in p).rstrip(" ") + ")" if p else "()"
        if r["family"] not in TOUCHES_THE_SYSTEM:
            call += "_held"
        text += (f"\ndef {name}({sig}*, check: bool = True, session: Optional[Session] = None)"
                 f" -> {ret}:\n"
                 f'    """{docstring(r, native).lstrip()}\n    """\n'
                 f"    return (session or _local.session or _thread_session()).{call}({name!r}, "
                 f"{name.encode()!r}, "
                 f"{argt}, check, {r['answer_cp850']}, {not r['state']})\n\n")
    text += "\n__all__ = [\n" + "".join(f"    {n!r},\n" for n in names) + "]\n"
    tmp = sys.argv[2] + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, sys.argv[2])


if __name__ == "__main__":
    main()
