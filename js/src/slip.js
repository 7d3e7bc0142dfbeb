// The slip and PIX families as plain JavaScript functions answering objects: the
// structs the C functions fill are read from the module's memory by the
// layout the module itself reports.
import { checkArity, checkKeys, decode, encodeInto, wrongType } from "./codepage.js";

const KINDS = [null, "collection", "utility"];
const SLIP_FIELDS = {
  barcode: "barcode", typedLine: "typed_line", printedLine: "printed_line", fontText: "font_text",
  bank: "bank", currency: "currency", factor: "factor", dueDate: "due_date", amount: "amount",
  freeField: "free_field", segment: "segment", valueKind: "value_kind", value: "value", company: "company",
  suggestion: "suggestion", mend: "mend",
};

function readLayout(M) {
  const ptr = M._korvel_js_layout();
  let end = ptr;
  while (M.HEAPU8[end]) ++end;
  const layout = {};
  let current = null;
  for (const line of decode(M.HEAPU8, ptr, end - ptr).split("\n")) {
    if (!line) continue;
    const [name, offset, size] = line.split(" ");
    if (name.startsWith("korvel_")) layout[name] = current = { size: Number(size) };
    else current[name] = { offset: Number(offset), size: Number(size) };
  }
  return layout;
}

// The methods an instance gets: session() is its session, describe(status)
// the status's name and the session's reason, guard(fn) its call guard.
export function slipApi(M, session, describe, guard) {
  const layout = readLayout(M);
  const slipSize = layout.korvel_slip.size;
  const taxSize = layout.korvel_tax_id.size;
  const problemSize = layout.korvel_slip.problem_size.size;
  const problemCount = layout.korvel_slip.problems.size / problemSize;
  const lineSize = layout.korvel_slip.suggestion.size;  // one printed line
  const candidateSlots = layout.korvel_slip.candidates.size / lineSize;

  const text = (base, f) => {
    const heap = M.HEAPU8;
    const at = base + f.offset;
    let n = 0;
    while (n < f.size && heap[at + n]) ++n;
    return decode(heap, at, n);
  };
  const int = (base, f) => M.HEAP32[(base + f.offset) >> 2];

  // Calls fn with the texts copied into the module (a left-out optional
  // one is NULL) and a zeroed struct of `size` bytes; answers what
  // read(struct) makes of it. Each text is [label, value, optional].
  function call(what, texts, size, fn, read) {
    return guard(() => {
      let bytes = size;
      for (const [label, t, optional] of texts) {
        const absent = t === null || t === undefined;
        if (absent ? !optional : typeof t !== "string")
          throw wrongType(`${what}: ${label}`, t, optional ? "a string or undefined" : "a string");
        bytes += absent ? 0 : t.length + 1;
      }
      const base = M._malloc(bytes);
      if (!base) throw new RangeError(`${what}: the module cannot allocate ${bytes} bytes`);
      try {
        M.HEAPU8.fill(0, base, base + size);
        let at = base + size;
        const ptrs = texts.map(([label, t]) => {
          if (t === null || t === undefined) return 0;
          const p = at;
          at += encodeInto(t, M.HEAPU8, at, `${what}: ${label}`);
          M.HEAPU8[at++] = 0;
          return p;
        });
        const status = fn(session(), ...ptrs, base);
        return { ...describe(status), ...read(base) };
      } finally {
        M._free(base);
      }
    });
  }

  // The fields of a parts object as texts, the object itself checked.
  const parts = (what, args, fields) => {
    checkArity(what, args, 1);
    const p = args[0];
    if (typeof p !== "object" || p === null || Array.isArray(p))
      throw wrongType(`${what}: argument 1 (the parts)`, p, "an object");
    checkKeys(what, p, "parts", fields.map(([name]) => name));
    return fields.map(([name, optional, fallback]) => [`parts.${name}`, p[name] ?? fallback, optional]);
  };

  const s = layout.korvel_slip;
  const readSlip = (base) => {
    const out = { kind: KINDS[int(base, s.kind)] ?? null, valid: int(base, s.valid) === 1 };
    for (const [js, c] of Object.entries(SLIP_FIELDS)) out[js] = text(base, s[c]);
    const count = Math.min(int(base, s.problem_count), problemCount);
    out.problems = [];
    for (let i = 0; i < count; ++i)
      out.problems.push(text(base, { offset: s.problems.offset + i * problemSize, size: problemSize }));
    // A typed line that fails: its mends, as the search found them.
    out.candidateCount = int(base, s.candidate_count);
    out.candidates = [];
    for (let i = 0; i < candidateSlots; ++i) {
      const c = text(base, { offset: s.candidates.offset + i * lineSize, size: lineSize });
      if (c) out.candidates.push(c);
    }
    return out;
  };
  const t = layout.korvel_tax_id;
  const readTax = (base) => ({
    valid: int(base, t.valid) === 1,
    number: text(base, t.number),
    formatted: text(base, t.formatted),
    checkDigits: text(base, t.check_digits),
  });
  const tax = (what, fn) => (...args) => {
    checkArity(what, args, 1);
    return call(what, [["argument 1", args[0]]], taxSize, fn, readTax);
  };

  // PIX: a payload is UTF-8, so it goes in as UTF-8 and the texts of its
  // reading come back from UTF-8 (a byte that is none reads as code page
  // 1252); a request's texts go in as code page 1252, folded to ASCII by
  // the library.
  const x = layout.korvel_pix;
  const e = layout.korvel_pix_extra;
  const rq = layout.korvel_pix_request;
  const pixProblemSize = x.problem_size.size;
  const utf8 = new TextDecoder("utf-8", { fatal: true });
  const utf8Text = (base, f) => {
    const heap = M.HEAPU8;
    const at = base + f.offset;
    let n = 0;
    while (n < f.size && heap[at + n]) ++n;
    try {
      return utf8.decode(heap.subarray(at, at + n));
    } catch {
      return decode(heap, at, n);
    }
  };
  const KEY_KINDS = [null, "cpf", "cnpj", "phone", "email", "random"];
  const readPix = (base) => {
    const count = Math.min(Math.max(int(base, x.problem_count), 0), x.problems.size / pixProblemSize);
    const problems = [];
    for (let i = 0; i < count; ++i)
      problems.push(text(base, { offset: x.problems.offset + i * pixProblemSize, size: pixProblemSize }));
    const extras = Math.min(Math.max(int(base, x.extra_field_count), 0), x.extra_fields.size / e.size);
    const extraFields = [];
    for (let i = 0; i < extras; ++i) {
      const at = base + x.extra_fields.offset + i * e.size;
      extraFields.push({ id: text(at, e.id), value: utf8Text(at, e.value) });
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
    const bytes = encoder.encode(payload);
    const nul = bytes.indexOf(0);
    if (nul >= 0) throw new TypeError(`pixRead: argument 1 (the payload) holds a NUL at byte ${nul}, which would end the text there`);
    const size = x.size;
    const base = M._malloc(size + bytes.length + 1);
    if (!base) throw new RangeError(`pixRead: the module cannot allocate ${size + bytes.length + 1} bytes`);
    try {
      M.HEAPU8.fill(0, base, base + size);
      M.HEAPU8.set(bytes, base + size);
      M.HEAPU8[base + size + bytes.length] = 0;
      const status = M._korvel_pix_read(session(), base + size, base);
      return { ...describe(status), ...readPix(base) };
    } finally {
      M._free(base);
    }
  });
  const PIX_FIELDS = ["key", "url", "name", "city", "amount", "txid", "description"];
  const pixBuild = (fields) => guard(() => {
    if (typeof fields !== "object" || fields === null || Array.isArray(fields))
      throw wrongType("pixBuild: argument 1 (the fields)", fields, "an object");
    const optional = new Set(["key", "url", "amount", "txid", "description"]);
    for (const name of PIX_FIELDS) {
      const v = fields[name];
      const absent = v === null || v === undefined;
      if (absent ? !optional.has(name) : typeof v !== "string")
        throw wrongType(`pixBuild: fields.${name}`, v, optional.has(name) ? "a string or undefined" : "a string");
    }
    if (fields.once !== undefined && typeof fields.once !== "boolean")
      throw wrongType("pixBuild: fields.once", fields.once, "a boolean or undefined");
    const outSize = 256;  // KORVEL_PIX_PAYLOAD_SIZE holds any payload built
    let bytes = rq.size + outSize + 8;
    for (const name of PIX_FIELDS) bytes += typeof fields[name] === "string" ? fields[name].length + 1 : 0;
    const base = M._malloc(bytes);
    if (!base) throw new RangeError(`pixBuild: the module cannot allocate ${bytes} bytes`);
    try {
      M.HEAPU8.fill(0, base, base + rq.size + outSize + 8);
      const out = base + rq.size, outLen = out + outSize;
      let at = outLen + 8;
      for (const name of PIX_FIELDS) {
        const v = fields[name];
        if (typeof v !== "string") continue;
        M.HEAP32[(base + rq[name].offset) >> 2] = at;
        at += encodeInto(v, M.HEAPU8, at, `pixBuild: fields.${name}`);
        M.HEAPU8[at++] = 0;
      }
      M.HEAP32[(base + rq.once.offset) >> 2] = fields.once ? 1 : 0;
      const status = M._korvel_pix_build(session(), base, out, outSize, outLen);
      return { ...describe(status), payload: status === 0 ? text(out, { offset: 0, size: outSize }) : "" };
    } finally {
      M._free(base);
    }
  });

  return {
    // Reads and checks a typed line (47 or 48 digits) or a barcode (44);
    // refDate ("DD/MM/YYYY" or "YYYY-MM-DD", today when left out) picks the
    // due-date factor's cycle.
    slipRead: (...args) => {
      checkArity("slipRead", args, 2);
      const [value, refDate] = args;
      return call("slipRead", [["argument 1", value], ["argument 2 (the reference date)", refDate, true]],
        slipSize, M._korvel_slip_read, readSlip);
    },
    // A collection slip from { bank, currency, dueDate, amount, freeField }.
    slipBuild: (...args) =>
      call("slipBuild", parts("slipBuild", args, [["bank"], ["currency", true, "9"], ["dueDate", true],
        ["amount", true], ["freeField"]]), slipSize, M._korvel_slip_build, readSlip),
    // A utility or tax slip from { segment, valueKind, value, company, freeField }.
    utilityBuild: (...args) =>
      call("utilityBuild", parts("utilityBuild", args, [["segment"], ["valueKind"], ["value"], ["company"],
        ["freeField"]]), slipSize, M._korvel_utility_build, readSlip),
    cpfCheck: tax("cpfCheck", M._korvel_cpf_check),
    cnpjCheck: tax("cnpjCheck", M._korvel_cnpj_check),
    cpfComplete: tax("cpfComplete", M._korvel_cpf_complete),
    cnpjComplete: tax("cnpjComplete", M._korvel_cnpj_complete),
    // A payload from { key or url, name, city, amount, txid, description, once }.
    pixBuild,
    // Reads and checks a pasted payload.
    pixRead,
  };
}
