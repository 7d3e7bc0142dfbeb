// The page in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core, the page served on 127.0.0.1 by a small static server.
// It calls a function of every family through its form, reads a typed
// line in the slip panel, and reads the barcode it draws back from a
// screenshot with zbarimg. The screenshots are kept in
// build-wasm/artifacts/.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createServer } from "node:http";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const artifacts = join(root, "build-wasm", "artifacts");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".json": "application/json", ".svg": "image/svg+xml",
};

// Files under the repository's root, nothing outside it. Under
// /without-dist/ the same files but js/dist/, as a checkout that has not
// built it.
function serve(req, res) {
  let path = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
  if (path.startsWith("/without-dist/")) {
    path = path.slice("/without-dist".length);
    if (path.startsWith("/js/dist/")) {
      res.writeHead(404).end();
      return;
    }
  }
  let file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) {
    res.writeHead(403).end();
    return;
  }
  try {
    if (statSync(file).isDirectory()) file = join(file, "index.html");
    const body = readFileSync(file);
    res.writeHead(200, { "content-type": types[extname(file)] || "application/octet-stream" }).end(body);
  } catch {
    res.writeHead(404).end();
  }
}

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error("no chromium on PATH: scripts/deps.sh --web installs it");
}

let server, browser, page, profile;
const problems = [];

before(async () => {
  server = createServer(serve);
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  profile = mkdtempSync(join(tmpdir(), "korvel32-chromium-"));
  const args = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile });
  page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 2 });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("console", (m) => { if (m.type() === "error") problems.push(`console: ${m.text()}`); });
  page.on("dialog", (d) => d.accept());
  await page.goto(`http://127.0.0.1:${server.address().port}/web/`, { waitUntil: "load" });
  await page.waitForSelector("body[data-ready]", { timeout: 30_000 });
  assert.equal(await page.$eval("body", (b) => b.dataset.ready), "true",
    await page.$eval("#loading", (e) => e.textContent).catch(() => ""));
  mkdirSync(artifacts, { recursive: true });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

// Types the arguments into a function's form, as a person would.
async function fill(name, args) {
  const card = await page.$(`#fn-${name}`);
  assert.ok(card, `${name} has a form`);
  for (let i = 0; i < args.length; ++i) {
    const input = await card.$(`input[name="arg${i + 1}"]`);
    await input.click({ clickCount: 3 });
    await input.press("Backspace");
    await input.type(args[i]);
  }
  if (await card.$("button[type=submit]")) await (await card.$("button[type=submit]")).click();
  return card;
}

async function result(card) {
  return card.evaluate((c) => ({
    answer: c.querySelector(".answer").textContent,
    status: c.querySelector(".status").textContent,
    reason: c.querySelector(".reason").textContent,
  }));
}

// As many functions as the table of functions has rows.
const tableCount = readFileSync(new URL("../../src/frame/functions.tsv", import.meta.url), "utf8")
  .split("\n").filter((l) => l && !l.startsWith("#")).length;

test("the page lists every function by family, and the search box narrows it", async () => {
  assert.equal(await page.$$eval("article.fn", (a) => a.length), tableCount);
  assert.ok((await page.$$eval("nav a", (a) => a.length)) >= 7);
  await page.type("#search", "modulus 11");
  const shown = await page.$$eval("article.fn:not([hidden])", (a) => a.map((e) => e.id));
  assert.ok(shown.includes("fn-WMOD11") && !shown.includes("fn-EAN13"), shown.join(" "));
  assert.match(await page.$eval("#count", (e) => e.textContent), new RegExp(`^${shown.length} of ${tableCount}`));
  await page.click("#search", { clickCount: 3 });
  await page.keyboard.press("Backspace");
  assert.equal(await page.$$eval("article.fn:not([hidden])", (a) => a.length), tableCount);
});

test("a function of every family answers through its form as you type", async () => {
  const cases = [
    // [function, arguments, answer as shown, status]
    ["NUMPARAM", ["wmod10"], '"1"', "ok"],
    ["WMOD10", ["7992739871"], '"3"', "ok"],
    ["EAN13", ["590123412345"], null, "ok"],
    ["SHIFTDT", ["12/25/24", "1", "3", "10"], '"01/04/2025"', "ok"],
    ["VALOREXTENSO", ["1234567"], '"um milh\u00e3o duzentos e trinta e quatro mil quinhentos e sessenta e sete"', "ok"],
    ["GETSTR", ["ABCDEF", "2", "3"], '"BCD"', "ok"],
    ["RESEARCH", ["2", "AB00000000CD00000000"], '"CD"', "ok"],
    ["I2OF5", ["1234", "3"], null, "outside the bounds"],
  ];
  const families = new Set();
  for (const [name, args, answer, status] of cases) {
    const got = await result(await fill(name, args));
    if (answer !== null) assert.equal(got.answer, answer, name);
    assert.equal(got.status, status, `${name}: ${got.reason}`);
    if (status === "ok") assert.equal(got.reason, "", name);
    else assert.match(got.reason, /^I2OF5: /);
    families.add(await page.$eval(`#fn-${name}`, (c) => c.dataset.search.split(" ").at(-1)));
  }
  assert.equal(families.size, 7, [...families].join(" "));
  assert.deepEqual(problems, []);
});

test("the slip panel reads a pasted typed line and judges each check digit", async () => {
  const line = "00190.00009 01234.567897 01234.567897 3 11740000123456";
  await page.type("#slip-ref", "01/08/2025");
  const paste = async (text) => {
    await page.$eval("#slip-text", (t, v) => {
      t.value = v;
      t.dispatchEvent(new Event("input", { bubbles: true }));
    }, text);
    return page.$eval("#slip-result", (r) => ({
      verdict: r.querySelector("#slip-verdict").textContent,
      digits: [...r.querySelectorAll("#slip-digits tr[data-digit]")].map((tr) => [tr.dataset.digit, tr.lastChild.textContent]),
      due: [...r.querySelectorAll("#slip-fields tr")].find((tr) => tr.firstChild.textContent === "Due date")?.lastChild.textContent,
      svg: !!r.querySelector("#slip-picture svg"),
    }));
  };
  const good = await paste(line);
  assert.equal(good.verdict, "A valid collection slip");
  assert.deepEqual(good.digits.map(([, v]) => v), ["correct", "correct", "correct", "correct"]);
  assert.equal(good.due, "2025-08-15");
  assert.ok(good.svg);
  const bad = await paste(line.replace("01234.567897 3", "01234.567890 3"));
  assert.equal(bad.verdict, "An invalid collection slip");
  assert.deepEqual(bad.digits.map(([name, v]) => [name, v === "correct"]),
    [["first field", true], ["second field", true], ["third field", false], ["general (barcode)", true]]);
  // A typo in the second field fails the general digit with it; its one
  // mend is offered, and taking it reads the slip meant.
  const typo = await paste(line.replace("01234.567897 0", "05234.567897 0"));
  assert.deepEqual(typo.digits.map(([name, v]) => [name, v === "correct"]),
    [["first field", true], ["second field", false], ["third field", true], ["general (barcode)", false]]);
  assert.equal(typo.digits[3][1], "fails with the second field");
  assert.deepEqual(await page.$$eval("#slip-mend button", (b) => b.map((x) => x.textContent)), [line]);
  await page.click("#slip-mend button");
  assert.equal(await page.$eval("#slip-verdict", (v) => v.textContent), "A valid collection slip");
  assert.equal(await page.$eval("#slip-text", (t) => t.value), line);
  await paste(line);
  const shot = join(artifacts, "slip-panel.png");
  await (await page.$("#slip")).screenshot({ path: shot });
  assert.match(execFileSync("zbarimg", ["--quiet", shot], { encoding: "utf8" }), /^I2\/5:00193117400001234560000001234567890123456789$/m);
});

test("a barcode function draws its barcode, and zbarimg reads it from a screenshot", async () => {
  const card = await fill("EAN13", ["590123412345"]);
  await card.waitForSelector(".picture svg");
  await card.evaluate((c) => c.scrollIntoView());
  const shot = join(artifacts, "page-with-barcode.png");
  await page.screenshot({ path: shot });
  const picture = join(artifacts, "ean13.png");
  await (await card.$(".picture svg")).screenshot({ path: picture });
  for (const file of [picture, shot]) {
    const read = execFileSync("zbarimg", ["--quiet", file], { encoding: "utf8" });
    assert.match(read, /^EAN-13:5901234123457$/m, file);
  }
});

test("a page that cannot load the module says why and what to do", async () => {
  const cases = [
    // [address, what the page says]
    [pathToFileURL(join(root, "web", "index.html")).href, /open it through a web server.*python3 -m http\.server/],
    [`http://127.0.0.1:${server.address().port}/without-dist/web/`, /build it with scripts\/build-wasm\.sh/],
  ];
  for (const [address, message] of cases) {
    const p = await browser.newPage();
    try {
      await p.goto(address, { waitUntil: "load" });
      await p.waitForSelector("body[data-ready]", { timeout: 30_000 });
      assert.equal(await p.$eval("body", (b) => b.dataset.ready), "failed", address);
      assert.match(await p.$eval("#loading", (e) => e.textContent), message, address);
    } finally {
      await p.close();
    }
  }
});
