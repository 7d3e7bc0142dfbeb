// The package's calls: every function by name, the help's answer tables,
// statuses and reasons as errors, the code pages, and one session per
// instance.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { load, functions, KorvelError, KorvelEnded, CodePageError, Status } from "../dist/index.js";

const k = await load({ printErr: () => {} });

// The names of the table of functions, as its file has them.
const tableNames = readFileSync(new URL("../../src/frame/functions.tsv", import.meta.url), "utf8")
  .split("\n").filter((l) => l && !l.startsWith("#")).map((l) => l.split("\t")[0]);

test("every function of the table is a method taking its argument count", () => {
  assert.deepEqual(functions.map((f) => f.name), tableNames);
  for (const f of functions) {
    assert.equal(typeof k[f.name], "function", f.name);
    // Too many arguments is the checked interface's refusal, not a crash.
    assert.throws(() => k[f.name](...Array(f.count + 1).fill("1")),
      (e) => e instanceof KorvelError && e.status === Status.WRONG_ARG_COUNT, f.name);
  }
});

test("the help's examples answer as the help says, decoded in their code page", () => {
  let ran = 0;
  for (const f of functions) {
    if (f.examplesNeedSetup) continue;
    for (const x of f.examples) {
      let got;
      try {
        got = k.call(f.name, ...x.args);
      } catch (e) {
        assert.ok(e instanceof KorvelError, `${f.name}: ${e}`);
        got = e.answer;
      }
      assert.equal(got, x.answer, `${f.name}(${x.args.map((a) => JSON.stringify(a)).join(", ")})`);
      ++ran;
    }
  }
  assert.ok(ran > 200, `${ran} examples`);
  assert.equal(k.MOISLONG("8"), "ao\u00fbt");  // code page 850
  assert.equal(k.WMOD10("123456789"), "7");
});

test("a call that is not clean throws with its status, reason and answer", () => {
  const cases = [
    // [function, args, status]
    ["I2OF5", ["0123456789", "1"], Status.OUT_OF_BOUNDS],
    ["NOSUCHFUNCTION", [], Status.NO_SUCH_FUNCTION],
    ["WMOD10", [], Status.WRONG_ARG_COUNT],
  ];
  for (const [name, args, status] of cases) {
    assert.throws(() => k.call(name, ...args), (e) => {
      assert.ok(e instanceof KorvelError);
      assert.equal(e.status, status, name);
      assert.equal(e.function, name);
      assert.ok(e.statusName.length > 0);
      assert.match(e.reason, new RegExp(name === "NOSUCHFUNCTION" ? name : `^${name}: `));
      return true;
    });
    assert.equal(k.reason.length > 0, true);
  }
  // The answer the export gives is kept on the error.
  const bytes = k.callBytes("I2OF5", ["0123456789", "1"]);
  assert.throws(() => k.I2OF5("0123456789", "1"), (e) => e.answer === String.fromCharCode(...bytes.answer));
  k.WMOD10("1");
  assert.equal(k.reason, "");
});

test("texts go in as code page 1252 and refuse what it cannot carry", () => {
  // Every byte but NUL goes in and comes back as the same character.
  const all = Uint8Array.from({ length: 255 }, (_, i) => i + 1);
  const raw = k.callBytes("GETSTR", [all, "1", "255"]);
  assert.equal(raw.status, Status.OK, raw.reason);
  assert.deepEqual(raw.answer, all);
  // ... and as a string, whose characters go back to the same bytes.
  const text = k.GETSTR(all, "1", "255");
  assert.equal(text.length, 255);
  assert.deepEqual(k.callBytes("GETSTR", [text, "1", "255"]).answer, all);
  assert.equal(k.GETSTR("\u20ac\u0081\u00e7", "1", "3"), "\u20ac\u0081\u00e7");
  // Refused before the call, naming the function, the argument and the character.
  for (const [bad, character, index] of [["\u4e00", "\u4e00", 0], ["a\u0000b", "\0", 1], ["x\ud83d\ude00", "\ud83d\ude00", 1]])
    assert.throws(() => k.GETSTR("1", "1", bad), (e) => e instanceof CodePageError && e instanceof TypeError &&
      e.character === character && e.index === index && /^GETSTR: argument 3: /.test(e.message), JSON.stringify(bad));
  assert.throws(() => k.GETSTR(12, "1", "3"), TypeError);
});

// Sequence mode on both columns: a record number 2 or more past the last
// is a break, which the message box decides.
const record = (m, n, other) => m.SCOLOGR(String(n), "2", String(other), "2", "");

test("each instance has its own session, files and message box", async () => {
  const boxes = { a: 0, b: 0 };
  const a = await load({ printErr: () => {}, messageBox: () => ++boxes.a > 0 });
  const b = await load({ printErr: () => {}, messageBox: () => ++boxes.b > 0 });
  record(a, 1, 1);
  record(b, 5, 5);  // b's first record: nothing to compare with
  record(a, 2, 2);
  record(b, 6, 6);
  assert.deepEqual(boxes, { a: 0, b: 0 });
  record(a, 9, 3);
  assert.deepEqual(boxes, { a: 1, b: 0 });
  a.FS.writeFile("/only-a.txt", "x");
  assert.equal(b.FS.analyzePath("/only-a.txt").exists, false);
  a.close();
  assert.throws(() => a.WMOD10("1"), /closed/);
  assert.equal(b.WMOD10("123456789"), "7");
  b.close();
});

test("a call from inside the message box finds the session busy and reads nothing stale", async () => {
  const m = await load({ printErr: () => {} });
  const inside = [];
  m.setMessageBox(() => {
    inside.push(m.cpfCheck("111.444.777-35"), m.slipRead("00190.00009 01234.567897 01234.567897 3 11740000123456", "01/08/2025"));
    return true;
  });
  record(m, 1, 1);
  record(m, 5, 2);
  const [tax, slip] = inside;
  assert.deepEqual([tax.status, tax.valid, tax.number, tax.formatted, tax.checkDigits], [Status.SESSION_BUSY, false, "", "", ""]);
  assert.deepEqual([slip.status, slip.kind, slip.valid, slip.barcode, slip.typedLine, slip.problems], [Status.SESSION_BUSY, null, false, "", "", []]);
  assert.equal(m.cpfCheck("111.444.777-35").valid, true);
});

test("a sequence break's box: OK goes on, Cancel ends the instance and not the process", async () => {
  const seen = [];
  const m = await load({ printErr: () => {} });
  m.setMessageBox((caption, text, okCancel) => {
    seen.push([caption, text, okCancel]);
    return true;
  });
  record(m, 1, 1);
  record(m, 5, 2);
  assert.equal(seen.length, 1);
  assert.equal(seen[0][2], true);
  assert.match(seen[0][1], /Record 5 skipped sequence/);
  m.setMessageBox(() => false);
  assert.throws(() => record(m, 9, 3), (e) => e instanceof KorvelEnded && e.exitCode === 1);
  assert.throws(() => m.WMOD10("1"), KorvelEnded);
  // The built-in box, with nobody to ask, answers Cancel too.
  const n = await load({ printErr: () => {} });
  record(n, 1, 1);
  assert.throws(() => record(n, 5, 2), KorvelEnded);
  assert.equal(k.WMOD10("123456789"), "7");
});

test("barcode functions draw their font text", () => {
  const text = k.I2OF5("0123456789", "10");
  const { svg, warning } = k.picture("I2OF5", text);
  assert.match(svg, /^<\?xml[^]*<svg [^]*Interleaved 2 of 5: 0123456789/);
  assert.equal(warning, "");
  assert.equal(k.hasPicture("WMOD10"), false);
  assert.throws(() => k.picture("I2OF5", "xyz"), /no picture/);
});

test("a wait lasts as long as asked, however long the instance has run", () => {
  for (let i = 0; i < 3; ++i) {
    const t = performance.now();
    k.SNOOZE("0.05");
    const ms = performance.now() - t;
    assert.ok(ms >= 49 && ms < 400, `SNOOZE 0.05 took ${ms.toFixed(0)} ms`);
  }
});

test("slips and tax numbers are plain functions answering objects", () => {
  const line = "00190.00009 01234.567897 01234.567897 3 11740000123456";
  const slip = k.slipRead(line, "01/08/2025");
  assert.equal(slip.status, Status.OK, slip.reason);
  assert.deepEqual({ kind: slip.kind, valid: slip.valid, bank: slip.bank, dueDate: slip.dueDate, amount: slip.amount, problems: slip.problems },
    { kind: "collection", valid: true, bank: "001", dueDate: "2025-08-15", amount: "1234.56", problems: [] });
  assert.equal(slip.barcode.length, 44);
  assert.equal(slip.fontText, "");
  assert.match(k.slipPicture(slip), /^<\?xml[^]*<svg[^]*00190\.00009 01234\.567897/);
  assert.throws(() => k.slipPicture({ barcode: "123", printedLine: "" }), /no slip picture/);
  const bad = k.slipRead(line.replace("00190.00009", "00190.00000"), "01/08/2025");
  assert.equal(bad.status, Status.REFUSED);
  assert.equal(bad.valid, false);
  assert.deepEqual(bad.problems, ["the first field's check digit is 0, it should be 9"]);
  assert.match(bad.reason, /first field's check digit/);
  // One typo in a field: one problem, and the mends that pass every check.
  const typo = k.slipRead(line.replace("01234.567897 0", "01234.567897 1"), "01/08/2025");
  assert.deepEqual(typo.problems, ["the third field's check digit is 7, it should be 6, and the general check digit fails with it (it is 3, it should be 1)"]);
  assert.deepEqual([typo.candidateCount, typo.suggestion, typo.candidates], [3, "", [line,
    "00190.00009 01234.567897 15234.567897 3 11740000123456", "00190.00009 01234.567897 11234.567797 3 11740000123456"]]);
  assert.equal(typo.mend, "3 mends fit (one digit, or two neighbours swapped), all in the third field; the checks cannot tell which is meant");
  assert.ok(typo.reason.endsWith(typo.mend));
  const one = k.slipRead(line.replace("00190.00009 01234", "00190.00009 05234"), "01/08/2025");
  assert.deepEqual([one.candidateCount, one.suggestion, one.candidates], [1, line, []]);
  assert.equal(one.mend, `did you mean ${line}? digit 12 was typed 5`);
  const several = k.slipRead(line.replace("01234.567897 3", "01234.567897 7"), "01/08/2025");
  assert.equal(several.suggestion, "");
  assert.ok(several.candidateCount > 3 && several.candidates.length === 0, several.mend);
  assert.match(k.slipBuild({ bank: "841", freeField: "0000001234567890123456789" }).reason, /the bank code "841" begins with 8/);
  const built = k.slipBuild({ bank: "001", dueDate: "15/08/2025", amount: "1234.56", freeField: "0000001234567890123456789" });
  assert.equal(built.printedLine, line);
  assert.equal(k.picture("I2OF5", built.fontText).warning, "");
  assert.deepEqual(k.cpfCheck("111.444.777-35"),
    { status: Status.OK, statusName: "ok", reason: "", valid: true, number: "11144477735", formatted: "111.444.777-35", checkDigits: "35" });
  assert.equal(k.cpfCheck("111.444.777-36").valid, false);
  assert.equal(k.cnpjComplete("112223330001").formatted, "11.222.333/0001-81");
  assert.throws(() => k.cpfCheck(11144477735), TypeError);
});

// Each reading's JSON text as it stands (every field, in order), after
// other readings and before them again: nothing of one leaks into the next.
test("slip and tax readings answer every field, in order, as plain objects", () => {
  const readings = JSON.parse(readFileSync(new URL("./readings.json", import.meta.url), "utf8"));
  for (const [fn, args, reading] of [...readings, ...readings.slice().reverse()]) {
    const r = k[fn](...args);
    assert.equal(JSON.stringify(r), JSON.stringify(reading), `${fn}(${args.map((a) => JSON.stringify(a)).join(", ")})`);
    assert.deepEqual(r, reading);
  }
});

test("slip and tax readings stay right once the module's memory has grown", async () => {
  const m = await load({ printErr: () => {} });
  const line = "00190.00009 01234.567897 01234.567897 3 11740000123456";
  const [slip, tax] = [m.slipRead(line, "01/08/2025"), m.cpfCheck("111.444.777-35")];
  // An argument larger than the memory the instance started with.
  assert.match(m.slipRead("1".repeat(20_000_000), "01/08/2025").reason, /has 20000000 digits/);
  assert.deepEqual([m.slipRead(line, "01/08/2025"), m.cpfCheck("111.444.777-35")], [slip, tax]);
  assert.match(m.cpfCheck("1".repeat(20_000_000)).reason, /has 20000000 characters/);
  assert.deepEqual(m.cpfCheck("111.444.777-35"), tax);
});

test("PIX payloads built and read: UTF-8 texts, any field order, the templates' fields", () => {
  const built = k.pixBuild({ key: "123E4567-E12B-12D1-A456-426655440000", name: "José Conceição", city: "São Paulo", amount: "7" });
  assert.equal(built.status, Status.OK, built.reason);
  assert.match(built.payload, /0136123e4567-e12b-12d1-a456-426655440000.*54047\.005802BR5914Jose Conceicao6009Sao Paulo/);
  assert.deepEqual(k.pixBuild({ key: "+5561812345678", name: "N", city: "C" }),
    { status: Status.REFUSED, statusName: "refused", payload: "",
      reason: 'korvel_pix_build: the phone key "+5561812345678" is no mobile number: after the area code a mobile number begins with 9' });
  // A received payload: the language template after the additional data,
  // the city in UTF-8 (8 characters, 9 bytes), the check code over the bytes.
  const body = "00020126330014br.gov.bcb.pix01115299822472552040000530398654041.005802BR5913Fulano de Tal" +
    "6008BRASÍLIA62070503***64140002PT0104João6304";
  const crc = (bytes) => {
    let c = 0xffff;
    for (const b of bytes) {
      c ^= b << 8;
      for (let i = 0; i < 8; ++i) c = c & 0x8000 ? ((c << 1) ^ 0x1021) & 0xffff : (c << 1) & 0xffff;
    }
    return c.toString(16).toUpperCase().padStart(4, "0");
  };
  assert.equal(crc(new TextEncoder().encode("123456789")), "29B1");
  const p = k.pixRead(body + crc(new TextEncoder().encode(body)));
  assert.deepEqual(p.problems, []);
  assert.equal(p.status, Status.OK);
  assert.equal(p.city, "BRASÍLIA");
  assert.equal(p.keyKind, "cpf");
  assert.deepEqual(p.extraFields, [{ id: "64.00", value: "PT" }, { id: "64.01", value: "João" }]);
  const bad = k.pixRead(body + "0000");
  assert.equal(bad.valid, false);
  assert.match(bad.problems[0], /^the check code is /);
});

test("slips from a bank's account data build, read back by its table and name a wrong digit", () => {
  const itau = { bank: "341", wallet: "109", agency: "0057", account: "12345", ourNumber: "12345678", dueDate: "15/08/2025", amount: "1234.56" };
  const s = k.slipBuildForBank(itau);
  assert.equal(s.status, Status.OK, s.reason);
  assert.deepEqual({ freeField: s.freeField, dueDate: s.dueDate, layout: s.layout, layouts: s.layouts, ourNumber: s.ourNumber, beneficiary: s.beneficiary },
    { freeField: "1091234567800057123457000", dueDate: "2025-08-15", layout: "standard", layouts: ["standard"], ourNumber: "109/12345678-0", beneficiary: "0057/12345-7" });
  assert.deepEqual(s.bankFields, { wallet: "109", ourNumber: "12345678", agency: "0057", account: "12345", accountDac: "7" });
  const r = k.slipReadForBank(s.printedLine, { refDate: "01/08/2025" });
  assert.deepEqual([r.status, r.valid, r.layout, r.ourNumber, r.bankFields], [Status.OK, true, "standard", s.ourNumber, s.bankFields]);
  // Bradesco's our-number digit 10 is P; the layout named on reading.
  const b = k.slipBuildForBank({ bank: "237", agency: "1", wallet: "19", ourNumber: "00000000001", account: "1", layout: "standard" });
  assert.equal(b.ourNumber, "19/00000000001-P");
  assert.equal(k.slipReadForBank(b.typedLine, { layout: "standard", refDate: "2025-01-01" }).ourNumber, "19/00000000001-P");
  // The slip's own digits hold; the our-number's digit in the free field does not.
  const wrong = k.slipBuild({ bank: "341", dueDate: "15/08/2025", amount: "1234.56", freeField: "1091234567830057123457000" });
  const bad = k.slipReadForBank(wrong.printedLine, { refDate: "01/08/2025" });
  assert.deepEqual([bad.status, bad.valid, bad.problems], [Status.REFUSED, false, ["the our-number's digit is 3, it should be 0"]]);
  assert.equal(bad.bankFields.ourNumber, "12345678");
  // Refusals ride on the object, naming the input.
  const missing = k.slipBuildForBank({ bank: "341", wallet: "109", agency: "0057", account: "12345" });
  assert.equal(missing.status, Status.REFUSED);
  assert.match(missing.reason, /^korvel_bank_slip_build: .*our_number/);
  assert.match(k.slipBuildForBank({ ...itau, color: "red" }).reason, /takes no color/);
  // The table the page's form is made from.
  const itauRow = k.banks().find((x) => x.code === "341");
  assert.deepEqual(itauRow.layouts.map((l) => l.name), ["standard", "wallet_only", "special"]);
  assert.deepEqual(itauRow.layouts[0].inputs.map((i) => i.name), ["wallet", "ourNumber", "agency", "account", "accountDac"]);
  assert.equal(itauRow.layouts[0].inputs[1].width, 8);
});

test("arguments of the wrong type or a call of the wrong shape throw a TypeError naming the function and the argument", async () => {
  const slip = { barcode: "0".repeat(44), printedLine: "" };
  const build = { bank: "001", freeField: "0000001234567890123456789" };
  const utility = { segment: "1", valueKind: "6", value: "1.00", company: "0001", freeField: "1" };
  const cases = [
    // [call, message]
    [() => k.call(undefined), /^call: the function's name is undefined, not a string$/],
    [() => k.call(7, "1"), /^call: the function's name is number, not a string$/],
    [() => k.WMOD10(undefined), /^WMOD10: argument 1 is undefined, not a string$/],
    [() => k.callBytes("WMOD10"), /^callBytes: argument 2 \(the arguments\) is undefined, not an array$/],
    [() => k.callBytes("WMOD10", "1"), /^callBytes: argument 2 \(the arguments\) is string, not an array$/],
    [() => k.callBytes(null, []), /^callBytes: the function's name is null, not a string$/],
    [() => k.describeChecks(undefined), /^describeChecks: the function's name is undefined/],
    [() => k.hasPicture({}), /^hasPicture: the function's name is object/],
    [() => k.picture("I2OF5"), /^picture: argument 2 \(the answer\) is undefined, not a string or a Uint8Array$/],
    [() => k.picture("I2OF5", 5), /^picture: argument 2 \(the answer\) is number/],
    [() => k.slipPicture(undefined), /^slipPicture: argument 1 \(the slip\) is undefined, not an object$/],
    [() => k.slipPicture({ ...slip, barcode: 1 }), /^slipPicture: slip\.barcode is number, not a string$/],
    [() => k.slipRead(undefined), /^slipRead: argument 1 is undefined, not a string$/],
    [() => k.slipRead(23793381286000782713695000063305975520000370000), /^slipRead: argument 1 is number/],
    [() => k.slipRead("1", 2025), /^slipRead: argument 2 \(the reference date\) is number, not a string or undefined$/],
    [() => k.slipBuild(undefined), /^slipBuild: argument 1 \(the parts\) is undefined, not an object$/],
    [() => k.slipBuild("001"), /^slipBuild: argument 1 \(the parts\) is string/],
    [() => k.slipBuild({ ...build, bank: 1 }), /^slipBuild: parts\.bank is number, not a string$/],
    [() => k.slipBuild({ bank: "001" }), /^slipBuild: parts\.freeField is undefined, not a string$/],
    [() => k.slipBuild({ ...build, amount: 12.5 }), /^slipBuild: parts\.amount is number, not a string or undefined$/],
    [() => k.utilityBuild(null), /^utilityBuild: argument 1 \(the parts\) is null, not an object$/],
    [() => k.utilityBuild({ ...utility, company: ["0001"] }), /^utilityBuild: parts\.company is an array, not a string$/],
    [() => k.slipBuildForBank("341"), /^slipBuildForBank: argument 1 \(the inputs\) is string, not an object$/],
    [() => k.slipBuildForBank({ wallet: "109" }), /^slipBuildForBank: inputs\.bank is undefined, not a string$/],
    [() => k.slipBuildForBank({ bank: "341", ourNumber: 12345678 }), /^slipBuildForBank: inputs\.ourNumber is number, not a string$/],
    [() => k.slipBuildForBank({ bank: "341", our_number: "1" }), /^slipBuildForBank: inputs\.our_number is no input name/],
    [() => k.slipReadForBank("1", "01/08/2025"), /^slipReadForBank: argument 2 \(the options\) is string, not an object or undefined$/],
    [() => k.slipReadForBank("1", { layout: 1 }), /^slipReadForBank: options\.layout is number, not a string or undefined$/],
    [() => k.cpfCheck(), /^cpfCheck: argument 1 is undefined, not a string$/],
    [() => k.cnpjComplete(112223330001), /^cnpjComplete: argument 1 is number, not a string$/],
    [() => k.pixRead(undefined), /^pixRead: argument 1 \(the payload\) is undefined, not a string$/],
    [() => k.pixRead("0002\u0000"), /^pixRead: argument 1 \(the payload\) holds a NUL at byte 4/],
    [() => k.pixBuild("key"), /^pixBuild: argument 1 \(the fields\) is string, not an object$/],
    [() => k.pixBuild({ key: "52998224725", city: "C" }), /^pixBuild: fields\.name is undefined, not a string$/],
    [() => k.pixBuild({ key: 52998224725, name: "N", city: "C" }), /^pixBuild: fields\.key is number, not a string or undefined$/],
    [() => k.pixBuild({ key: "52998224725", name: "N", city: "C", once: 1 }), /^pixBuild: fields\.once is number, not a boolean or undefined$/],
    [() => k.setMessageBox("ok"), /^setMessageBox: argument 1 \(the box\) is string, not a function or null$/],
    // A call of the wrong shape: what the extra arguments or the misspelt
    // part meant would be dropped without a word.
    [() => k.slipBuild("001", "9", "15/08/2025", "1.00", "0000001234567890123456789"), /^slipBuild takes 1 argument, not 5$/],
    [() => k.slipBuild({ ...build, due_date: "15/08/2025" }), /^slipBuild: parts\.due_date is none of bank, currency, dueDate, amount, freeField$/],
    [() => k.utilityBuild({ ...utility, kind: "6" }), /^utilityBuild: parts\.kind is none of segment, valueKind, value, company, freeField$/],
    [() => k.slipRead("00190.00009 01234.567897 01234.567897 3 11740000123456", "01/08/2025", "x"), /^slipRead takes at most 2 arguments, not 3$/],
    [() => k.cpfCheck("111.444.777-35", "x"), /^cpfCheck takes 1 argument, not 2$/],
    [() => k.slipReadForBank("1", {}, "x"), /^slipReadForBank takes at most 2 arguments, not 3$/],
    [() => k.slipReadForBank("1", { ref: "01/08/2025" }), /^slipReadForBank: options\.ref is none of refDate, layout$/],
    [() => k.callBytes("WMOD10", ["1"], "x"), /^callBytes takes at most 2 arguments, not 3$/],
    [() => k.picture("I2OF5", "x", "y"), /^picture takes at most 2 arguments, not 3$/],
    [() => k.slipPicture(slip, "x"), /^slipPicture takes 1 argument, not 2$/],
  ];
  for (const [call, message] of cases)
    assert.throws(call, (e) => e instanceof TypeError && message.test(e.message), String(call));
  for (const [options, message] of [
    ["quiet", /^load: argument 1 \(the options\) is string, not an object$/],
    [{ printError: () => {} }, /^load: options\.printError is none of print, printErr, messageBox$/],
    [{ print: "console" }, /^load: options\.print is string, not a function$/],
  ])
    await assert.rejects(load(options), (e) => e instanceof TypeError && message.test(e.message), String(options));
  // Optional parts left out still build, and the instance goes on.
  assert.equal(k.slipBuild({ ...build, dueDate: undefined, amount: null }).status, Status.OK);
  assert.equal(k.slipRead("00190.00009 01234.567897 01234.567897 3 11740000123456", undefined).bank, "001");
  assert.equal(k.WMOD10("123456789"), "7");
});

test("calls in a synchronous loop keep no memory, whatever the name and however they fail", async () => {
  const m = await load({ printErr: () => {} });
  // Unknown names are copied into the module for each call; each copy
  // must be gone when the call returns, also when it throws.
  const calls = [
    (i) => m.call(`NOSUCH${i % 1000}`),
    (i) => m.call(`NOSUCH${i % 1000}`, 1),
    (i) => m.callBytes(`NOSUCH${i % 1000}`, ["1"]),
    (i) => m.describeChecks(`NOSUCH${i % 1000}`),
    (i) => m.hasPicture(`NOSUCH${i % 1000}`),
  ];
  const run = (n) => {
    for (let i = 0; i < n; ++i) {
      try {
        calls[i % calls.length](i);
      } catch {
        // refused: the memory is what this measures
      }
    }
  };
  run(20_000);  // the instance's buffers and the JIT settle first
  const before = process.memoryUsage().rss;
  run(300_000);
  const grown = (process.memoryUsage().rss - before) / 2 ** 20;
  assert.ok(grown < 40, `${grown.toFixed(0)} MiB more after 300000 calls`);
  assert.equal(m.WMOD10("123456789"), "7");
  m.close();
});
