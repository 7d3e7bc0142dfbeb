// Speed of the WebAssembly build in Node:
//  - WMOD10 on 47 digits through the package against a plain JavaScript
//    loop that computes the same check digit (the ratio of the two);
//  - a batch of 1,000,000 calls, each through the checked interface.
//
//   node js/bench/speed.mjs [CALLS]
import { load } from "../dist/index.js";

const calls = Number(process.argv[2] || 1_000_000);
const k = await load();

// Modulus 10, weights 2,1 from the right, digit sums: the typed line's
// field check digit.
function luhn(digits) {
  let sum = 0;
  let weight = 2;
  for (let i = digits.length - 1; i >= 0; --i) {
    let p = (digits.charCodeAt(i) - 48) * weight;
    if (p > 9) p -= 9;
    sum += p;
    weight = 3 - weight;
  }
  return String((10 - (sum % 10)) % 10);
}

const inputs = Array.from({ length: 1024 }, (_, i) =>
  Array.from({ length: 47 }, (_, j) => String((i * 7 + j * 13 + ((i * j) % 11)) % 10)).join(""));
for (const d of inputs)
  if (k.WMOD10(d) !== luhn(d)) throw new Error(`the loop and WMOD10 disagree on ${d}`);

function time(fn, n) {
  for (let i = 0; i < 10_000; ++i) fn(inputs[i & 1023]);  // warm up
  const t = process.hrtime.bigint();
  let sink = 0;
  for (let i = 0; i < n; ++i) sink += fn(inputs[i & 1023]).length;
  const ns = Number(process.hrtime.bigint() - t);
  if (sink !== n) throw new Error("lost answers");
  return ns / n;
}

const n = 1_000_000;
const wasmNs = time((d) => k.WMOD10(d), n);
const jsNs = time(luhn, n);
console.log(`WMOD10 on 47 digits: wasm ${wasmNs.toFixed(0)} ns a call, JavaScript loop ${jsNs.toFixed(0)} ns; ` +
  `ratio ${(wasmNs / jsNs).toFixed(1)}x`);

// The same through map(): one crossing for a batch of items.
{
  for (let r = 0; r < 20; ++r) k.map("WMOD10", inputs);
  const rounds = 500;
  const t = process.hrtime.bigint();
  let sink = 0;
  for (let r = 0; r < rounds; ++r) sink += k.map("WMOD10", inputs).length;
  const mapNs = Number(process.hrtime.bigint() - t) / (rounds * inputs.length);
  if (sink !== rounds * inputs.length) throw new Error("lost answers");
  console.log(`WMOD10 through map: ${mapNs.toFixed(0)} ns an item, ${(mapNs / jsNs).toFixed(1)}x the JavaScript loop`);
}

// A batch as a print run makes it: the slip fields' functions by turns.
const batch = [
  ["WMOD10", (i) => [inputs[i & 1023]]],
  ["WMOD11", (i) => [inputs[i & 1023].slice(0, 43)]],
  ["MASCARA", (i) => [String(i), "ZZZ.ZZZ.ZZ9,99"]],
  ["I2OF5", (i) => [inputs[i & 1023].slice(0, 44), "44"]],
];
const args = batch.map(([, make]) => Array.from({ length: 1024 }, (_, i) => make(i)));
const t = process.hrtime.bigint();
for (let i = 0; i < calls; ++i) {
  const b = i & 3;
  k.call(batch[b][0], ...args[b][(i >> 2) & 1023]);
}
const s = Number(process.hrtime.bigint() - t) / 1e9;
console.log(`${calls} calls (WMOD10, WMOD11, MASCARA, I2OF5 by turns): ${s.toFixed(2)} s, ` +
  `${Math.round(calls / s)} calls a second`);
