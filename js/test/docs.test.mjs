// The JavaScript the documentation shows, run against the built package.
// Every ```js block of README.md, docs/*.md and js/README.md runs (as
// CommonJS when it calls require), and a statement followed by a comment
// that starts with a JSON value (`k.WMOD10("123456789");  // "7"`) must
// give that value, and must be reached.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const pkg = resolve(dirname(fileURLToPath(import.meta.url)), "..");
const root = resolve(pkg, "..");
const pages = ["README.md", "js/README.md",
  ...readdirSync(join(root, "docs")).filter((f) => f.endsWith(".md")).sort().map((f) => `docs/${f}`)];

// The ```js blocks of a page, each with the line its code starts on.
function jsBlocks(page) {
  const lines = readFileSync(join(root, page), "utf8").split("\n");
  const out = [];
  for (let i = 0; i < lines.length; ++i) {
    if (lines[i] !== "```js") continue;
    const start = i + 1;
    while (++i < lines.length && !lines[i].startsWith("```"));
    out.push({ line: start + 1, code: lines.slice(start, i) });
  }
  return out;
}

// The value a result comment states, or undefined when it states none:
// the whole comment as JSON, or a leading string, number, true, false or
// null followed by a blank (`// "août" (decoded)`).
function stated(comment) {
  const c = comment.trim();
  try {
    return { value: JSON.parse(c) };
  } catch {
    const m = /^("(?:[^"\\]|\\.)*"|true|false|null|-?\d+(?:\.\d+)?)(?=\s|$)/.exec(c);
    return m ? { value: JSON.parse(m[1]) } : undefined;
  }
}

// The block with each stated result turned into a check of it.
function instrument(block) {
  const checks = [];
  const code = block.code.map((text, i) => {
    const m = /^(\s*)(.+?);\s+\/\/ ?(.*)$/.exec(text);
    if (!m || /^(const|let|var|import|return|throw|try|catch|if|for|while)\b|^[{}]/.test(m[2])) return text;
    const s = stated(m[3]);
    if (!s) return text;
    checks.push({ line: block.line + i, code: m[2], value: s.value });
    return `${m[1]}__check(${checks.length - 1}, (${m[2]}));`;
  });
  return { code, checks };
}

const index = pathToFileURL(join(pkg, "dist/index.js")).href;
const cjs = join(pkg, "dist/index.cjs");

test("the documentation's JavaScript runs and answers what its comments say", async () => {
  const dir = mkdtempSync(join(tmpdir(), "korvel32-docs-"));
  let blocks = 0;
  try {
    for (const page of pages) {
      for (const block of jsBlocks(page)) {
        ++blocks;
        const where = `${page}:${block.line}`;
        const { code, checks } = instrument(block);
        let text = code.join("\n").replaceAll('from "korvel32"', `from ${JSON.stringify(index)}`);
        if (code.some((l) => /\brequire\(/.test(l.replace(/\/\/.*$/, "")))) {
          assert.equal(checks.length, 0, `${where}: a CommonJS block states no results`);
          const file = join(dir, `block${blocks}.cjs`);
          writeFileSync(file, text.replaceAll('require("korvel32")', `require(${JSON.stringify(cjs)})`));
          execFileSync(process.execPath, [file], { stdio: "pipe" });
          continue;
        }
        const reached = new Set();
        globalThis.__docCheck = (id, actual) => {
          const c = checks[id];
          assert.deepEqual(actual, c.value, `${page}:${c.line}: ${c.code}`);
          reached.add(id);
        };
        const file = join(dir, `block${blocks}.mjs`);
        writeFileSync(file, `const __check = globalThis.__docCheck;\n${text}\n`);
        await import(pathToFileURL(file).href);
        for (const [id, c] of checks.entries())
          assert.ok(reached.has(id), `${page}:${c.line}: ${c.code} was never run`);
      }
    }
    assert.ok(blocks > 0, "the pages show JavaScript");
  } finally {
    delete globalThis.__docCheck;
    rmSync(dir, { recursive: true, force: true });
  }
});
