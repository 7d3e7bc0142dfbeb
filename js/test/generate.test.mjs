// The generator takes whatever argument names the help's rows give: any
// text becomes a parameter name, missing names are made up, and the
// examples' bytes come out as the characters of their code page.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const generator = new URL("../scripts/generate.mjs", import.meta.url).pathname;

test("argument names of any shape become parameters; examples decode by code page", async () => {
  const dir = mkdtempSync(join(tmpdir(), "korvel-generate-"));
  const row = (name, count, args, extra = {}) => ({
    name, count, family: "Test", heading: "", answer: "", also: "", writes: "", state: "", summary: `${name} summary`,
    args, answer_cp850: false, examples_need_setup: false, examples: [], ...extra });
  const rows = [
    row("ONE", 3, ["due date (DD/MM/YYYY)", "class", "2nd"]),
    row("TWO", 3, ["text", "text"]),
    row("NONE", 2, []),
    row("MONTH", 1, ["month"], { answer_cp850: true, examples: [{ args: ["\u00e9t\u0080"], answer: "f\u0082vrier" }, { args: ["x"], answer: null }] }),
  ];
  writeFileSync(join(dir, "help.json"), JSON.stringify(rows));
  // The generated module is ES, as the package's package.json tells Node;
  // without one beside it Node 18 would read it as CommonJS.
  writeFileSync(join(dir, "package.json"), JSON.stringify({ type: "module" }));
  execFileSync(process.execPath, [generator, join(dir, "help.json"), dir]);
  const types = readFileSync(join(dir, "index.d.ts"), "utf8");
  assert.match(types, /ONE\(dueDateDDMMYYYY: string, class_: string, arg3: string\): string;/);
  assert.match(types, /TWO\(text: string, text2: string, arg3: string\): string;/);
  assert.match(types, /NONE\(arg1: string, arg2: string\): string;/);
  const { functions } = await import(join(dir, "functions.js"));
  assert.deepEqual(functions.find((f) => f.name === "NONE").args, ["arg1", "arg2"]);
  const month = functions.find((f) => f.name === "MONTH");
  // Arguments in code page 1252, the answer in 850 (0x82 is an e acute there).
  assert.deepEqual(month.examples, [{ args: ["\u00e9t\u20ac"], answer: "f\u00e9vrier" }, { args: ["x"], answer: null }]);
});
