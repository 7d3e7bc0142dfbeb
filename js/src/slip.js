// The slip family as plain JavaScript functions answering objects: the
// structs the C functions fill are read from the module's memory by the
// layout the module itself reports.
import { asciiRun, checkArity, checkKeys, decode, decodeField, encodeInto, fieldText, wrongType } from "./codepage.js";

const KINDS = [null, "collection", "utility"];
const BUSY = 8;  // the session is in a call already: nothing was written
// The request keys of slipBuildForBank that are not the bank's inputs
// named in camelCase; the library's names for them. The bank's inputs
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

// The methods an instance gets. host gives the instance's session(), the
// name of a status, the session's reason(), its call guard (enter()
// before a call, failed(e) for what a call threw) and its scratch
// memory: at(bytes) a block of the module's memory kept between calls,
// done() after each call.
export function slipApi(M, host) {
  const layout = readLayout(M);
  const slipSize = layout.korvel_slip.size;
  const taxSize = layout.korvel_tax_id.size;
  const bankSlipSize = layout.korvel_bank_slip.size;
  const problemSize = layout.korvel_slip.problem_size.size;
  const problemCount = layout.korvel_slip.problems.size / problemSize;
  const lineSize = layout.korvel_slip.suggestion.size;  // one printed line
  const candidateSlots = layout.korvel_slip.candidates.size / lineSize;

  // The module's memory as bytes and 32-bit ints. Growing the memory
  // detaches the buffer under them, which leaves them empty: only then
  // are they made again.
  let h = M.HEAPU8, h32 = M.HEAP32;
  const views = () => {
    if (h.length === 0) {
      h = M.HEAPU8;
      h32 = M.HEAP32;
    }
  };
  // The loader's stand-in for an export passes its arguments on through
  // apply() until its first call puts the export itself in its place:
  // run() goes through it once, then to the export directly.
  const direct = (name) => {
    const e = {
      run: (...args) => {
        const r = M[name](...args);
        e.run = M[name];
        return r;
      },
    };
    return e;
  };

  // Writes the text t (a left-out optional one is NULL) at `at` and
  // answers where the next goes; ptrs[i] is where it went. `label` is
  // the argument as messages name it, "slipRead: argument 1".
  const put = (label, t, optional, at, ptrs, i) => {
    if (t === null || t === undefined) {
      if (!optional) throw wrongType(label, t, "a string");
      ptrs[i] = 0;
      return at;
    }
    if (typeof t !== "string")
      throw wrongType(label, t, optional ? "a string or undefined" : "a string");
    ptrs[i] = at;
    at += encodeInto(t, M.HEAPU8, at, label);
    M.HEAPU8[at] = 0;
    return at + 1;
  };
  const ptrs = [0, 0, 0, 0, 0];
  const length = (t) => (typeof t === "string" ? t.length + 1 : 0);
  // Status names by number, kept: a call's object names its status.
  const statusNames = [];
  const statusName = (status) => statusNames[status] ?? (statusNames[status] = host.statusName(status));
  // A clean call leaves the session's reason empty: only the others ask for it.
  const reasonOf = (status) => {
    if (status === 0) return "";
    const r = host.reason();
    views();
    return r;
  };

  // The text argument of the call under way: a field that reads back as
  // its bytes (a typed line given bare, a CPF given formatted) is its own
  // string. argLength is -1 outside such a call.
  let arg = "", argAt = 0, argLength = -1;
  const echo = (at, size) => {
    const m = h;
    if (m[at] === 0) return "";
    const n = argLength;
    if (n > 0 && n <= size && (n === size || m[at + n] === 0)) {
      let i = 0;
      for (const from = argAt; i < n && m[at + i] === m[from + i];) ++i;
      if (i === n) return arg;
    }
    return fieldText(m, at, size);
  };

  // Calls fn with the texts copied into the module and a zeroed struct of
  // `size` bytes, all in the scratch block; answers what read(status,
  // struct) makes of it. texts[i] is [label, value, optional].
  function call(what, texts, size, fn, read) {
    host.enter();
    try {
      let bytes = size;
      for (const [, t] of texts) bytes += length(t);
      const base = host.at(bytes);
      M.HEAPU8.fill(0, base, base + size);
      let at = base + size;
      for (let i = 0; i < texts.length; ++i) at = put(`${what}: ${texts[i][0]}`, texts[i][1], texts[i][2], at, ptrs, i);
      const status = fn(host.session(), ...ptrs.slice(0, texts.length), base);
      views();
      return read(status, base);
    } catch (e) {
      throw host.failed(e);
    } finally {
      host.done();
    }
  }

  // The same for the calls of one text and an optional second (lb null
  // for none), without building the list of texts: la and lb are the
  // labels messages give them, made once. The functions called fill
  // their whole struct whenever they enter the session, so it is zeroed
  // only for a call refused as busy (a message box's callback calling in).
  // fn is direct(): fn.run calls the export. The struct's first `clear`
  // bytes are zeroed first: a field's bytes after its NUL are left as
  // the block's last use wrote them, and readSlip's run reads them too.
  function call2(a, la, b, lb, size, clear, fn, read) {
    host.enter();
    try {
      if (typeof a !== "string") throw wrongType(la, a, "a string");
      const base = host.at(size + a.length + 1 + length(b));
      views();
      if (clear > 0) h.fill(0, base, base + clear);
      const at = base + size;
      const end = at + encodeInto(a, h, at, la);
      h[end] = 0;
      let status;
      if (lb === null) {
        status = fn.run(host.session(), at, base);
      } else {
        put(lb, b, true, end + 1, ptrs, 1);
        status = fn.run(host.session(), at, ptrs[1], base);
      }
      views();
      if (status === BUSY) h.fill(0, base, base + size);
      arg = a;
      argAt = at;
      argLength = end - at;
      return read(status, base);
    } catch (e) {
      throw host.failed(e);
    } finally {
      arg = "";
      argLength = -1;
      host.done();
    }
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

  // The structs are read by the offsets the module reported at load, into
  // one object literal a call (a struct's new field needs its line here).
  const field = (js) => {
    const f = layout.korvel_slip[SLIP_FIELDS[js] ?? js];
    return [f.offset, f.size];
  };
  const [kindAt] = field("kind"), [validAt] = field("valid"), [countAt] = field("problem_count");
  const [barcodeAt, barcodeSize] = field("barcode"), [typedAt, typedSize] = field("typedLine");
  const [printedAt, printedSize] = field("printedLine"), [fontAt, fontSize] = field("fontText");
  const [bankAt, bankSize] = field("bank"), [currencyAt, currencySize] = field("currency");
  const [factorAt, factorSize] = field("factor"), [dueAt, dueSize] = field("dueDate");
  const [amountAt, amountSize] = field("amount"), [freeAt, freeSize] = field("freeField");
  const [segmentAt, segmentSize] = field("segment"), [valueKindAt, valueKindSize] = field("valueKind");
  const [valueAt, valueSize] = field("value"), [companyAt, companySize] = field("company");
  const [suggestionAt, suggestionSize] = field("suggestion"), [mendAt, mendSize] = field("mend");
  const [candidateCountAt] = field("candidate_count");
  const problemsAt = layout.korvel_slip.problems.offset;
  const candidatesAt = layout.korvel_slip.candidates.offset;
  // The fields from the barcode to the company lie side by side: they are
  // read by one call of the decoder (ASCII, as they nearly always are),
  // each field then a slice of that text. Other bytes take fieldText.
  const ranges = [[barcodeAt, barcodeSize], [typedAt, typedSize], [printedAt, printedSize], [fontAt, fontSize],
    [bankAt, bankSize], [currencyAt, currencySize], [factorAt, factorSize], [dueAt, dueSize],
    [amountAt, amountSize], [freeAt, freeSize], [segmentAt, segmentSize], [valueKindAt, valueKindSize],
    [valueAt, valueSize], [companyAt, companySize]];
  const runAt = Math.min(...ranges.map(([at]) => at));
  const runEnd = Math.max(...ranges.map(([at, size]) => at + size));
  let run = null;     // the run's text, or null when it is not all ASCII
  let runBase = 0;    // heap index of the run's first byte
  const slot = (at, size) => {
    const i = runBase + at;
    if (h[i] === 0) return "";
    if (run === null) return fieldText(h, i, size);
    const from = at - runAt;
    const nul = run.indexOf("\0", from);
    return run.slice(from, nul < 0 || nul > from + size ? from + size : nul);
  };
  const readSlip = (status, base) => {
    const reason = reasonOf(status);
    run = asciiRun(h, base + runAt, runEnd - runAt);
    runBase = base;
    const count = Math.min(h32[(base + countAt) >> 2], problemCount);
    const problems = [];
    for (let i = 0; i < count; ++i) problems.push(fieldText(h, base + problemsAt + i * problemSize, problemSize));
    // A typed line that fails: its mends, as the search found them.
    const candidates = [];
    for (let i = 0, at = base + candidatesAt; i < candidateSlots; ++i, at += lineSize)
      if (h[at] !== 0) candidates.push(fieldText(h, at, lineSize));
    return {
      status,
      statusName: statusName(status),
      reason,
      kind: KINDS[h32[(base + kindAt) >> 2]] ?? null,
      valid: h32[(base + validAt) >> 2] === 1,
      barcode: slot(barcodeAt, barcodeSize),
      typedLine: slot(typedAt, typedSize),
      printedLine: slot(printedAt, printedSize),
      fontText: slot(fontAt, fontSize),
      bank: slot(bankAt, bankSize),
      currency: slot(currencyAt, currencySize),
      factor: slot(factorAt, factorSize),
      dueDate: slot(dueAt, dueSize),
      amount: slot(amountAt, amountSize),
      freeField: slot(freeAt, freeSize),
      segment: slot(segmentAt, segmentSize),
      valueKind: slot(valueKindAt, valueKindSize),
      value: slot(valueAt, valueSize),
      company: slot(companyAt, companySize),
      suggestion: fieldText(h, base + suggestionAt, suggestionSize),
      mend: fieldText(h, base + mendAt, mendSize),
      problems,
      candidateCount: h32[(base + candidateCountAt) >> 2],
      candidates,
    };
  };
  const t = layout.korvel_tax_id;
  const [tValid, tNumber, tNumberSize] = [t.valid.offset, t.number.offset, t.number.size];
  const [tFormatted, tFormattedSize] = [t.formatted.offset, t.formatted.size];
  const [tDigits, tDigitsSize] = [t.check_digits.offset, t.check_digits.size];
  const readTax = (status, base) => {
    const reason = reasonOf(status);
    return {
      status,
      statusName: statusName(status),
      reason,
      valid: h32[(base + tValid) >> 2] === 1,
      number: echo(base + tNumber, tNumberSize),
      formatted: echo(base + tFormatted, tFormattedSize),
      checkDigits: fieldText(h, base + tDigits, tDigitsSize),
    };
  };
  const tax = (what, name) => {
    const label = `${what}: argument 1`;
    const fn = direct(name);
    return function check(text) {
      if (arguments.length > 1) checkArity(what, arguments, 1);
      return call2(text, label, undefined, null, taxSize, 0, fn, readTax);
    };
  };

  const b = layout.korvel_bank_slip;
  const bf = layout.korvel_bank_field;
  const fieldCount = b.fields.size / bf.size;
  const text = (at, f) => decodeField(M.HEAPU8, at + f.offset, f.size);
  const readBankSlip = (status, base) => {
    const out = readSlip(status, base + b.slip.offset);
    const layouts = text(base, b.layouts);
    const bankFields = {};
    const count = Math.min(Math.max(M.HEAP32[(base + b.field_count.offset) >> 2], 0), fieldCount);
    for (let i = 0; i < count; ++i) {
      const at = base + b.fields.offset + i * bf.size;
      bankFields[camel(text(at, bf.name))] = text(at, bf.value);
    }
    out.layout = text(base, b.layout);
    out.layouts = layouts ? layouts.split(", ") : [];
    out.ourNumber = text(base, b.our_number);
    out.beneficiary = text(base, b.beneficiary);
    out.bankFields = bankFields;
    return out;
  };
  // The request's keys and values as two arrays of pointers after the
  // struct: fn(session, keys, values, n, struct).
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
    return call(what, all, bankSlipSize + 8 * n, (session, ...ptrs) => {
      const base = ptrs.pop();
      const table = base + bankSlipSize;  // two arrays of n 32-bit pointers after the struct
      for (let i = 0; i < n; ++i) {
        M.HEAPU32[(table >> 2) + i] = ptrs[i];
        M.HEAPU32[(table >> 2) + n + i] = ptrs[n + i];
      }
      return M._korvel_bank_slip_build(session, table, table + 4 * n, n, base);
    }, readBankSlip);
  }
  let banks = null;
  const slipReadExport = direct("_korvel_slip_read");

  return {
    // Reads and checks a typed line (47 or 48 digits) or a barcode (44);
    // refDate ("DD/MM/YYYY" or "YYYY-MM-DD", today when left out) picks the
    // due-date factor's cycle.
    slipRead: function slipRead(value, refDate) {
      if (arguments.length > 2) checkArity("slipRead", arguments, 2);
      return call2(value, "slipRead: argument 1", refDate, "slipRead: argument 2 (the reference date)",
        slipSize, runEnd, slipReadExport, readSlip);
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
        ["options.layout", options.layout, true]], bankSlipSize, M._korvel_bank_slip_read, readBankSlip);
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
    cpfCheck: tax("cpfCheck", "_korvel_cpf_check"),
    cnpjCheck: tax("cnpjCheck", "_korvel_cnpj_check"),
    cpfComplete: tax("cpfComplete", "_korvel_cpf_complete"),
    cnpjComplete: tax("cnpjComplete", "_korvel_cnpj_complete"),
  };
}
