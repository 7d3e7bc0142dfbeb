// The page in a real browser: Debian's Chromium, headless, driven by
// puppeteer-core, the page served on 127.0.0.1 by a small static server.
// It calls a function of every family through its form, reads a typed
// line in the slip panel and a payload in the PIX panel, and reads the
// barcode and the QR code they draw back from screenshots with zbarimg,
// at a desktop's width and a phone's. The screenshots are kept in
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
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css",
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
  // Each family's count is of what the search found, and a family it
  // found nothing in is not offered.
  const links = await page.$$eval("nav a:not([hidden])", (a) => a.map((e) => [e.firstChild.textContent, e.querySelector(".tally")?.textContent]));
  const tallies = links.filter(([, t]) => t !== undefined);
  assert.equal(tallies.reduce((sum, [, t]) => sum + Number(t.split(" ")[0]), 0), shown.length, JSON.stringify(links));
  assert.ok(tallies.every(([, t]) => !t.startsWith("0 ")), JSON.stringify(links));
  assert.ok(!(await page.$eval("#slip", (e) => e.checkVisibility())), "the slip panel is no hit for modulus 11");
  await page.click("#search", { clickCount: 3 });
  await page.keyboard.press("Backspace");
  assert.equal(await page.$$eval("article.fn:not([hidden])", (a) => a.length), tableCount);
  const order = await page.$$eval("nav a", (a) => a.map((e) => e.firstChild.textContent));
  assert.deepEqual(order.slice(0, 2), ["Bank and utility slips", "PIX"]);
  assert.equal(order.at(-1), "Catalogue and functions that do no work");
});

test("the forms' labels are words, the argument's name under the pointer", async () => {
  const labels = await page.$eval("#fn-EXTENSOMOEDA", (c) => [...c.querySelectorAll("label")].map((l) => [l.firstChild.textContent, l.title]));
  assert.deepEqual(labels, [["Cents", "cents"], ["Currency (singular)", "currency_one"], ["Currency (plural)", "currency_many"],
    ["Cent (singular)", "cent_one"], ["Cents (plural)", "cent_many"]]);
  assert.deepEqual(await page.$$eval("#slip-build label", (l) => l.map((e) => e.firstChild.textContent)),
    ["Bank", "Due date", "Amount", "Free field"]);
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
      mark: r.querySelector("#slip-picture .void-mark")?.checkVisibility() ? r.querySelector("#slip-picture .void-mark").textContent : "",
      text: r.textContent,
    }));
  };
  const good = await paste(line);
  assert.equal(good.verdict, "A valid collection slip");
  assert.deepEqual(good.digits.map(([, v]) => v), ["correct", "correct", "correct", "correct"]);
  assert.equal(good.due, "15/08/2025");
  assert.ok(good.svg);
  assert.equal(good.mark, "");
  const bad = await paste(line.replace("01234.567897 3", "01234.567890 3"));
  assert.equal(bad.verdict, "An invalid collection slip");
  assert.deepEqual(bad.digits.map(([name, v]) => [name, v === "correct"]),
    [["first field", true], ["second field", true], ["third field", false], ["general (barcode)", true]]);
  // Drawn under the mark, its problem said once, and no scanner reads it.
  assert.equal(bad.mark, "INVALID - do not print");
  const problem = bad.digits[2][1];
  assert.equal(bad.text.split(problem).length - 1, 1, bad.text);
  for (const [width, name] of [[1280, "slip-invalid.png"], [390, "slip-invalid-phone.png"]]) {
    await page.setViewport({ width, height: 900, deviceScaleFactor: 2 });
    const shot = join(artifacts, name);
    await (await page.$("#slip")).screenshot({ path: shot });
    assert.throws(() => execFileSync("zbarimg", ["--quiet", shot], { encoding: "utf8", stdio: "pipe" }), shot);
  }
  await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 2 });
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

test("the bank panel offers the chosen bank's inputs and builds its slip", async () => {
  await page.select("#bank-code", "237");
  const names = await page.$$eval("#bank-inputs input", (is) => is.map((i) => i.name));
  assert.deepEqual(names, ["agency", "wallet", "ourNumber", "account"]);
  const values = { agency: "1", wallet: "19", ourNumber: "00000000001", account: "1" };
  for (const [name, value] of Object.entries(values)) {
    await page.$eval(`#bank-inputs input[name=${name}]`, (i) => { i.value = ""; });
    await page.type(`#bank-inputs input[name=${name}]`, value);
  }
  await page.click("#bank-form button[type=submit]");
  assert.equal(await page.$eval("#bank-our-number", (td) => td.textContent), "19/00000000001-P");
  const line = await page.$eval("#bank-typed-line", (td) => td.textContent);
  const shot = join(artifacts, "bank-panel.png");
  await (await page.$("#bank")).screenshot({ path: shot });
  const read = execFileSync("zbarimg", ["--quiet", shot], { encoding: "utf8" }).match(/^I2\/5:(\d{44})$/m);
  assert.ok(read, "no barcode read from the bank panel");
  assert.equal(read[1].slice(0, 3), "237");
  assert.equal(read[1].slice(19), "0001190000000000100000010");  // agency, wallet, our number, account, 0
  assert.match(line, /^237\d/);
  // An input that does not fit is refused by its name on the page.
  await page.type("#bank-inputs input[name=wallet]", "123");
  await page.click("#bank-form button[type=submit]");
  assert.match(await page.$eval("#bank-problems", (u) => u.textContent), /wallet/);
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

test("the PIX panel builds a payload, draws its QR code, and reads a pasted one with its problems", async () => {
  const set = async (selector, value) => {
    await page.click(selector, { clickCount: 3 });
    await page.keyboard.press("Backspace");
    await page.type(selector, value);
  };
  await set('#pix-build input[name="key"]', "123.456.789-09");
  await set('#pix-build input[name="name"]', "Jos\u00e9 da Silva");
  await set('#pix-build input[name="amount"]', "10,50");
  await page.click("#pix-build button");
  await page.waitForSelector("#pix-qr svg");
  const payload = await page.$eval("#pix-text", (t) => t.value);
  assert.match(payload, /^000201.*5913Jose da Silva.*6304[0-9A-F]{4}$/);
  assert.equal(await page.$eval("#pix-verdict", (e) => e.textContent), "A valid PIX payload");
  for (const [width, name] of [[1280, "pix-panel.png"], [390, "pix-panel-phone.png"]]) {
    await page.setViewport({ width, height: 900, deviceScaleFactor: 2 });
    const shot = join(artifacts, name);
    await (await page.$("#pix")).screenshot({ path: shot });
    assert.equal(execFileSync("zbarimg", ["--quiet", "--raw", shot], { encoding: "utf8" }).trim(), payload, shot);
  }
  await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 2 });

  await page.$eval("#pix-text", (t, v) => {
    t.value = v;
    t.dispatchEvent(new Event("input", { bubbles: true }));
  }, payload.slice(0, -4) + "0000");
  await page.waitForSelector("#pix-qr .void-mark");
  assert.equal(await page.$eval("#pix-verdict", (e) => e.textContent), "An invalid PIX payload");
  assert.match(await page.$eval("#pix-result .problems", (e) => e.textContent), /check code/);

  // A received payload: its city in UTF-8, a language template before the check code.
  const body = "00020126330014br.gov.bcb.pix0111123456789095204000053039865802BR5913Fulano de Tal" +
    "6008BRAS\u00cdLIA62070503***64140002PT0104Jo\u00e3o6304";
  let crc = 0xffff;
  for (const b of new TextEncoder().encode(body)) {
    crc ^= b << 8;
    for (let i = 0; i < 8; ++i) crc = crc & 0x8000 ? ((crc << 1) ^ 0x1021) & 0xffff : (crc << 1) & 0xffff;
  }
  await page.$eval("#pix-text", (t, v) => {
    t.value = v;
    t.dispatchEvent(new Event("input", { bubbles: true }));
  }, body + crc.toString(16).toUpperCase().padStart(4, "0"));
  await page.waitForSelector("#pix-qr svg");
  assert.equal(await page.$eval("#pix-verdict", (e) => e.textContent), "A valid PIX payload");
  const rows = await page.$$eval("#pix-fields tr", (trs) => trs.map((tr) => tr.textContent));
  assert.ok(rows.includes("CityBRAS\u00cdLIA"), rows.join(" | "));
  assert.ok(rows.includes("Field 64.01Jo\u00e3o"), rows.join(" | "));
});

test("at a phone's width the header, the families and the panels fit", async () => {
  for (const width of [360, 390, 412]) {
    await page.setViewport({ width, height: 800, deviceScaleFactor: 2 });
    await page.evaluate(() => window.scrollTo(0, 0));
    const fit = await page.evaluate(() => {
      const inside = (e) => { const r = e.getBoundingClientRect(); return r.width > 0 && r.left >= 0 && r.right <= innerWidth; };
      return {
        overflow: document.documentElement.scrollWidth - innerWidth,
        count: inside(document.querySelector("#count")),
        search: inside(document.querySelector("#search")),
        families: [...document.querySelectorAll("nav a:not([hidden])")].filter(inside).length,
        panels: [...document.querySelectorAll(".panel")].every(inside),
      };
    });
    assert.deepEqual(fit, { overflow: 0, count: true, search: true, families: fit.families, panels: true }, `at ${width} px`);
    assert.ok(fit.families >= 10, `at ${width} px only ${fit.families} families are in sight`);
    if (width === 390) await page.screenshot({ path: join(artifacts, "page-phone.png") });
  }
  await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 2 });
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: join(artifacts, "page-desktop.png") });
});

test("nothing went to the console as an error", () => {
  assert.deepEqual(problems, []);
});
