// The package as its users get it: `npm pack`, installed offline into an
// empty project, imported from an ES module and required from CommonJS.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const pkg = resolve(dirname(fileURLToPath(import.meta.url)), "..");

test("npm pack's tarball installs offline and answers from ESM, CommonJS and TypeScript's view", () => {
  const dir = mkdtempSync(join(tmpdir(), "korvel32-pack-"));
  try {
    const packed = JSON.parse(execFileSync("npm", ["pack", "--json", "--pack-destination", dir], { cwd: pkg, encoding: "utf8" }));
    const files = packed[0].files.map((f) => f.path).sort();
    for (const f of ["dist/index.js", "dist/index.cjs", "dist/errors.cjs", "dist/functions.cjs", "dist/index.d.ts", "dist/index.d.cts", "dist/korvel32.js", "dist/korvel32.wasm", "dist/functions.js", "package.json", "README.md", "LICENSE"])
      assert.ok(files.includes(f), `${f} in the tarball`);
    assert.ok(!files.some((f) => f.startsWith("test/") || f.startsWith("node_modules/")), "nothing but the package");
    const tarball = join(dir, packed[0].filename);

    const project = join(dir, "project");
    execFileSync("mkdir", ["-p", project]);
    writeFileSync(join(project, "package.json"), JSON.stringify({ name: "user", version: "1.0.0", private: true }));
    execFileSync("npm", ["install", "--offline", "--no-audit", "--no-fund", tarball], { cwd: project, stdio: "pipe" });
    assert.deepEqual(readdirSync(join(project, "node_modules")).filter((n) => !n.startsWith(".")), ["korvel32"]);
    // The package's page and the project's licence, as they are.
    const installed = join(project, "node_modules", "korvel32");
    assert.equal(readFileSync(join(installed, "README.md"), "utf8"), readFileSync(join(pkg, "README.md"), "utf8"));
    assert.equal(readFileSync(join(installed, "LICENSE"), "utf8"), readFileSync(join(pkg, "..", "LICENSE"), "utf8"),
      "js/LICENSE is the project's LICENSE");

    writeFileSync(join(project, "esm.mjs"), `
      import { load, KorvelError } from "korvel32";
      const k = await load();
      let refused;
      try { k.WMOD10(); } catch (e) { refused = e instanceof KorvelError ? e.statusName : String(e); }
      console.log(JSON.stringify([k.WMOD10("123456789"), k.MOISLONG("8"), refused]));
    `);
    // From CommonJS: the same statuses, error classes and table, and the
    // errors the instance throws are instances of them.
    writeFileSync(join(project, "cjs.cjs"), `
      const { load, KorvelError, KorvelEnded, CodePageError, Status, functions } = require("korvel32");
      load().then((k) => {
        const caught = (f) => { try { f(); } catch (e) { return e; } };
        const refused = caught(() => k.WMOD97("12345"));
        const cp = caught(() => k.MINMAI("\u65e5\u672c"));
        console.log(JSON.stringify([k.WMOD10("7992739871"), k.EAN13("400638133393").length > 0,
          refused instanceof KorvelError && refused.status === Status.REFUSED,
          cp instanceof CodePageError && cp instanceof TypeError && cp.character, typeof KorvelEnded,
          functions.length]));
      });
    `);
    // Both entries in one process, in either order: one set of classes.
    const both = `
      import { createRequire } from "node:module";
      const cjs = () => createRequire(import.meta.url)("korvel32");
      const esm = () => import("korvel32");
      const [first, second] = process.argv[2] === "cjs" ? [cjs(), await esm()] : [await esm(), cjs()];
      const k = await second.load();
      let e;
      try { k.WMOD97("12345"); } catch (x) { e = x; }
      console.log(JSON.stringify(["KorvelError", "KorvelEnded", "CodePageError", "Status"].map((n) => first[n] === second[n])
        .concat(e instanceof first.KorvelError)));
    `;
    writeFileSync(join(project, "both.mjs"), both);
    const run = (file, ...args) => JSON.parse(execFileSync(process.execPath, [file, ...args], { cwd: project, encoding: "utf8" }));
    assert.deepEqual(run("esm.mjs"), ["7", "ao\u00fbt", "wrong argument count"]);
    assert.deepEqual(run("cjs.cjs"), ["3", true, true, "\u65e5", "function", 131]);
    for (const order of ["cjs", "esm"]) assert.deepEqual(run("both.mjs", order), [true, true, true, true, true], order);

    // The declarations, from an ES module and from CommonJS, against what
    // the package exports; each error the examples expect must be one.
    for (const f of readdirSync(join(pkg, "test", "types"))) copyFileSync(join(pkg, "test", "types", f), join(project, f));
    const tsc = join(pkg, "node_modules", "typescript", "bin", "tsc");
    try {
      execFileSync(process.execPath, [tsc, "-p", project], { cwd: project, encoding: "utf8" });
    } catch (e) {
      assert.fail(`tsc: ${e.stdout}${e.stderr}`);
    }
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
