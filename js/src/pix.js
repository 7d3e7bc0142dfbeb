// PIX payloads as plain JavaScript functions answering objects, read from
// the module's memory by the layout the module reports: pixBuild(fields)
// answers { status, statusName, reason, payload }, pixRead(payload) the
// reading with its problems.
//
// A payload is UTF-8: it goes in as UTF-8, and the texts of its reading
// (name, city, description, the templates' fields) come back from UTF-8,
// a byte that is none read as code page 1252. A request's texts go in as
// code page 1252, folded to ASCII by the library.
import { decode, encodeInto, wrongType } from "./codepage.js";

const KEY_KINDS = [null, "cpf", "cnpj", "phone", "email", "random"];
const FIELDS = ["key", "url", "name", "city", "amount", "txid", "description"];
const OPTIONAL = new Set(["key", "url", "amount", "txid", "description"]);
const PAYLOAD_SIZE = 256;  // holds any payload the library builds
const PROBLEM_SIZE = 160;  // one problem's text, where the layout gives none

// host gives the instance's session(), the name of a status, the
// session's reason of the last call, its call guard and at(bytes), the
// instance's block of memory kept between calls.
export function pixApi(M, layout, { session, statusName, reason: lastReason, guard, at: scratch }) {
  // A clean call leaves the session's reason empty.
  const reason = (status) => (status === 0 ? "" : lastReason());
  const rq = layout.korvel_pix_request;
  const x = layout.korvel_pix;
  const e = layout.korvel_pix_extra;
  if (!rq || !x) return {};
  const problemSize = x.problem_size ? x.problem_size.size : PROBLEM_SIZE;
  const length = (at, size) => {
    let n = 0;
    while (n < size && M.HEAPU8[at + n]) ++n;
    return n;
  };
  const text = (base, f) => decode(M.HEAPU8, base + f.offset, length(base + f.offset, f.size));
  const utf8 = new TextDecoder("utf-8", { fatal: true });
  const utf8Text = (base, f) => {
    const at = base + f.offset, n = length(at, f.size);
    try {
      return utf8.decode(M.HEAPU8.subarray(at, at + n));
    } catch {
      return decode(M.HEAPU8, at, n);
    }
  };
  const int = (base, f) => M.HEAP32[(base + f.offset) >> 2];

  const readPix = (base) => {
    const count = Math.min(Math.max(int(base, x.problem_count), 0), x.problems.size / problemSize);
    const problems = [];
    for (let i = 0; i < count; ++i)
      problems.push(text(base, { offset: x.problems.offset + i * problemSize, size: problemSize }));
    // The language template's and the unreserved templates' fields.
    const extraFields = [];
    if (e && x.extra_fields) {
      const extras = Math.min(Math.max(int(base, x.extra_field_count), 0), x.extra_fields.size / e.size);
      for (let i = 0; i < extras; ++i) {
        const at = base + x.extra_fields.offset + i * e.size;
        extraFields.push({ id: text(at, e.id), value: utf8Text(at, e.value) });
      }
    }
    return {
      valid: int(base, x.valid) === 1, once: int(base, x.once) === 1, dynamic: int(base, x.dynamic) === 1,
      keyKind: KEY_KINDS[int(base, x.key_kind)] ?? null, key: text(base, x.key), url: text(base, x.url),
      amount: text(base, x.amount), name: utf8Text(base, x.name), city: utf8Text(base, x.city),
      txid: text(base, x.txid), description: utf8Text(base, x.description), extraFields,
      crc: text(base, x.crc), crcComputed: text(base, x.crc_computed), problems,
    };
  };

  const encoder = new TextEncoder();
  const pixRead = (payload) => guard(() => {
    if (typeof payload !== "string") throw wrongType("pixRead: argument 1 (the payload)", payload, "a string");
    if (payload.indexOf("\0") >= 0) {
      const nul = encoder.encode(payload).indexOf(0);
      throw new TypeError(`pixRead: argument 1 (the payload) holds a NUL at byte ${nul}, which would end the text there`);
    }
    // The struct, then the payload's UTF-8 (at most 3 bytes a UTF-16 unit) and its NUL.
    const size = x.size + 3 * payload.length + 1;
    const base = scratch(size);
    const h = M.HEAPU8;
    h.fill(0, base, base + x.size);
    const text = base + x.size;
    const { written } = encoder.encodeInto(payload, h.subarray(text, base + size - 1));
    h[text + written] = 0;
    const status = M._korvel_pix_read(session(), text, base);
    const r = readPix(base);
    return {
      status, statusName: statusName(status), reason: reason(status),
      valid: r.valid, once: r.once, dynamic: r.dynamic, keyKind: r.keyKind, key: r.key, url: r.url,
      amount: r.amount, name: r.name, city: r.city, txid: r.txid, description: r.description,
      extraFields: r.extraFields, crc: r.crc, crcComputed: r.crcComputed, problems: r.problems,
    };
  });

  const pixBuild = (fields) => guard(() => {
    if (typeof fields !== "object" || fields === null || Array.isArray(fields))
      throw wrongType("pixBuild: argument 1 (the fields)", fields, "an object");
    let bytes = rq.size + PAYLOAD_SIZE + 8;
    for (const name of FIELDS) {
      const v = fields[name];
      const absent = v === null || v === undefined;
      if (absent ? !OPTIONAL.has(name) : typeof v !== "string")
        throw wrongType(`pixBuild: fields.${name}`, v, OPTIONAL.has(name) ? "a string or undefined" : "a string");
      if (!absent) bytes += v.length + 1;
    }
    if (fields.once !== undefined && typeof fields.once !== "boolean")
      throw wrongType("pixBuild: fields.once", fields.once, "a boolean or undefined");
    const base = M._malloc(bytes);
    if (!base) throw new RangeError(`pixBuild: the module cannot allocate ${bytes} bytes`);
    try {
      const out = base + rq.size, outLen = out + PAYLOAD_SIZE;
      M.HEAPU8.fill(0, base, outLen + 8);
      let at = outLen + 8;
      for (const name of FIELDS) {
        const v = fields[name];
        if (typeof v !== "string") continue;
        M.HEAP32[(base + rq[name].offset) >> 2] = at;
        at += encodeInto(v, M.HEAPU8, at, `pixBuild: fields.${name}`);
        M.HEAPU8[at++] = 0;
      }
      M.HEAP32[(base + rq.once.offset) >> 2] = fields.once ? 1 : 0;
      const status = M._korvel_pix_build(session(), base, out, PAYLOAD_SIZE, outLen);
      return {
        status, statusName: statusName(status), reason: reason(status),
        payload: status === 0 ? text(out, { offset: 0, size: PAYLOAD_SIZE }) : "",
      };
    } finally {
      M._free(base);
    }
  });

  return { pixBuild, pixRead };
}
