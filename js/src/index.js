// korvel32 for JavaScript: the library compiled to WebAssembly, every
// function called by name through the checked interface, with texts in
// and out as JavaScript strings.
//
//   import { load } from "korvel32";
//   const k = await load();
//   k.WMOD10("123456789");  // "7"
//
// Each load() is an instance of its own: its own memory, its own session,
// its own files (an in-memory file system), its own message box.

import createKorvelModule from "./korvel32.js";
import { functions } from "./functions.js";
import { charOf, checkArity, checkKeys, decode, decodeJoined, encodeInto, encode, wrongType } from "./codepage.js";
import { Status, KorvelError, KorvelEnded, CodePageError } from "./errors.js";
import { slipApi, readLayout } from "./slip.js";
import { pixApi } from "./pix.js";

export { functions, Status, KorvelError, KorvelEnded, CodePageError };

const isNode = typeof process === "object" && !!process.versions && !!process.versions.node;
const wasmUrl = new URL("./korvel32.wasm", import.meta.url);
let compiled = null;

// The code is compiled once and instantiated by each load().
function compileOnce() {
  if (!compiled) {
    compiled = (async () => {
      if (isNode) {
        const { readFile } = await import("node:fs/promises");
        return WebAssembly.compile(await readFile(wasmUrl));
      }
      const response = fetch(wasmUrl);
      if (WebAssembly.compileStreaming) {
        try {
          return await WebAssembly.compileStreaming(response);
        } catch {
          // A server that sends no application/wasm type: compile the bytes.
        }
      }
      const again = await fetch(wasmUrl);
      if (!again.ok) throw new Error(`cannot fetch ${wasmUrl}: ${again.status}`);
      return WebAssembly.compile(await again.arrayBuffer());
    })();
    compiled.catch(() => (compiled = null));
  }
  return compiled;
}

const utf8Decoder = new TextDecoder();
const utf8Encoder = new TextEncoder();
const byName = new Map(functions.map((f) => [f.name, f]));

// Loads an instance. Options:
//   print, printErr  where the library's standard output and error go
//                    (console.log and console.warn by default)
//   messageBox       the message box, as setMessageBox takes it
export async function load(...args) {
  checkArity("load", args, 1);
  const options = args[0] ?? {};
  if (typeof options !== "object" || Array.isArray(options))
    throw wrongType("load: argument 1 (the options)", options, "an object");
  checkKeys("load", options, "options", ["print", "printErr", "messageBox"]);
  for (const name of ["print", "printErr"])
    if (options[name] !== undefined && typeof options[name] !== "function")
      throw wrongType(`load: options.${name}`, options[name], "a function");
  const wasm = await compileOnce();
  const M = await createKorvelModule({
    instantiateWasm(imports, done) {
      WebAssembly.instantiate(wasm, imports).then((instance) => done(instance, wasm));
      return {};
    },
    print: options.print || ((t) => console.log(t)),
    printErr: options.printErr || ((t) => console.warn(t)),
  });
  return new Korvel(M, options);
}

// A block of the module's memory kept between calls for their arguments
// and structs, so that a call allocates nothing; a call that needed more
// than LIMIT bytes gives its block back when it is done.
const LIMIT = 256 * 1024;
// The arguments of one batch of map(), in bytes, within the kept block.
const BATCH = 128 * 1024;
// The largest answer of any function, its NUL included.
const ANSWER_MAX = 2048;

class Scratch {
  constructor(M) {
    this.M = M;
    this.size = 0;
    this.ptr = 0;
  }
  at(bytes) {
    if (bytes > this.size) {
      if (this.ptr) this.M._free(this.ptr);
      this.size = Math.max(bytes, this.size * 2, 4096);
      this.ptr = this.M._malloc(this.size);
      if (!this.ptr) {
        this.size = 0;
        throw new RangeError(`the module cannot allocate ${bytes} bytes`);
      }
    }
    return this.ptr;
  }
  done() {
    if (this.size > LIMIT) {
      this.M._free(this.ptr);
      this.ptr = 0;
      this.size = 0;
    }
  }
}

class Korvel {
  #M;
  #session;
  #ended = null;
  #names = new Map();  // function name -> its NUL-terminated bytes in the module
  #scratch;
  #out;                // the answer's buffer
  #outSize = 4096;
  #box = 0;            // the message box's table slot
  #answerLength = -1;  // the last call's answer's length, -1 for no text
  #statusNames = [];

  constructor(M, options) {
    this.#M = M;
    this.#session = M._korvel_session_new();
    if (!this.#session) throw new RangeError("the module cannot allocate a session");
    this.#scratch = new Scratch(M);
    this.#out = this.#alloc(this.#outSize);
    this.version = this.#cString(M._korvel_version());
    this.functions = functions;
    this.FS = M.FS;  // the instance's files (the services read and write them)
    for (const f of functions) {
      const name = f.name;
      Object.defineProperty(this, name, {
        value: (...args) => this.#text(name, f, args),
        enumerable: true,
      });
    }
    // The slip family: objects, not texts; the status and reason ride on them.
    Object.assign(this, slipApi(M, {
      session: () => this.#session,
      statusName: (status) => this.#statusName(status),
      reason: () => this.#cString(this.#M._korvel_reason(this.#session)),
      enter: () => this.#enter(),
      failed: (e) => this.#failed(e),
      at: (bytes) => this.#scratch.at(bytes),
      done: () => this.#scratch.done(),
    }));
    Object.assign(this, pixApi(M, readLayout(M), {
      session: () => this.#session,
      statusName: (status) => this.#statusName(status),
      reason: () => this.#cString(this.#M._korvel_reason(this.#session)),
      guard: (fn) => this.#guard(fn),
      at: (bytes) => this.#scratch.at(bytes),
    }));
    if (options.messageBox) this.setMessageBox(options.messageBox);
  }

  #cString(ptr) {
    if (!ptr) return null;
    const heap = this.#M.HEAPU8;
    if (heap[ptr] === 0) return "";
    const end = heap.indexOf(0, ptr);  // native: a reason runs to a few hundred bytes
    return decode(heap, ptr, (end < 0 ? heap.length : end) - ptr);
  }

  // The module's memory for `bytes` bytes; throws when it has none left.
  #alloc(bytes) {
    const p = this.#M._malloc(bytes);
    if (!p) throw new RangeError(`the module cannot allocate ${bytes} bytes`);
    return p;
  }

  // Frees `p` on the way out of a call. A call that trapped or ended the
  // run leaves the module unusable, and freeing then would only hide
  // the error that ended it.
  #release(p) {
    try {
      this.#M._free(p);
    } catch {
      // the instance has ended; its memory goes with it
    }
  }

  // Calls fn with the function's name as NUL-terminated bytes in the
  // module. The names of the table are kept (a program calls few, many
  // times); any other name is freed before this returns or throws.
  #withName(name, what, fn) {
    if (typeof name !== "string") throw wrongType(`${what}: the function's name`, name, "a string");
    let p = this.#names.get(name);
    if (p !== undefined) return fn(p);
    const bytes = encode(name, "the function's name");
    p = this.#alloc(bytes.length + 1);
    this.#M.HEAPU8.set(bytes, p);
    this.#M.HEAPU8[p + bytes.length] = 0;
    if (byName.has(name)) {
      this.#names.set(name, p);
      return fn(p);
    }
    try {
      return fn(p);
    } finally {
      this.#release(p);
    }
  }

  #guard(fn) {
    this.#enter();
    try {
      return fn();
    } catch (e) {
      throw this.#failed(e);
    } finally {
      this.#scratch.done();
    }
  }

  // Throws when the instance answers no more calls.
  #enter() {
    if (this.#ended) throw this.#ended;
    if (!this.#session) throw new Error("this korvel32 instance is closed");
  }

  // What a call that threw e throws: an exit or a trap ends the instance.
  #failed(e) {
    if (e && e.name === "ExitStatus") {
      this.#ended = new KorvelEnded(`the library ended the run with exit status ${e.status}`, e.status);
      return this.#ended;
    }
    if (e instanceof WebAssembly.RuntimeError) {
      this.#ended = new KorvelEnded(`the library's code trapped: ${e.message}`, null, e);
      return this.#ended;
    }
    return e;
  }

  // One call through the checked interface, the arguments given as
  // strings or as Uint8Arrays of bytes. Answers the status; the answer is
  // at #out, #answerLength bytes (-1 for none), valid until the next call.
  #invoke(what, name, args) {
    return this.#withName(name, what, (np) => this.#invokeNamed(name, np, args));
  }

  // The name's bytes in the module for a function of the table, kept.
  #tableName(name) {
    let p = this.#names.get(name);
    if (p === undefined) {
      const bytes = encode(name, "the function's name");
      p = this.#alloc(bytes.length + 1);
      this.#M.HEAPU8.set(bytes, p);
      this.#M.HEAPU8[p + bytes.length] = 0;
      this.#names.set(name, p);
    }
    return p;
  }

  #invokeNamed(name, np, args) {
    const M = this.#M;
    const n = args.length;
    const header = 4 * n + 4;  // the argument pointers, then the answer's length
    let bytes = header;
    for (let i = 0; i < n; ++i) {
      const a = args[i];
      if (typeof a === "string" || a instanceof Uint8Array) bytes += a.length + 1;
      else throw new TypeError(`${name}: argument ${i + 1} is ${a === null ? "null" : typeof a}, not a string`);
    }
    const base = this.#scratch.at(bytes);
    const heap = M.HEAPU8;
    const heap32 = M.HEAPU32;
    let at = base + header;
    for (let i = 0; i < n; ++i) {
      const a = args[i];
      heap32[(base >> 2) + i] = at;
      if (typeof a === "string") {
        at += encodeInto(a, heap, at, `${name}: argument ${i + 1}`);
      } else {
        const nul = a.indexOf(0);
        if (nul >= 0) throw new CodePageError(`${name}: argument ${i + 1}: a NUL at index ${nul} would end the text there`, nul, "\0");
        heap.set(a, at);
        at += a.length;
      }
      heap[at++] = 0;
    }
    const lenPtr = base + 4 * n;
    // The answer's buffer holds the largest of the library's buffers and
    // any argument (an answer may be a copy of one), so a call is made once.
    if (bytes > this.#outSize) this.#grow(bytes);
    let status = M._korvel_call(this.#session, np, base, n, this.#out, this.#outSize, lenPtr);
    if (status === Status.OUTPUT_TOO_SMALL) {
      // Nothing was written and the size needed is known. A function that
      // keeps no state answers the same again; one that keeps state has
      // counted the call, so its status stands.
      this.#grow(M.HEAPU32[lenPtr >> 2]);
      const f = byName.get(name);
      if (f && !f.keepsState) status = M._korvel_call(this.#session, np, base, n, this.#out, this.#outSize, lenPtr);
    }
    const answered = status !== Status.NULL_ANSWER && status !== Status.NO_SUCH_FUNCTION &&
      status !== Status.WRONG_ARG_COUNT && status !== Status.OUTPUT_TOO_SMALL;
    this.#answerLength = answered ? M.HEAPU32[lenPtr >> 2] : -1;
    return status;
  }

  #grow(bytes) {
    const M = this.#M;
    const size = Math.max(bytes, this.#outSize * 2);
    const p = this.#alloc(size);
    M._free(this.#out);
    this.#out = p;
    this.#outSize = size;
  }

  #statusName(status) {
    let name = this.#statusNames[status];
    if (name === undefined) {
      name = this.#cString(this.#M._korvel_status_name(status));
      if (status >= 0 && status < 64) this.#statusNames[status] = name;
    }
    return name;
  }

  // The last call's answer as text (null for none), or its KorvelError.
  #answer(name, f, status) {
    const n = this.#answerLength;
    const text = n >= 0 ? decode(this.#M.HEAPU8, this.#out, n, f ? f.cp850 : false) : null;
    if (status === Status.OK) return text;
    return new KorvelError(name, status, this.#statusName(status),
      this.#cString(this.#M._korvel_reason(this.#session)), text);
  }

  // A function of the table called by its own method.
  #text(name, f, args) {
    this.#enter();
    let answer;
    try {
      answer = this.#answer(name, f, this.#invokeNamed(name, this.#tableName(name), args));
    } catch (e) {
      throw this.#failed(e);
    } finally {
      this.#scratch.done();
    }
    if (answer instanceof KorvelError) throw answer;
    return answer;
  }

  // Calls the function `name`; answers its text, or throws KorvelError
  // when the call was not clean (the answer is kept on the error).
  call(name, ...args) {
    const f = byName.get(name);
    if (f) return this.#text(name, f, args);
    return this.#guard(() => {
      const answer = this.#answer(name, f, this.#invoke("call", name, args));
      if (answer instanceof KorvelError) throw answer;
      return answer;
    });
  }

  // Calls the function `name` once for each index i of the arrays, with
  // arrays[0][i], arrays[1][i], ... as its arguments, and answers the
  // texts in order. The items cross into the module in batches, one call
  // of the checked interface each. When an item's call was not clean,
  // every item is still called, and the first such item's KorvelError is
  // thrown with `index` its index, `answers` every item's text (null for
  // none) and `statuses` every item's status.
  map(name, ...arrays) {
    this.#enter();
    if (typeof name !== "string") throw wrongType("map: argument 1 (the function's name)", name, "a string");
    if (arrays.length === 0) throw new TypeError("map takes the function's name and at least one array");
    for (let j = 0; j < arrays.length; ++j)
      if (!Array.isArray(arrays[j])) throw wrongType(`map: argument ${j + 2}`, arrays[j], "an array");
    const count = arrays[0].length;
    for (let j = 1; j < arrays.length; ++j)
      if (arrays[j].length !== count)
        throw new TypeError(`map: argument ${j + 2} has ${arrays[j].length} items, argument 2 has ${count}`);
    try {
      return this.#withName(name, "map", (np) => this.#map(name, np, arrays, count));
    } catch (e) {
      throw this.#failed(e);
    } finally {
      this.#scratch.done();
    }
  }

  #map(name, np, arrays, count) {
    const M = this.#M;
    const f = byName.get(name);
    const cp850 = f ? f.cp850 : false;
    const nargs = arrays.length;
    if (count === 0) {
      // No item to call, but a name or count of arrays that is wrong is
      // still an error, as it is for a run of items.
      const base = this.#scratch.at(16);
      const status = M._korvel_call_packed(this.#session, np, nargs, base, 0, 0, this.#out, this.#outSize,
        base, base + 8, base + 12);
      if (status !== Status.OK) throw this.#noRun(name, status);
      return [];
    }
    let answers = null;   // made when a run is not one clean batch
    let statuses = null;
    let first = -1;       // the first item that was not clean
    let firstReason = "";
    for (let from = 0; from < count;) {
      // A batch: as many items as fit BATCH bytes of arguments, one at least.
      let bytes = 0;
      let to = from;
      let texts = true;   // every argument a string
      while (to < count && (to === from || bytes < BATCH)) {
        for (let j = 0; j < nargs; ++j) {
          const a = arrays[j][to];
          if (typeof a === "string") {
            // a text: #pack checks it
          } else if (a instanceof Uint8Array) {
            texts = false;
          } else {
            throw new TypeError(`map: ${name}: item ${to}: argument ${j + 1} is ${a === null ? "null" : typeof a}, not a string`);
          }
          bytes += a.length + 1;
        }
        ++to;
      }
      const n = to - from;
      // The offsets, the statuses and done, then the texts back to back.
      const header = 4 * ((n + 1) + n + 1);
      const base = this.#scratch.at(header + bytes);
      const offsets = base;
      const statusAt = offsets + 4 * (n + 1);
      const doneAt = statusAt + 4 * n;
      const packed = base + header;
      this.#pack(name, arrays, from, to, texts, packed, bytes);
      for (let done = 0, at = packed; done < n;) {
        const status = M._korvel_call_packed(this.#session, np, nargs, at, packed + bytes - at, n - done,
          this.#out, this.#outSize, offsets, statusAt, doneAt);
        if (status !== Status.OK && status !== Status.OUTPUT_TOO_SMALL) throw this.#noRun(name, status);
        const did = status === Status.OK ? n - done : M.HEAPU32[doneAt >> 2];
        const k0 = from + done;
        const h32 = M.HEAPU32;
        const hs = M.HEAP32;
        const o = offsets >> 2;
        const st0 = statusAt >> 2;
        if (did > 0) {
          const parts = this.#answers(M.HEAPU8, this.#out, h32, o, did, cp850);
          let i = 0;
          while (i < did && hs[st0 + i] === Status.OK) ++i;
          if (i === did && k0 === 0 && did === count) return parts;  // one clean run: the answers as cut
          if (answers === null) {
            answers = new Array(count);
            statuses = new Array(count);
          }
          for (i = 0; i < did; ++i) {
            const st = hs[st0 + i];
            const k = k0 + i;
            statuses[k] = st;
            answers[k] = st === Status.NULL_ANSWER || st === Status.NO_SUCH_FUNCTION || st === Status.WRONG_ARG_COUNT ||
              st === Status.OUTPUT_TOO_SMALL ? null : parts[i];
            if (st !== Status.OK && first < 0) {
              first = k;
              firstReason = (this.#cString(M._korvel_reason(this.#session)) || "").replace(/^item \d+: /, "");
            }
          }
          // Stopped for room: on from the first text of the next item.
          if (status !== Status.OK) for (let x = 0; x < did * nargs; ++x) at = M.HEAPU8.indexOf(0, at) + 1;
        }
        done += did;
        if (status === Status.OUTPUT_TOO_SMALL && did === 0) this.#grow(Math.max(this.#outSize * 2, ANSWER_MAX * 2));
      }
      from = to;
    }
    if (first < 0) return answers;
    const st = statuses[first];
    const e = new KorvelError(name, st, this.#statusName(st), firstReason, answers[first]);
    e.index = first;
    e.answers = answers;
    e.statuses = statuses;
    throw e;
  }

  // The error of a run of map() that called nothing: the function's name
  // or the count of arrays is wrong.
  #noRun(name, status) {
    return new KorvelError(name, status, this.#statusName(status),
      this.#cString(this.#M._korvel_reason(this.#session)), null);
  }

  // Writes the arguments of items from .. to - 1 at `at`, item-major, each
  // with its NUL (`bytes` in all). Texts of ASCII only (most are digits)
  // are joined and written in one native step; any other goes through the
  // table encoder item by item, which names the item and argument it refuses.
  #pack(name, arrays, from, to, texts, at, bytes) {
    const nargs = arrays.length;
    if (texts) {
      let list;
      if (nargs === 1) {
        list = from === 0 && to === arrays[0].length ? arrays[0] : arrays[0].slice(from, to);
      } else {
        list = new Array((to - from) * nargs);
        for (let i = from, x = 0; i < to; ++i) for (let j = 0; j < nargs; ++j) list[x++] = arrays[j][i];
      }
      // Joined by 0x01, not NUL, so that a NUL in the joined text is one
      // of the texts' own (refused item by item below); once written, the
      // separators become NULs by the texts' lengths, whatever they hold.
      const joined = list.join("\x01");
      if (joined.indexOf("\0") < 0) {
        // UTF-8 is one byte a character for ASCII alone: a text that wrote
        // as many bytes as it has characters, and all of them, was ASCII.
        const heap = this.#M.HEAPU8;
        const r = utf8Encoder.encodeInto(joined, heap.subarray(at, at + bytes - 1));
        if (r.read === joined.length && r.written === joined.length) {
          for (let i = 0, end = list.length; i < end; ++i) {
            at += list[i].length;
            heap[at++] = 0;
          }
          return;
        }
      }
    }
    const heap = this.#M.HEAPU8;
    for (let i = from; i < to; ++i)
      for (let j = 0; j < nargs; ++j) {
        const a = arrays[j][i];
        if (typeof a === "string") {
          at += encodeInto(a, heap, at, `map: ${name}: item ${i}: argument ${j + 1}`);
        } else {
          const nul = a.indexOf(0);
          if (nul >= 0)
            throw new CodePageError(`map: ${name}: item ${i}: argument ${j + 1}: a NUL at index ${nul} would end the text there`, nul, "\0");
          heap.set(a, at);
          at += a.length;
        }
        heap[at++] = 0;
      }
  }

  // The texts of `did` answers back to back in the answer's buffer, each
  // with its NUL (their offsets at h32[o ..]): decoded in one pass and cut
  // at the NULs, or one by one where that cannot give the library's text.
  #answers(h, out, h32, o, did, cp850) {
    const end = h32[o + did];
    if (end === 2 * did) {
      // Every answer one character (a check digit): from the table of them.
      const list = new Array(did);
      let i = 0;
      for (; i < did && h32[o + i] === 2 * i; ++i) list[i] = charOf(h[out + 2 * i], cp850);
      if (i === did) return list;
    }
    if (!cp850) {
      const parts = decodeJoined(h, out, end - 1);
      if (parts !== null) {
        const list = parts.split("\0");
        if (list.length === did) return list;
      }
    }
    const list = new Array(did);
    for (let i = 0; i < did; ++i) {
      const start = h32[o + i];
      list[i] = decode(h, out + start, h32[o + i + 1] - start - 1, cp850);
    }
    return list;
  }

  // The same call with the bytes as they are: arguments as strings (code
  // page 1252) or Uint8Arrays, an answer of bytes. Never throws for the
  // call's status: { status, statusName, reason, answer: Uint8Array | null }.
  callBytes(name, args, ...more) {
    checkArity("callBytes", [name, args, ...more], 2);
    return this.#guard(() => {
      if (!Array.isArray(args)) throw wrongType("callBytes: argument 2 (the arguments)", args, "an array");
      const status = this.#invoke("callBytes", name, args);
      const n = this.#answerLength;
      return {
        status,
        statusName: this.#statusName(status),
        reason: this.#cString(this.#M._korvel_reason(this.#session)),
        answer: n >= 0 ? this.#M.HEAPU8.slice(this.#out, this.#out + n) : null,
      };
    });
  }

  // What the checked interface checks of a function, one check a line;
  // "" for none, null for no such function.
  describeChecks(...args) {
    checkArity("describeChecks", args, 1);
    const [name] = args;
    return this.#guard(() => {
      return this.#withName(name, "describeChecks", (np) => this.#cString(this.#M._korvel_describe_checks(np)));
    });
  }

  // The message box of the sequence validation: box(caption, text,
  // okCancel) answers true for OK and false for Cancel (an OK-only box's
  // answer does not matter). null restores the built-in box, which
  // reports on the error output and answers Cancel, ending the run.
  setMessageBox(...args) {
    checkArity("setMessageBox", args, 1);
    const [box] = args;
    this.#guard(() => {
      const M = this.#M;
      const old = this.#box;
      if (box !== null && box !== undefined && typeof box !== "function")
        throw wrongType("setMessageBox: argument 1 (the box)", box, "a function or null");
      if (box) {
        this.#box = M.addFunction((caption, text, okCancel) => {
          try {
            return box(this.#cString(caption), this.#cString(text), okCancel !== 0) ? 1 : 2;
          } catch {
            return 2;  // a box that fails is a Cancel
          }
        }, "iiii");
      } else {
        this.#box = 0;
      }
      M._korvel_set_message_box(this.#box);
      if (old) M.removeFunction(old);
    });
  }

  // True when the answers of the function `name` have a barcode picture.
  hasPicture(...args) {
    checkArity("hasPicture", args, 1);
    const [name] = args;
    return this.#guard(() => this.#withName(name, "hasPicture", (np) => this.#M._korvel_js_has_picture(np) === 1));
  }

  // The picture of a barcode function's answer (its font text), as the
  // korvel command draws it: { svg, warning } with the SVG's text and ""
  // or what a scanner will refuse; throws an Error when the font text
  // draws no barcode.
  picture(name, answer, ...more) {
    checkArity("picture", [name, answer, ...more], 2);
    return this.#guard(() => this.#withName(name, "picture", (np) => {
      const M = this.#M;
      if (typeof answer !== "string" && !(answer instanceof Uint8Array))
        throw wrongType("picture: argument 2 (the answer)", answer, "a string or a Uint8Array");
      const bytes = typeof answer === "string" ? encode(answer, `${name}'s answer`) : answer;
      const p = this.#scratch.at(bytes.length + 1);
      M.HEAPU8.set(bytes, p);
      M.HEAPU8[p + bytes.length] = 0;
      if (!M._korvel_js_picture(np, p, bytes.length))
        throw new Error(`${name}: no picture: ${this.#utf8(M._korvel_js_picture_error())}`);
      return { svg: this.#utf8(M._korvel_js_picture_svg()), warning: this.#utf8(M._korvel_js_picture_warning()) };
    }));
  }

  // The picture of a slip's barcode as slips print it (from its 44
  // digits, the printed typed line above the bars), as SVG text; throws an
  // Error for anything but a slip's 44 digits.
  slipPicture(...args) {
    checkArity("slipPicture", args, 1);
    const [slip] = args;
    return this.#guard(() => {
      const M = this.#M;
      if (typeof slip !== "object" || slip === null) throw wrongType("slipPicture: argument 1 (the slip)", slip, "an object");
      for (const field of ["barcode", "printedLine"])
        if (typeof slip[field] !== "string") throw wrongType(`slipPicture: slip.${field}`, slip[field], "a string");
      const barcode = encode(slip.barcode, "the slip's barcode");
      const line = encode(slip.printedLine, "the slip's printed line");
      const p = this.#scratch.at(barcode.length + line.length + 2);
      M.HEAPU8.set(barcode, p);
      M.HEAPU8[p + barcode.length] = 0;
      const q = p + barcode.length + 1;
      M.HEAPU8.set(line, q);
      M.HEAPU8[q + line.length] = 0;
      if (!M._korvel_js_slip_picture(p, q))
        throw new Error(`no slip picture: ${this.#utf8(M._korvel_js_picture_error())}`);
      return this.#utf8(M._korvel_js_picture_svg());
    });
  }

  #utf8(ptr) {
    const heap = this.#M.HEAPU8;
    let end = ptr;
    while (heap[end]) ++end;
    return utf8Decoder.decode(heap.subarray(ptr, end));
  }

  // The session's reason of the last call.
  get reason() {
    return this.#session ? this.#cString(this.#M._korvel_reason(this.#session)) : "";
  }

  // Frees the session; the instance answers no more calls.
  close() {
    if (this.#session && !this.#ended) this.#M._korvel_session_free(this.#session);
    this.#session = 0;
  }
}
