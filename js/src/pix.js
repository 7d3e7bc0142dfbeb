// PIX payloads as plain JavaScript functions answering objects, read from
// the module's memory by the layout the module reports: pixBuild(fields)
// answers { status, statusName, reason, payload }, pixRead(payload) the
// reading with its problems.
import { decode, encodeInto, wrongType } from "./codepage.js";

const KEY_KINDS = [null, "cpf", "cnpj", "phone", "email", "random"];
const FIELDS = ["key", "url", "name", "city", "amount", "txid", "description"];
const OPTIONAL = new Set(["key", "url", "amount", "txid", "description"]);
const PAYLOAD_SIZE = 256;  // holds any payload the library builds
const PROBLEM_SIZE = 160;  // one problem's text, where the layout gives none

export function pixApi(M, layout, session, describe, guard) {
  const rq = layout.korvel_pix_request;
  const x = layout.korvel_pix;
  if (!rq || !x) return {};
  const problemSize = x.problem_size ? x.problem_size.size : PROBLEM_SIZE;
  const text = (base, f) => {
    const heap = M.HEAPU8;
    let n = 0;
    while (n < f.size && heap[base + f.offset + n]) ++n;
    return decode(heap, base + f.offset, n);
  };
  const int = (base, f) => M.HEAP32[(base + f.offset) >> 2];

  const readPix = (base) => {
    const count = Math.min(Math.max(int(base, x.problem_count), 0), x.problems.size / problemSize);
    const problems = [];
    for (let i = 0; i < count; ++i)
      problems.push(text(base, { offset: x.problems.offset + i * problemSize, size: problemSize }));
    return {
      valid: int(base, x.valid) === 1, once: int(base, x.once) === 1, dynamic: int(base, x.dynamic) === 1,
      keyKind: KEY_KINDS[int(base, x.key_kind)] ?? null, key: text(base, x.key), url: text(base, x.url),
      amount: text(base, x.amount), name: text(base, x.name), city: text(base, x.city),
      txid: text(base, x.txid), description: text(base, x.description),
      crc: text(base, x.crc), crcComputed: text(base, x.crc_computed), problems,
    };
  };

  const pixRead = (payload) => guard(() => {
    if (typeof payload !== "string") throw wrongType("pixRead: argument 1 (the payload)", payload, "a string");
    const bytes = x.size + payload.length + 1;
    const base = M._malloc(bytes);
    if (!base) throw new RangeError(`pixRead: the module cannot allocate ${bytes} bytes`);
    try {
      M.HEAPU8.fill(0, base, base + x.size);
      const at = base + x.size;
      M.HEAPU8[at + encodeInto(payload, M.HEAPU8, at, "pixRead: the payload")] = 0;
      return { ...describe(M._korvel_pix_read(session(), at, base)), ...readPix(base) };
    } finally {
      M._free(base);
    }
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
      return { ...describe(status), payload: status === 0 ? text(out, { offset: 0, size: PAYLOAD_SIZE }) : "" };
    } finally {
      M._free(base);
    }
  });

  return { pixBuild, pixRead };
}
