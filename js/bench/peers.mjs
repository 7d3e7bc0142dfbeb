// The package's per-call speed side by side with the npm packages that do
// the same checks, and map()'s per-item speed beside a plain JavaScript
// loop computing the same check digits, measured in one run: the
// contenders take turns in rounds (a few thousand calls each), and each
// figure is the median of its rounds, so a slow moment of the machine
// falls on all of them alike.
//
// Last, what the JavaScript side adds to a call: each export timed alone
// (its arguments written once) beside the package's call, valid and
// invalid inputs apart.
//
//   node js/bench/peers.mjs [ROUNDS]
import { createRequire } from "node:module";
import { readFile } from "node:fs/promises";
import { load } from "../dist/index.js";
import createKorvelModule from "../dist/korvel32.js";

const require = createRequire(import.meta.url);
const bu = require("@brazilian-utils/brazilian-utils");
const { cpf, cnpj } = require("cpf-cnpj-validator");
let pixUtils = null;
try {
  pixUtils = require("pix-utils");
} catch {
  // not installed: the PIX row is left out
}

const rounds = Number(process.argv[2] || 15);
const k = await load();

// Inputs: valid numbers completed by the library, one in four spoilt.
const digits = (i, n) => Array.from({ length: n }, (_, j) => String((i * 7 + j * 13 + ((i * j) % 11)) % 10)).join("");
const spoil = (s, i) => (i % 4 === 3 ? s.slice(0, -1) + String((Number(s.at(-1)) + 1) % 10) : s);
const cpfs = Array.from({ length: 256 }, (_, i) => spoil(k.cpfComplete(digits(i + 1, 9)).number, i));
const cnpjs = Array.from({ length: 256 }, (_, i) => spoil(k.cnpjComplete(digits(i + 1, 12)).number, i));
const lines = Array.from({ length: 256 }, (_, i) => {
  const s = k.slipBuild({ bank: "341", dueDate: "2027-03-15", amount: `${i + 1}.50`, freeField: digits(i, 25) });
  return spoil(s.typedLine, i);
});

const rows = [
  ["CPF", cpfs, {
    "korvel32 cpfCheck": (x) => k.cpfCheck(x).valid,
    "brazilian-utils isValidCpf": (x) => bu.isValidCpf(x),
    "cpf-cnpj-validator cpf.isValid": (x) => cpf.isValid(x),
  }],
  ["CNPJ", cnpjs, {
    "korvel32 cnpjCheck": (x) => k.cnpjCheck(x).valid,
    "brazilian-utils isValidCnpj": (x) => bu.isValidCnpj(x),
    "cpf-cnpj-validator cnpj.isValid": (x) => cnpj.isValid(x),
  }],
  ["slip (typed line)", lines, {
    "korvel32 slipRead": (x) => k.slipRead(x, "2027-01-01").valid,
    "brazilian-utils isValidBoleto": (x) => bu.isValidBoleto(x),
  }],
];

if (typeof k.pixRead === "function" && pixUtils) {
  const payloads = Array.from({ length: 64 }, (_, i) => pixUtils.createStaticPix({
    merchantName: "Loja Exemplo", merchantCity: "Sao Paulo", pixKey: `chave${i}@exemplo.com.br`,
    infoAdicional: "Pedido", transactionAmount: i + 1.25,
  }).toBRCode());
  rows.push(["PIX payload", payloads, {
    "korvel32 pixRead": (x) => k.pixRead(x).valid,
    "pix-utils parsePix": (x) => !pixUtils.hasError(pixUtils.parsePix(x)),
  }]);
}

// The contenders must agree on every input, or the race means nothing.
for (const [what, inputs, fns] of rows)
  for (const x of inputs) {
    const answers = Object.values(fns).map((f) => f(x));
    if (answers.some((a) => a !== answers[0]))
      throw new Error(`${what}: the contenders disagree on ${x}: ${answers.join(", ")}`);
  }

function batch(fn, inputs, n) {
  const mask = inputs.length - 1;
  let sink = 0;
  const t = process.hrtime.bigint();
  for (let i = 0; i < n; ++i) if (fn(inputs[i & mask])) ++sink;
  const ns = Number(process.hrtime.bigint() - t) / n;
  if (sink < 0) throw new Error("unreachable");
  return ns;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

for (const [what, inputs, fns] of rows) {
  const names = Object.keys(fns);
  const times = Object.fromEntries(names.map((n) => [n, []]));
  for (const n of names) batch(fns[n], inputs, 20_000);  // warm up
  for (let r = 0; r < rounds; ++r)
    for (let j = 0; j < names.length; ++j) {
      const n = names[(r + j) % names.length];
      times[n].push(batch(fns[n], inputs, 5_000));
    }
  const medians = names.map((n) => [n, median(times[n])]);
  const best = Math.min(...medians.filter(([n]) => !n.startsWith("korvel32")).map(([, t]) => t));
  console.log(`${what}:`);
  for (const [n, t] of medians)
    console.log(`  ${n.padEnd(34)} ${(t / 1000).toFixed(2).padStart(6)} µs  ${(t / best).toFixed(2)}x the fastest peer`);
}

// map() against a plain JavaScript loop: WMOD10 (modulus 10, weights 2, 1
// from the right, a product above 9 less 9) over typed lines' 47 digits.
{
  const luhn = (d) => {
    let sum = 0;
    let weight = 2;
    for (let i = d.length - 1; i >= 0; --i) {
      let p = (d.charCodeAt(i) - 48) * weight;
      if (p > 9) p -= 9;
      sum += p;
      weight = 3 - weight;
    }
    return String((10 - (sum % 10)) % 10);
  };
  const items = Array.from({ length: 1024 }, (_, i) => digits(i, 47));
  const fns = {
    "korvel32 map(\"WMOD10\", items)": () => k.map("WMOD10", items),
    "JavaScript loop": () => {
      const out = new Array(items.length);
      for (let i = 0; i < items.length; ++i) out[i] = luhn(items[i]);
      return out;
    },
  };
  const [mine, loop] = Object.values(fns).map((f) => f());
  for (let i = 0; i < items.length; ++i)
    if (mine[i] !== loop[i]) throw new Error(`map: the contenders disagree on ${items[i]}: ${mine[i]}, ${loop[i]}`);
  const perItem = (fn, runs) => {
    const t = process.hrtime.bigint();
    let sink = 0;
    for (let r = 0; r < runs; ++r) sink += fn().length;
    if (sink !== runs * items.length) throw new Error("lost answers");
    return Number(process.hrtime.bigint() - t) / (runs * items.length);
  };
  const names = Object.keys(fns);
  const times = Object.fromEntries(names.map((n) => [n, []]));
  for (const n of names) perItem(fns[n], 50);  // warm up
  for (let r = 0; r < rounds; ++r)
    for (let j = 0; j < names.length; ++j) {
      const n = names[(r + j) % names.length];
      times[n].push(perItem(fns[n], 20));
    }
  const best = median(times["JavaScript loop"]);
  console.log("WMOD10 on 47 digits, per item:");
  for (const n of names) {
    const t = median(times[n]);
    console.log(`  ${n.padEnd(34)} ${t.toFixed(0).padStart(6)} ns  ${(t / best).toFixed(2)}x the JavaScript loop`);
  }
}

// The JavaScript side of a call: the export alone, on inputs written into
// the module once, beside the package's call on the same inputs.
{
  const wasm = await WebAssembly.compile(await readFile(new URL("../dist/korvel32.wasm", import.meta.url)));
  const M = await createKorvelModule({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm));
      return {};
    },
    print: () => {},
    printErr: () => {},
  });
  const session = M._korvel_session_new();
  const out = M._malloc(64 * 1024);
  const ref = M._malloc(16);
  M.HEAPU8.set(new TextEncoder().encode("2027-01-01\0"), ref);
  const placed = (inputs) => inputs.map((x) => {
    const p = M._malloc(x.length + 1);
    M.HEAPU8.set(new TextEncoder().encode(`${x}\0`), p);
    return p;
  });
  const half = (inputs, valid, check) => {
    const list = inputs.filter((x) => check(x) === valid);
    while (list.length < 256) list.push(...list.slice(0, 256 - list.length));
    return list;
  };
  const cases = [
    ["cpfCheck", cpfs, (x) => k.cpfCheck(x), (p) => M._korvel_cpf_check(session, p, out)],
    ["cnpjCheck", cnpjs, (x) => k.cnpjCheck(x), (p) => M._korvel_cnpj_check(session, p, out)],
    ["slipRead", lines, (x) => k.slipRead(x, "2027-01-01"), (p) => M._korvel_slip_read(session, p, ref, out)],
  ];
  const time = (fn, inputs, n) => {
    const mask = inputs.length - 1;
    let sink = 0;
    const t = process.hrtime.bigint();
    for (let i = 0; i < n; ++i) sink += fn(inputs[i & mask]) ? 1 : 0;
    const ns = Number(process.hrtime.bigint() - t) / n;
    if (sink < 0) throw new Error("unreachable");
    return ns;
  };
  console.log("the JavaScript side of a call (the call less its export alone):");
  for (const [what, inputs, full, bare] of cases)
    for (const valid of [true, false]) {
      const texts = half(inputs, valid, (x) => full(x).valid);
      const ptrs = placed(texts);
      // A slow input (a spoilt slip's mend search) takes fewer calls a round.
      const n = Math.max(200, Math.min(5_000, Math.round(2e6 / time(full, texts, 200))));
      const fulls = [], bares = [];
      time(full, texts, n);
      time(bare, ptrs, n);
      for (let r = 0; r < rounds; ++r) {
        fulls.push(time(full, texts, n));
        bares.push(time(bare, ptrs, n));
      }
      const [f, b] = [median(fulls), median(bares)];
      console.log(`  ${`${what} ${valid ? "valid" : "invalid"}`.padEnd(20)} call ${f.toFixed(0).padStart(6)} ns, ` +
        `export alone ${b.toFixed(0).padStart(6)} ns, JavaScript ${(f - b).toFixed(0).padStart(5)} ns`);
    }
}
