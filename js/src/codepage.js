// The library's 8-bit texts: code page 1252 for everything, code page 850
// for the answers of the French month names. The five bytes that code page
// 1252 leaves without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as
// the control characters of the same number, as Latin-1 does, so every
// answer survives a round trip through a JavaScript string.

import { CodePageError } from "./errors.js";

export { CodePageError };

const CP1252_HIGH = [
  0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
  0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008d, 0x017d, 0x008f,
  0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
  0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178,
];

const CP850_HIGH = [
  0x00c7, 0x00fc, 0x00e9, 0x00e2, 0x00e4, 0x00e0, 0x00e5, 0x00e7,
  0x00ea, 0x00eb, 0x00e8, 0x00ef, 0x00ee, 0x00ec, 0x00c4, 0x00c5,
  0x00c9, 0x00e6, 0x00c6, 0x00f4, 0x00f6, 0x00f2, 0x00fb, 0x00f9,
  0x00ff, 0x00d6, 0x00dc, 0x00f8, 0x00a3, 0x00d8, 0x00d7, 0x0192,
  0x00e1, 0x00ed, 0x00f3, 0x00fa, 0x00f1, 0x00d1, 0x00aa, 0x00ba,
  0x00bf, 0x00ae, 0x00ac, 0x00bd, 0x00bc, 0x00a1, 0x00ab, 0x00bb,
  0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00c1, 0x00c2, 0x00c0,
  0x00a9, 0x2563, 0x2551, 0x2557, 0x255d, 0x00a2, 0x00a5, 0x2510,
  0x2514, 0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x00e3, 0x00c3,
  0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256c, 0x00a4,
  0x00f0, 0x00d0, 0x00ca, 0x00cb, 0x00c8, 0x0131, 0x00cd, 0x00ce,
  0x00cf, 0x2518, 0x250c, 0x2588, 0x2584, 0x00a6, 0x00cc, 0x2580,
  0x00d3, 0x00df, 0x00d4, 0x00d2, 0x00f5, 0x00d5, 0x00b5, 0x00fe,
  0x00de, 0x00da, 0x00db, 0x00d9, 0x00fd, 0x00dd, 0x00af, 0x00b4,
  0x00ad, 0x00b1, 0x2017, 0x00be, 0x00b6, 0x00a7, 0x00f7, 0x00b8,
  0x00b0, 0x00a8, 0x00b7, 0x00b9, 0x00b3, 0x00b2, 0x25a0, 0x00a0,
];

// Byte -> UTF-16 code unit, one table per code page.
function codes(high) {
  const table = new Uint16Array(256);
  for (let b = 0; b < 256; ++b) table[b] = b < 0x80 ? b : high[b - 0x80];
  return table;
}

const CP1252_CODES = codes([...CP1252_HIGH, ...Array.from({ length: 96 }, (_, i) => 0xa0 + i)]);
const CP850_CODES = codes(CP850_HIGH);
// One-character answers (a check digit) come from here without allocating.
const CP1252_CHARS = Array.from(CP1252_CODES, (c) => String.fromCharCode(c));
const CP850_CHARS = Array.from(CP850_CODES, (c) => String.fromCharCode(c));

// The character of one byte.
export function charOf(byte, cp850 = false) {
  return cp850 ? CP850_CHARS[byte] : CP1252_CHARS[byte];
}

// Unicode code unit -> code page 1252 byte, for the characters outside
// 0x00-0x7F and 0xA0-0xFF.
const CP1252_ENCODE = new Map(CP1252_HIGH.map((c, i) => [c, 0x80 + i]));

// What a wrong argument is, for the TypeError that refuses it.
function kindOf(value) {
  if (value === null) return "null";
  if (Array.isArray(value)) return "an array";
  return typeof value;
}

// The TypeError for `what` ("slipBuild: parts.bank") being `value`
// where `wanted` ("a string") goes.
export function wrongType(what, value, wanted) {
  return new TypeError(`${what} is ${kindOf(value)}, not ${wanted}`);
}

// The TypeError for a call given more arguments than `what` takes: what
// the extra ones were meant to say would be dropped without a word.
export function checkArity(what, args, most) {
  if (args.length > most)
    throw new TypeError(`${what} takes ${most === 1 ? "1 argument" : `at most ${most} arguments`}, not ${args.length}`);
}

// The TypeError for a property of an options or parts object that `what`
// does not know: a misspelt optional one would be left out silently.
export function checkKeys(what, object, label, known) {
  for (const key of Object.keys(object))
    if (!known.includes(key))
      throw new TypeError(`${what}: ${label}.${key} is none of ${known.join(", ")}`);
}

function describe(text, i) {
  const cp = text.codePointAt(i);
  const hex = cp.toString(16).toUpperCase().padStart(4, "0");
  return `"${String.fromCodePoint(cp)}" (U+${hex}) at index ${i}`;
}

// Writes the code page 1252 bytes of `text` at `heap[at]` and answers how
// many were written. A character with no byte, or a NUL (a C text ends
// there), is refused: nothing is dropped or replaced silently.
export function encodeInto(text, heap, at, what) {
  const n = text.length;
  for (let i = 0; i < n; ++i) {
    let c = text.charCodeAt(i);
    if (c >= 0x80 && (c < 0xa0 || c > 0xff)) {
      const b = CP1252_ENCODE.get(c);
      if (b === undefined) {
        // The five bytes without a character come back as the controls of
        // the same number (see decode), and go in as such.
        if (c === 0x81 || c === 0x8d || c === 0x8f || c === 0x90 || c === 0x9d) {
          heap[at + i] = c;
          continue;
        }
        throw new CodePageError(`${what}: ${describe(text, i)} has no code page 1252 byte`, i,
          String.fromCodePoint(text.codePointAt(i)));
      }
      c = b;
    } else if (c === 0) {
      throw new CodePageError(`${what}: a NUL at index ${i} would end the text there`, i, "\0");
    }
    heap[at + i] = c;
  }
  return n;
}

// The code page 1252 bytes of `text`, as a Uint8Array.
export function encode(text, what = "text") {
  const out = new Uint8Array(text.length);
  encodeInto(text, out, 0, what);
  return out;
}

const fc = String.fromCharCode;

// Up to 16 bytes as one string made in one step: a string built by
// appending is a chain of pieces that V8 flattens again on first use, and
// answers are mostly this short.
function short(h, j, n, t) {
  switch (n) {
    case 0: return "";
    case 1: return t === CP1252_CODES ? CP1252_CHARS[h[j]] : CP850_CHARS[h[j]];
    case 2: return fc(t[h[j]], t[h[j + 1]]);
    case 3: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]]);
    case 4: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]]);
    case 5: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]]);
    case 6: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]]);
    case 7: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]]);
    case 8: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]]);
    case 9: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]], t[h[j + 8]]);
    case 10: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]], t[h[j + 8]], t[h[j + 9]]);
    case 11: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]], t[h[j + 8]], t[h[j + 9]], t[h[j + 10]]);
    case 12: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]], t[h[j + 8]], t[h[j + 9]], t[h[j + 10]], t[h[j + 11]]);
    case 13: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]], t[h[j + 8]], t[h[j + 9]], t[h[j + 10]], t[h[j + 11]], t[h[j + 12]]);
    case 14: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]], t[h[j + 8]], t[h[j + 9]], t[h[j + 10]], t[h[j + 11]], t[h[j + 12]], t[h[j + 13]]);
    case 15: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]], t[h[j + 8]], t[h[j + 9]], t[h[j + 10]], t[h[j + 11]], t[h[j + 12]], t[h[j + 13]],
      t[h[j + 14]]);
    default: return fc(t[h[j]], t[h[j + 1]], t[h[j + 2]], t[h[j + 3]], t[h[j + 4]], t[h[j + 5]], t[h[j + 6]],
      t[h[j + 7]], t[h[j + 8]], t[h[j + 9]], t[h[j + 10]], t[h[j + 11]], t[h[j + 12]], t[h[j + 13]],
      t[h[j + 14]], t[h[j + 15]]);
  }
}

// Longer texts of ASCII bytes only go through the platform's decoder,
// which copies them in one native step; ASCII reads the same in UTF-8.
// The decoder tells which texts those are: n bytes give n characters and
// no U+FFFD only when every byte is ASCII (any other either joins others
// into one character or reads as U+FFFD).
const ascii = new TextDecoder();
const codeUnits = new Uint16Array(1024);

function long(h, at, n, t) {
  const text = ascii.decode(h.subarray(at, at + n));
  if (text.length === n && text.indexOf("\ufffd") < 0) return text;
  // Otherwise each byte through the table into code units, turned into a
  // string a block at a time.
  let out = "";
  for (let from = 0; from < n; from += codeUnits.length) {
    const m = Math.min(codeUnits.length, n - from);
    for (let k = 0; k < m; ++k) codeUnits[k] = t[h[at + from + k]];
    out += fc.apply(null, codeUnits.subarray(0, m));
  }
  return out;
}

// The `n` bytes at `heap[at]` as text in one call of the decoder when
// every one is ASCII (NULs too), otherwise null.
export function asciiRun(heap, at, n) {
  const text = ascii.decode(heap.subarray(at, at + n));
  return text.length === n && text.indexOf("\ufffd") < 0 ? text : null;
}

// The text of `length` bytes at `heap[at]`, in code page 1252 or 850.
export function decode(heap, at, length, cp850 = false) {
  const table = cp850 ? CP850_CODES : CP1252_CODES;
  return length <= 16 ? short(heap, at, length, table) : long(heap, at, length, table);
}

// The text at `heap[at]` up to its NUL, reading at most `size` bytes.
export function decodeField(heap, at, size) {
  let n = 0;
  while (n < size && heap[at + n] !== 0) ++n;
  return n <= 16 ? short(heap, at, n, CP1252_CODES) : long(heap, at, n, CP1252_CODES);
}

// Up to 16 ASCII bytes as one string: their codes are the characters',
// without the table.
function ascii16(h, j, n) {
  switch (n) {
    case 0: return "";
    case 1: return CP1252_CHARS[h[j]];
    case 2: return fc(h[j], h[j + 1]);
    case 3: return fc(h[j], h[j + 1], h[j + 2]);
    case 4: return fc(h[j], h[j + 1], h[j + 2], h[j + 3]);
    case 5: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4]);
    case 6: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5]);
    case 7: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6]);
    case 8: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7]);
    case 9: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7], h[j + 8]);
    case 10: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7], h[j + 8],
      h[j + 9]);
    case 11: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7], h[j + 8],
      h[j + 9], h[j + 10]);
    case 12: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7], h[j + 8],
      h[j + 9], h[j + 10], h[j + 11]);
    case 13: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7], h[j + 8],
      h[j + 9], h[j + 10], h[j + 11], h[j + 12]);
    case 14: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7], h[j + 8],
      h[j + 9], h[j + 10], h[j + 11], h[j + 12], h[j + 13]);
    case 15: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7], h[j + 8],
      h[j + 9], h[j + 10], h[j + 11], h[j + 12], h[j + 13], h[j + 14]);
    default: return fc(h[j], h[j + 1], h[j + 2], h[j + 3], h[j + 4], h[j + 5], h[j + 6], h[j + 7], h[j + 8],
      h[j + 9], h[j + 10], h[j + 11], h[j + 12], h[j + 13], h[j + 14], h[j + 15]);
  }
}

// The same for a struct's field, most of them short or empty: an empty
// one is one byte's test.
const RUNS = 64;

export function fieldText(heap, at, size) {
  if (size <= 0 || heap[at] === 0) return "";
  if (size > RUNS) {
    // A long field (a problem in words): its end found natively, and a
    // long text read by the decoder.
    const nul = heap.indexOf(0, at);
    const n = nul < 0 || nul - at > size ? size : nul - at;
    if (n > RUNS) return long(heap, at, n, CP1252_CODES);
  }
  let n = 0;
  let high = 0;  // the bytes or'ed: 0x80 and up when any is not ASCII
  for (let c; n < size && (c = heap[at + n]) !== 0; ++n) high |= c;
  return runText(heap, at, n, high);
}

// The code page 1252 text of the `n` bytes at `heap[at]`, whose bits or'ed
// are `high`, for a field. Up to RUNS bytes of ASCII are built 16 at a
// time, which costs less than a call of the decoder.
export function runText(heap, at, n, high) {
  if (high >= 0x80) return n <= 16 ? short(heap, at, n, CP1252_CODES) : long(heap, at, n, CP1252_CODES);
  if (n <= 16) return ascii16(heap, at, n);
  if (n > RUNS) return long(heap, at, n, CP1252_CODES);
  let out = ascii16(heap, at, 16);
  for (let i = 16; i < n; i += 16) out += ascii16(heap, at + i, n - i);
  return out;
}

// The platform's windows-1252 decoder, for many answers in one pass. It
// is used only as far as it reads bytes as the table above does: `misread`
// matches any character it gives for a byte it reads otherwise (some
// platforms read 0x80-0x9F as Latin-1), and a text holding one is decoded
// through the table instead.
const platform = (() => {
  let decoder;
  try {
    decoder = new TextDecoder("windows-1252");
  } catch {
    return null;
  }
  const all = decoder.decode(Uint8Array.from({ length: 256 }, (_, b) => b));
  if (all.length !== 256) return null;
  let wrong = "";
  for (let b = 0; b < 256; ++b)
    if (all.charCodeAt(b) !== CP1252_CODES[b]) wrong += `\\u${all.charCodeAt(b).toString(16).padStart(4, "0")}`;
  return { decoder, misread: wrong ? new RegExp(`[${wrong}]`) : null };
})();

// The code page 1252 text of `length` bytes at `heap[at]`, NULs kept, in
// one pass of the platform's decoder; null where that pass cannot give
// the table's text.
export function decodeJoined(heap, at, length) {
  if (!platform) return null;
  const text = platform.decoder.decode(heap.subarray(at, at + length));
  return platform.misread && platform.misread.test(text) ? null : text;
}
