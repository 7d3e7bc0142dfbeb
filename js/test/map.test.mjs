// map(): many calls of one function in batches, each item answering what
// its own call answers.
import { test } from "node:test";
import assert from "node:assert/strict";
import { load, functions, KorvelError, CodePageError, Status } from "../dist/index.js";

// What a single call answers: its text, or its error's status and answer.
function single(k, name, args) {
  try {
    return { status: Status.OK, answer: k.call(name, ...args) };
  } catch (e) {
    assert.ok(e instanceof KorvelError, `${name}: ${e}`);
    return { status: e.status, answer: e.answer, reason: e.reason };
  }
}

test("map answers what single calls answer, for every function's examples", async () => {
  // Two fresh instances: the functions that keep state see the same calls in the same order.
  const one = await load({ printErr: () => {} });
  const many = await load({ printErr: () => {} });
  for (const f of functions) {
    if (f.examplesNeedSetup || f.examples.length === 0) continue;
    const arrays = Array.from({ length: f.count }, (_, j) => f.examples.map((x) => x.args[j]));
    const want = f.examples.map((x) => single(one, f.name, x.args));
    let answers, statuses;
    try {
      answers = many.map(f.name, ...arrays);
      statuses = answers.map(() => Status.OK);
    } catch (e) {
      assert.ok(e instanceof KorvelError, `${f.name}: ${e}`);
      const first = want.findIndex((w) => w.status !== Status.OK);
      assert.equal(e.index, first, f.name);
      assert.equal(e.reason, want[first].reason, f.name);
      ({ answers, statuses } = e);
    }
    assert.deepEqual(answers, want.map((w) => w.answer), f.name);
    assert.deepEqual(statuses, want.map((w) => w.status), f.name);
  }
});

test("map carries runs larger than a batch and answers larger than the answer's buffer", async () => {
  const k = await load();
  const digits = Array.from({ length: 3000 }, (_, i) => String(i * 7919).padStart(47, "9"));
  assert.deepEqual(k.map("WMOD10", digits), digits.map((d) => k.WMOD10(d)));
  // An item refused in the second batch: every item still called, the first refused one named.
  digits[2990] = "12a";
  const want = digits.map((d) => single(k, "WMOD10", [d]));
  assert.throws(() => k.map("WMOD10", digits), (e) => {
    assert.ok(e instanceof KorvelError, String(e));
    assert.deepEqual([e.index, e.status], [2990, Status.OUT_OF_BOUNDS]);
    assert.deepEqual(e.answers, want.map((w) => w.answer));
    assert.deepEqual(e.statuses, want.map((w) => w.status));
    return true;
  });
  // Long answers: many batches of the answer's buffer.
  const numbers = Array.from({ length: 300 }, (_, i) => "987654321".repeat(6).slice(0, 50 + (i % 7)));
  assert.deepEqual(k.map("VALOREXTENSO", numbers), numbers.map((n) => k.VALOREXTENSO(n)));
  assert.deepEqual(k.map("PADLEFT", ["7", "12"], ["5", "3"]), [k.PADLEFT("7", "5"), k.PADLEFT("12", "3")]);
  assert.deepEqual(k.map("WMOD10", []), []);
});

test("map's texts keep every byte: separators, the five bytes without a character, one-character answers", async () => {
  const k = await load();
  const high = "x\x81\x8d\x8f\x90\x9d\u0178\u00e9\u20ac\u00ff";
  // ASCII runs go in one step, any other item by item.
  for (const items of [["", "ab", "c\x01d", "\x01", "12"], ["ab", high, "\x01"]]) {
    assert.deepEqual(k.map("LTRIMM", items), items);
    assert.deepEqual(k.map("LTRIMM", items.map((t) => ` ${t}`)), items);
  }
  // Answers of one character each, and answers of 0 and 2 that take as many bytes.
  assert.deepEqual(k.map("CHR", ["128", "129", "141", "157", "159", "233", "65"]),
    ["\u20ac", "\x81", "\x8d", "\x9d", "\u0178", "\u00e9", "A"]);
  assert.deepEqual(k.map("LTRIMM", ["", "ab"]), ["", "ab"]);
  for (const [bad, message] of [
    [["1", "a\0b"], /^map: LTRIMM: item 1: argument 1: a NUL at index 1/],
    [["1", "2", "\u0100"], /^map: LTRIMM: item 2: argument 1: "\u0100" \(U\+0100\) at index 0 has no code page 1252 byte/],
  ])
    assert.throws(() => k.map("LTRIMM", bad), (e) => e instanceof CodePageError && message.test(e.message));
});

test("map refuses arrays of the wrong shape and unknown functions before calling", async () => {
  const k = await load();
  for (const [args, message] of [
    [[], /argument 1 \(the function's name\) is undefined/],
    [["WMOD10"], /at least one array/],
    [["WMOD10", "123"], /argument 2 is string, not an array/],
    [["PADLEFT", ["1"], ["2", "3"]], /argument 3 has 2 items, argument 2 has 1/],
    [["WMOD10", ["1", 2]], /item 1: argument 1 is number/],
  ])
    assert.throws(() => k.map(...args), (e) => e instanceof TypeError && message.test(e.message), JSON.stringify(args));
  for (const items of [["1"], []]) {
    assert.throws(() => k.map("NOSUCH", items), (e) => e instanceof KorvelError && e.status === Status.NO_SUCH_FUNCTION);
    assert.throws(() => k.map("WMOD10", items, items), (e) => e instanceof KorvelError && e.status === Status.WRONG_ARG_COUNT);
  }
  assert.equal(k.WMOD10("123456789"), "7");  // and the instance goes on
});
