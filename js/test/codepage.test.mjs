// Answers decoded byte for byte, whatever their length: the short ones
// are made in one step, the long ones through the platform's decoder or
// the table, and all must agree.
import { test } from "node:test";
import assert from "node:assert/strict";
import { load } from "../dist/index.js";
import { decode, encode } from "../dist/codepage.js";

const every = Array.from({ length: 255 }, (_, i) => i + 1);  // 0x01 .. 0xFF
const lengths = [...Array.from({ length: 20 }, (_, i) => i + 1), 31, 64, 255];

test("a kept answer decodes right for every byte 0x01-0xFF, at every length", async () => {
  const k = await load();
  // LTRIMM keeps a text that starts with no blank as it is.
  const bytes = Uint8Array.from([0x78, ...every]);
  for (const n of lengths)
    for (let at = 0; at + n <= bytes.length; at += Math.max(1, n >> 1)) {
      const arg = bytes.slice(at, at + n);
      if (arg[0] === 0x20) continue;
      const text = k.LTRIMM(arg);
      // The text is exactly the bytes, read back through the encoder.
      assert.deepEqual(encode(text), arg, `${n} bytes from 0x${arg[0].toString(16)}`);
      assert.deepEqual(k.callBytes("LTRIMM", [text]).answer, arg);
    }
  assert.equal(k.CHR("128") + k.CHR("138") + k.CHR("159") + k.CHR("129") + k.CHR("231"), "\u20ac\u0160\u0178\u0081\u00e7");
});

test("code page 850 decodes every byte 0x01-0xFF alike at every length", () => {
  const chars = every.map((b) => decode(Uint8Array.of(b), 0, 1, true));
  assert.equal(new Set(chars).size, 255);
  assert.equal([0x80, 0x87, 0x96, 0xb0, 0xe1, 0xff].map((b) => chars[b - 1]).join(""), "\u00c7\u00e7\u00fb\u2591\u00df\u00a0");
  assert.equal(chars.slice(0, 0x7f).join(""), String.fromCharCode(...every.slice(0, 0x7f)));
  const heap = Uint8Array.from(every);
  for (const n of lengths)
    for (let at = 0; at + n <= heap.length; ++at)
      assert.equal(decode(heap, at, n, true), chars.slice(at, at + n).join(""), `${n} bytes at ${at}`);
  assert.equal(decode(Uint8Array.from([0x61, 0x96, 0x74]), 0, 3, true), "a\u00fbt");
});
