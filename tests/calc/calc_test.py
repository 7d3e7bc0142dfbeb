#!/usr/bin/python3
"""The Calc extension in headless LibreOffice, against the command.

    /usr/bin/python3 tests/calc/calc_test.py OXT KORVEL LIBRARY WORK [ROWS]

Installs OXT into a scratch user profile under WORK, starts a headless
office on a pipe and:
  - recalculates a sheet of every help example of every function, each
    cell a KORVEL.<NAME> formula, and compares every answer with the same
    call through `korvel --check --raw --batch` (byte for byte once
    converted back to the code page; a call the command reports as not
    clean must be an error value, and KORVEL.REASON its reason);
  - checks the add-in's own functions, numbers and currency cells, a
    character outside the code page, a sequence break's box, and that two
    documents keep their state apart;
  - checks the Function Wizard's names, descriptions and argument names;
  - times a sheet of ROWS formulas (default 10000) beside the same calls
    through the Python package.
Ends with "N passed, M failed".
"""

import json
import os
import re
import shutil
import subprocess
import sys
import time

oxt, korvel, library, work = (os.path.abspath(a) for a in sys.argv[1:5])
rows_timed = int(sys.argv[5]) if len(sys.argv) > 5 else 10000
root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
os.environ["KORVEL32_LIB"] = library
sys.path.insert(0, os.path.join(root, "python"))

import uno  # noqa: E402
import unohelper  # noqa: E402
from com.sun.star.beans import PropertyValue  # noqa: E402
from com.sun.star.task import XInteractionHandler  # noqa: E402
from com.sun.star.ucb import XCommandEnvironment, XProgressHandler  # noqa: E402

import korvel32  # noqa: E402
from korvel32 import _native, cnpj, cpf, pix, slip  # noqa: E402

passed = failed = 0


def check(ok, what, detail=""):
    global passed, failed
    if ok:
        passed += 1
    else:
        failed += 1
        print(f"FAIL {what}" + (f": {detail}" if detail else ""))


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


# ---- the office ---------------------------------------------------------

class Office:
    """A headless office of its own profile, reached on a pipe."""

    def __init__(self, profile, cwd):
        self.pipe = f"korvelcalc{os.getpid()}"
        self.proc = subprocess.Popen(
            ["soffice", "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
             "--nolockcheck", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
             f"--accept=pipe,name={self.pipe};urp;"],
            cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        deadline = time.monotonic() + 60
        while True:
            try:
                self.ctx = resolver.resolve(
                    f"uno:pipe,name={self.pipe};urp;StarOffice.ComponentContext")
                break
            except Exception:
                if self.proc.poll() is not None or time.monotonic() > deadline:
                    raise SystemExit("the office did not start")
                time.sleep(0.2)
        self.smgr = self.ctx.ServiceManager
        self.desktop = self.smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.ctx)

    def alive(self):
        return self.proc.poll() is None

    def new_sheet(self):
        doc = self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                (prop("Hidden", True),))
        doc.enableAutomaticCalculation(False)
        return doc

    def stop(self):
        try:
            self.desktop.terminate()
        except Exception:
            pass  # the bridge goes down as the office ends
        try:
            self.proc.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


class _Approve(unohelper.Base, XCommandEnvironment, XInteractionHandler, XProgressHandler):
    """Says yes to what installing asks (there is nobody to ask)."""

    def getInteractionHandler(self):
        return self

    def getProgressHandler(self):
        return self

    def handle(self, request):
        approve = uno.getTypeByName("com.sun.star.task.XInteractionApprove")
        for c in request.getContinuations():
            if c.queryInterface(approve):
                c.select()
                return

    def push(self, status):
        pass

    def update(self, status):
        pass

    def pop(self):
        pass


def install(profile, cwd):
    """The extension into the scratch profile: `unopkg add` as a user does
    it; as root (which unopkg refuses without --shared) through the
    office's extension manager, into the same user profile."""
    if os.geteuid() != 0:
        subprocess.run(["unopkg", "add", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
                        oxt], check=True)
        return
    office = Office(profile, cwd)
    try:
        em = office.ctx.getValueByName("/singletons/com.sun.star.deployment.ExtensionManager")
        em.addExtension(uno.systemPathToFileUrl(oxt), (), "user", None, _Approve())
    finally:
        office.stop()


# ---- calls as formulas and as batch lines --------------------------------

def literal(text):
    """A Calc formula's expression for a text (control characters through UNICHAR)."""
    parts, run = [], ""
    for ch in text:
        if ord(ch) < 32 or ord(ch) == 127:
            if run:
                parts.append('"' + run.replace('"', '""') + '"')
                run = ""
            parts.append(f"UNICHAR({ord(ch)})")
        else:
            run += ch
    if run or not parts:
        parts.append('"' + run.replace('"', '""') + '"')
    return "&".join(parts)


def batch_line(name, args):
    def esc(b):
        out = ""
        for x in b:
            c = chr(x)
            if c == "\\":
                out += "\\\\"
            elif c == "\t":
                out += "\\t"
            elif c == "\n":
                out += "\\n"
            elif c == "\r":
                out += "\\r"
            elif 32 <= x < 127:
                out += c
            else:
                out += f"\\x{x:02X}"
        return out
    return "\t".join([name] + [esc(a) for a in args])


def unescape(quoted):
    """The bytes of one of the batch's answers ("...", escaped)."""
    body = quoted[1:-1]
    out, i = bytearray(), 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            n = body[i + 1]
            if n == "x":
                out.append(int(body[i + 2:i + 4], 16))
                i += 4
                continue
            out += {"t": b"\t", "n": b"\n", "r": b"\r", "\\": b"\\", '"': b'"'}[n]
            i += 2
            continue
        out += c.encode("latin-1")
        i += 1
    return bytes(out)


def run_batch(calls, cwd):
    """[(answer bytes or None, status or "", reason)] of the calls through the command."""
    with open(os.path.join(cwd, "calls.txt"), "w", encoding="latin-1", newline="\n") as f:
        for name, args in calls:
            f.write(batch_line(name, args) + "\n")
    p = subprocess.run([korvel, "--lib", library, "--check", "--raw", "--box-answer", "ok",
                        "--batch", "calls.txt"], cwd=cwd, capture_output=True)
    answers = p.stdout.decode("latin-1").split("\n")
    statuses = {}
    for line in p.stderr.decode("latin-1").splitlines():
        m = re.match(r"korvel: line (\d+): (refused|outside the bounds|null answer|system failure|"
                     r"no such function|wrong argument count|output too small): (.*)$", line)
        if m:
            statuses[int(m.group(1))] = (m.group(2), m.group(3))
    out = []
    for i in range(len(calls)):
        a = answers[i]
        status, reason = statuses.get(i + 1, ("", ""))
        out.append((None if a in ("NULL", "ERROR") else unescape(a), status, reason))
    return out


def fixtures(d):
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "branches.txt"), "wb") as f:
        f.write(b'"01","NORTE"\r\n"02","SUL"\r\n')
    with open(os.path.join(d, "table.txt"), "wb") as f:
        f.write(b"001,ALFA,BETA\r\n002,GAMA,DELTA\r\n")
    with open(os.path.join(d, "lines.txt"), "wb") as f:
        f.write(b"AB\r\nCD\r\n")


def shape(b):
    return re.sub(rb"[0-9]", b"0", b)


# ---- the checks ----------------------------------------------------------

def every_function(office, help_rows, calc_dir, batch_dir):
    """Every help example as a formula, beside its reason, in one column
    and in order (each call waits for the one above it)."""
    calls, cp850 = [], []
    for r in help_rows:
        for ex in r["examples"]:
            args = [a.encode("latin-1") for a in ex["args"]]
            calls.append((r["name"], args))
            cp850.append(r["answer_cp850"])
    doc = office.new_sheet()
    sheet = doc.Sheets.getByIndex(0)
    formulas = []
    for i, (name, args) in enumerate(calls):
        exprs = [literal(_native.decode(a)) for a in args]
        if exprs and i:
            exprs[0] = f"IF(ISERROR(A{i});{exprs[0]};{exprs[0]})"
        first_name = literal(name) if not i else f'IF(ISERROR(A{i + 1});"{name}";"{name}")'
        formulas.append((f"=KORVEL.{name}({';'.join(exprs)})",
                         f"=KORVEL.REASON({';'.join([first_name] + exprs)})"))
    sheet.getCellRangeByName(f"A1:B{len(calls)}").setFormulaArray(tuple(formulas))
    doc.calculateAll()
    first = run_batch(calls, batch_dir)
    time.sleep(1.1)
    # a fresh directory: the second run's services start as the first's did
    again_dir = batch_dir + "-again"
    shutil.rmtree(again_dir, ignore_errors=True)
    fixtures(again_dir)
    second = run_batch(calls, again_dir)
    compared = 0
    for i, (name, args) in enumerate(calls):
        cell = sheet.getCellByPosition(0, i)
        why = sheet.getCellByPosition(1, i).getString()
        answer, status, reason = first[i]
        line = batch_line(name, args)
        if status:
            check(cell.getError() != 0, f"{line}: the command says {status}, Calc shows an answer",
                  repr(cell.getString()))
            check(why == _native.decode(reason.encode("latin-1")), f"{line}: KORVEL.REASON",
                  f"{why!r} != {reason!r}")
        else:
            got = cell.getString()
            check(cell.getError() == 0, f"{line}: Calc shows an error", why)
            try:
                got_bytes = _native.encode(got, cp850[i])
            except UnicodeEncodeError:
                got_bytes = None
            if answer != second[i][0]:  # an answer of the clock: its shape only
                check(got_bytes is not None and shape(got_bytes) == shape(answer),
                      f"{line}: clock answer", f"{got_bytes!r} vs {answer!r}")
            else:
                check(got_bytes == answer, line, f"Calc {got_bytes!r}, command {answer!r}")
            check(why == "", f"{line}: KORVEL.REASON of a clean call", repr(why))
        compared += 1
    doc.close(True)
    print(f"every function: {compared} cells compared with the command "
          f"({len({n for n, _ in calls})} functions)")
    return compared


def sheet_cases(office, cases):
    """[(formula, expected)] on one sheet, each waiting for the row above;
    expected is a text, True/False, or ("error", words of the reason)."""
    doc = office.new_sheet()
    sheet = doc.Sheets.getByIndex(0)
    cur = sheet.getCellRangeByName("D1")
    cur.setValue(1234.5)
    formats = doc.getNumberFormats()
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    locale.Language, locale.Country = "pt", "BR"
    cur.NumberFormat = formats.getStandardFormat(
        uno.getConstantByName("com.sun.star.util.NumberFormat.CURRENCY"), locale)
    sheet.getCellRangeByName("D2").setValue(100)
    sheet.getCellRangeByName("D2").NumberFormat = cur.NumberFormat
    for i, (formula, _) in enumerate(cases):
        formula = formula.replace("PREV", f"A{i}" if i else "D3")
        name, args = re.match(r"=KORVEL\.(\w+)\((.*)\)$", formula).groups()
        sheet.getCellByPosition(0, i).setFormula(formula)
        sheet.getCellByPosition(1, i).setFormula(
            f'=IF(ISERROR(A{i + 1});KORVEL.REASON("{name}";{args});"")')
    doc.calculateAll()
    for i, (formula, want) in enumerate(cases):
        cell = sheet.getCellByPosition(0, i)
        why = sheet.getCellByPosition(1, i).getString()
        if isinstance(want, tuple):
            check(cell.getError() == 502, f"{formula}: an error (Err:502)",
                  f"{cell.getString()!r}")
            check(all(w in why for w in want[1:]), f"{formula}: its reason", repr(why))
        elif isinstance(want, bool):
            check(cell.getError() == 0 and cell.getString() == ("1" if want else "0"),
                  f"{formula}: {want}", f"{cell.getString()!r} {why}")
        else:
            check(cell.getString() == want and cell.getError() == 0, formula,
                  f"{cell.getString()!r} != {want!r} {why}")
    return doc


def own_and_cells(office):
    ff = "0500940144816060680935031"
    built = slip.build("001", "9", "31/12/2007", "1.00", ff)
    read_line = "00190.50095 40144.816069 06809.350314 3 37370000000100"
    bad_line = "00190.50095 40144.816069 06809.350315 3 37370000000100"
    zero_cpf = cpf.complete("012345678").number
    payload = pix.build("fulano@example.com", name="José", city="Recife", amount="10.00")
    err = "error"
    cases = [
        # the slip family, with numbers and dates as a sheet has them
        (f'=KORVEL.SLIP(1;9;DATE(2007;12;31);1;"{ff}")', built.printed_line),
        (f'=KORVEL.SLIP("001";"9";"2007-12-31";"1.00";"{ff}";"barcode")', built.barcode),
        ('=KORVEL.SLIP("001";9;"";"";"12345")', (err, "free field")),
        ('=KORVEL.UTILITYSLIP(3;6;66.78;"0048";"1001809756573100158963608")',
         "83620000000-5 66780048100-0 18097565731-3 00158963608-1"),
        (f'=KORVEL.SLIPREAD("{read_line}";DATE(2007;11;15);"due_date")', "2007-12-31"),
        (f'=KORVEL.SLIPREAD("{read_line}";DATE(2007;11;15);"amount")', "1.00"),
        (f'=KORVEL.SLIPREAD("{bad_line}";DATE(2007;11;15);"valid")', False),
        (f'=KORVEL.SLIPREAD("{bad_line}";DATE(2007;11;15);"problems")',
         "the third field's check digit is 5, it should be 4"),
        (f'=KORVEL.SLIPREAD("{bad_line}";DATE(2007;11;15))', (err, "check digit is 5")),
        (f'=KORVEL.SLIPREAD("{read_line}";DATE(2007;11;15);"colour")', (err, "no field")),
        ("=KORVEL.CPF(52998224725)", "529.982.247-25"),
        (f"=KORVEL.CPF({int(zero_cpf)})", cpf.format(zero_cpf)),
        ('=KORVEL.CPF("529.982.247-26";"valid")', False),
        ('=KORVEL.CPF("529.982.247-25";"valid")', True),
        ('=KORVEL.CPF("529.982.247-26")', (err, "KORVEL.CPF:", "second check digit")),
        ('=KORVEL.CNPJ("12abc34501de35")', "12.ABC.345/01DE-35"),
        ("=KORVEL.CPFCOMPLETE(111444777)", "11144477735"),
        ('=KORVEL.CNPJCOMPLETE("12ABC34501DE";"formatted")', "12.ABC.345/01DE-35"),
        ('=KORVEL.PIX("fulano@example.com";"José";"Recife";10)', payload),
        (f'=KORVEL.PIXREAD("{payload}";"amount")', "10.00"),
        (f'=KORVEL.PIXREAD("{payload}")', "fulano@example.com"),
        (f'=KORVEL.PIXREAD("{payload[:-1]}0";"valid")', False),
        # numbers, currency cells and texts reaching the library
        ("=KORVEL.WMOD10(123456789)", "7"),
        ("=KORVEL.WMOD10(1.5)", (err, "fraction", "FIXEDPOINT")),
        ("=KORVEL.WMOD10(12345678901234567)", (err, "15 digits")),
        ("=KORVEL.WMOD10(D1:D2)", (err, "range")),
        ('=KORVEL.EXTENSOMOEDA(D1;"real";"reais";"centavo";"centavos")', (err, "fraction")),
        ('=KORVEL.EXTENSOMOEDA(KORVEL.FIXEDPOINT(D1;2);"real";"reais";"centavo";"centavos")',
         korvel32.EXTENSOMOEDA("1234.50", "real", "reais", "centavo", "centavos")),
        ('=KORVEL.EXTENSOMOEDA(KORVEL.FIXEDPOINT(D2);"real";"reais";"centavo";"centavos")',
         "cem reais"),
        ("=KORVEL.FIXEDPOINT(1.005;2)", "1.01"),
        ('=KORVEL.MINMAI("açúcar")', "AÇÚCAR"),
        ('=KORVEL.MINMAI("a→b")', (err, "U+2192", "code page 1252")),
        ('=KORVEL.CALC(2;"^";10)', "1024.00"),
        ('=KORVEL.REASON("nosuch")', (err,)),
        # a sequence break: the library's box answered OK, the break an error
        ('=KORVEL.SCOLOGR(IF(ISERROR(PREV);1;1);2;5;1;"")', " "),
        ('=KORVEL.SCOLOGR(IF(ISERROR(PREV);2;2);2;5;1;"")', " "),
        ('=KORVEL.SCOLOGR(IF(ISERROR(PREV);7;7);2;5;1;"")', (err, "Record 7 skipped sequence")),
        ('=KORVEL.SCOLOGR(IF(ISERROR(PREV);8;8);2;5;1;"")', " "),
        # state kept per document: the change test remembers the field before;
    # a document of its own starts afresh (its first test answers "0")
        ('=KORVEL.TESTFLD(IF(ISERROR(PREV);"AB";"AB");1;2;"")', "0"),
        ('=KORVEL.TESTFLD(IF(ISERROR(PREV);"CD";"CD");1;2;"")', "1"),
    ]
    doc = sheet_cases(office, cases)
    check(office.alive(), "the office lives on after the sequence break")
    other = sheet_cases(office, [('=KORVEL.TESTFLD("AB";1;2;"")', "0")])
    other.close(True)
    doc.close(True)
    print(f"the add-in's own functions and cells: {len(cases) + 1} formulas")


def example_sheet(office):
    """examples/slips.fods recalculated gives the answers saved in it."""
    path = os.path.join(root, "examples", "slips.fods")
    doc = office.desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
                                              (prop("Hidden", True),))
    sheet = doc.Sheets.getByIndex(0)
    used = sheet.createCursor()
    used.gotoEndOfUsedArea(False)
    end = used.getRangeAddress()
    saved = {}
    for r in range(end.EndRow + 1):
        for c in range(end.EndColumn + 1):
            cell = sheet.getCellByPosition(c, r)
            if cell.getFormula().startswith("="):
                saved[(r, c)] = cell.getString()
    doc.calculateAll()
    for (r, c), text in saved.items():
        cell = sheet.getCellByPosition(c, r)
        check(cell.getError() == 0 and cell.getString() == text,
              f"examples/slips.fods row {r + 1} column {c + 1}: {cell.getFormula()}",
              f"{cell.getString()!r} != saved {text!r}")
    check(any("KORVEL.SLIP(" in sheet.getCellByPosition(c, r).getFormula().upper() or
              "FUNCTIONS.SLIP(" in sheet.getCellByPosition(c, r).getFormula().upper()
              for r, c in saved), "examples/slips.fods calls the add-in")
    doc.close(True)
    print(f"examples/slips.fods: {len(saved)} formulas give their saved answers")


def wizard(office, help_rows):
    fd = office.smgr.createInstanceWithContext("com.sun.star.sheet.FunctionDescriptions",
                                               office.ctx)
    ours = {}
    for i in range(fd.getCount()):
        d = {p.Name: p.Value for p in fd.getByIndex(i)}
        if d["Name"].startswith("KORVEL."):
            ours[d["Name"]] = d
    from korvel_calc_own import OWN  # noqa: E402  (path set in main)
    check(len(ours) == len(help_rows) + len(OWN), "every function in the Function Wizard",
          f"{len(ours)} of {len(help_rows) + len(OWN)}")
    for r in help_rows:
        d = ours.get("KORVEL." + r["name"])
        if d is None:
            check(False, f"KORVEL.{r['name']} in the Function Wizard")
            continue
        want = "".join(_native.decode(c.encode("latin-1")) if ord(c) < 256 else c
                       for c in r["summary"])
        check(d["Description"] == want, f"KORVEL.{r['name']}: description", d["Description"])
        names = [a.Name for a in d["Arguments"] or ()]
        check(names == list(r["args"]), f"KORVEL.{r['name']}: argument names", str(names))


def timed(office, rows):
    doc = office.new_sheet()
    sheet = doc.Sheets.getByIndex(0)
    f = '=KORVEL.EXTENSOMOEDA(ROW()*1234;"real";"reais";"centavo";"centavos")'
    sheet.getCellRangeByName(f"A1:A{rows}").setFormulaArray(((f,),) * rows)
    t = time.perf_counter()
    doc.calculateAll()
    calc_s = time.perf_counter() - t
    got = [r[0] for r in sheet.getCellRangeByName(f"A1:A{rows}").getDataArray()]
    s = korvel32.Session()
    t = time.perf_counter()
    want = [korvel32.EXTENSOMOEDA(str(i * 1234), "real", "reais", "centavo", "centavos",
                                  session=s) for i in range(1, rows + 1)]
    py_s = time.perf_counter() - t
    check(got == want, f"{rows} rows: the answers of the Python package")
    check(calc_s < 60, f"{rows} rows recalculate within a minute", f"{calc_s:.1f} s")
    print(f"{rows} rows: Calc {calc_s:.2f} s, the Python package {py_s:.2f} s, "
          f"ratio {calc_s / py_s:.1f}")
    doc.close(True)


def main():
    shutil.rmtree(work, ignore_errors=True)
    profile, calc_dir, batch_dir = (os.path.join(work, d) for d in ("profile", "calc", "batch"))
    fixtures(calc_dir)
    fixtures(batch_dir)
    sys.path.insert(0, os.path.join(root, "calc", "pythonpath", "korvel_calc"))
    sys.modules["korvel_calc_own"] = __import__("own")
    help_rows = json.loads(subprocess.run([korvel, "--lib", library, "help", "--json"],
                                          capture_output=True, check=True).stdout)
    t = time.perf_counter()
    install(profile, calc_dir)
    office = Office(profile, calc_dir)
    print(f"installed and started in {time.perf_counter() - t:.1f} s")
    try:
        every_function(office, help_rows, calc_dir, batch_dir)
        own_and_cells(office)
        example_sheet(office)
        wizard(office, help_rows)
        timed(office, rows_timed)
    finally:
        office.stop()
    print(f"calc: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
