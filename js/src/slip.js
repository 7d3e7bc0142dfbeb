// The slip family as plain JavaScript functions answering objects: the
// structs the C functions fill are read from the module's memory by the
// layout the module itself reports.
import { checkArity, checkKeys, decode, encodeInto, wrongType } from "./codepage.js";

const KINDS = [null, "collection", "utility"];
// What slipBuildForBank calls the request's own keys; the bank's inputs
// are the table's names in camelCase (ourNumber for our_number).
const BANK_KEYS = { bank: "bank", currency: "currency", dueDate: "due", amount: "amount", layout: "layout" };
const camel = (name) => name.replace(/_([a-z0-9])/g, (_, c) => c.toUpperCase());
const snake = (name) => name.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
const SLIP_FIELDS = {
  barcode: "barcode", typedLine: "typed_line", printedLine: "printed_line", fontText: "font_text",
  bank: "bank", currency: "currency", factor: "factor", dueDate: "due_date", amount: "amount",
  freeField: "free_field", segment: "segment", valueKind: "value_kind", value: "value", company: "company",
  suggestion: "suggestion", mend: "mend",
};

export function readLayout(M) {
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
  const bankSize = layout.korvel_bank_slip.size;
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
  const b = layout.korvel_bank_slip;
  const bf = layout.korvel_bank_field;
  const fieldCount = b.fields.size / bf.size;
  const readBankSlip = (base) => {
    const out = readSlip(base + b.slip.offset);
    const layouts = text(base, b.layouts);
    const bankFields = {};
    const count = Math.min(Math.max(int(base, b.field_count), 0), fieldCount);
    for (let i = 0; i < count; ++i) {
      const at = base + b.fields.offset + i * bf.size;
      bankFields[camel(text(at, bf.name))] = text(at, bf.value);
    }
    return {
      ...out, layout: text(base, b.layout), layouts: layouts ? layouts.split(", ") : [],
      ourNumber: text(base, b.our_number), beneficiary: text(base, b.beneficiary), bankFields,
    };
  };
  // The request's keys and values as two arrays of pointers after the
  // texts: fn(session, keys, values, n, struct).
  function bankBuild(what, request) {
    const names = [];
    const texts = [];
    for (const [key, value] of Object.entries(request)) {
      if (value === undefined || value === null) continue;
      if (key.includes("_") || !/^[A-Za-z][A-Za-z0-9]*$/.test(key))
        throw new TypeError(`${what}: inputs.${key} is no input name (the bank's inputs are camelCase: ourNumber)`);
      names.push(BANK_KEYS[key] ?? snake(key));
      texts.push([`inputs.${key}`, value]);
    }
    if (!("bank" in request) || request.bank === undefined || request.bank === null)
      throw wrongType(`${what}: inputs.bank`, request.bank, "a string");
    const all = [...names.map((n) => [`key ${n}`, n]), ...texts];
    const n = names.length;
    return call(what, all, bankSize + 8 * n, (session, ...ptrs) => {
      const base = ptrs.pop();
      const table = base + bankSize;  // two arrays of n 32-bit pointers after the struct
      for (let i = 0; i < n; ++i) {
        M.HEAPU32[(table >> 2) + i] = ptrs[i];
        M.HEAPU32[(table >> 2) + n + i] = ptrs[n + i];
      }
      return M._korvel_bank_slip_build(session, table, table + 4 * n, n, base);
    }, readBankSlip);
  }
  let banks = null;

  const tax = (what, fn) => (...args) => {
    checkArity(what, args, 1);
    return call(what, [["argument 1", args[0]]], taxSize, fn, readTax);
  };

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
    // A collection slip from a bank's own account data: { bank, dueDate,
    // amount, currency, layout, and the bank's inputs (agency, account,
    // wallet, ourNumber, ...) }, every value a string.
    slipBuildForBank: (...args) => {
      checkArity("slipBuildForBank", args, 1);
      const request = args[0];
      if (typeof request !== "object" || request === null || Array.isArray(request))
        throw wrongType("slipBuildForBank: argument 1 (the inputs)", request, "an object");
      return bankBuild("slipBuildForBank", request);
    },
    // Reads a slip as slipRead does, then decodes its free field by its
    // bank's table: { refDate, layout } both optional.
    slipReadForBank: (...args) => {
      checkArity("slipReadForBank", args, 2);
      const [value, options = {}] = args;
      if (typeof options !== "object" || options === null || Array.isArray(options))
        throw wrongType("slipReadForBank: argument 2 (the options)", options, "an object or undefined");
      checkKeys("slipReadForBank", options, "options", ["refDate", "layout"]);
      return call("slipReadForBank", [["argument 1", value], ["options.refDate", options.refDate, true],
        ["options.layout", options.layout, true]], bankSize, M._korvel_bank_slip_read, readBankSlip);
    },
    // The banks whose slips build from account data, each with its layouts
    // and the inputs each takes (names as slipBuildForBank takes them).
    banks: (...args) => {
      checkArity("banks", args, 0);
      if (!banks) {
        const ptr = M._korvel_js_banks();
        let end = ptr;
        while (M.HEAPU8[end]) ++end;
        const list = JSON.parse(new TextDecoder().decode(M.HEAPU8.subarray(ptr, end)));
        for (const bank of list) {
          bank.chooser = camel(bank.chooser);
          for (const l of bank.layouts) for (const i of l.inputs) i.name = camel(i.name);
        }
        banks = JSON.stringify(list);
      }
      return JSON.parse(banks);  // a copy each time: the caller may change it
    },
    cpfCheck: tax("cpfCheck", M._korvel_cpf_check),
    cnpjCheck: tax("cnpjCheck", M._korvel_cnpj_check),
    cpfComplete: tax("cpfComplete", M._korvel_cpf_complete),
    cnpjComplete: tax("cnpjComplete", M._korvel_cnpj_complete),
  };
}
