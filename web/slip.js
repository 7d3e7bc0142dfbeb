// The slip panel: a pasted typed line (or barcode) read into its fields,
// each check digit's verdict and the barcode's picture; or a collection
// slip built from its parts. An invalid slip is still drawn, so that the
// person sees what was read, but under a mark that says not to print it.
import { dateAsEntered, svgNode } from "./dom.js";
import { label } from "./labels.js";

const ORDINALS = ["first", "second", "third", "fourth"];

// The check digits a reading judged: where each stands in the typed line
// and how a problem names it. A barcode given alone has only its general
// digit to judge (the typed line's are computed from it).
function checkDigits(slip, digitsGiven) {
  const line = slip.typedLine;
  const general = slip.kind === "collection" ? slip.barcode[4] : slip.barcode[3];
  const list = [];
  if (digitsGiven !== 44) {
    const positions = slip.kind === "collection" ? [9, 20, 31] : [11, 23, 35, 47];
    const unit = slip.kind === "collection" ? "field" : "block";
    positions.forEach((p, i) => list.push({ name: `${ORDINALS[i]} ${unit}`, problem: `the ${ORDINALS[i]} ${unit}'s check digit`, digit: line[p] }));
  }
  list.push({ name: "general (barcode)", problem: "the general check digit", digit: general });
  // One typo of a field fails the general digit too, in the field's problem.
  const withField = slip.problems.find((p) => p.includes("the general check digit fails with it"));
  return list.map((c) => {
    const problem = slip.problems.find((p) => p.startsWith(c.problem)) ||
      (c.problem === "the general check digit" && withField && `fails with the ${withField.match(/^the (\w+ \w+)'s/)[1]}`);
    return { ...c, ok: !problem, why: problem || "" };
  });
}

// What the mend search found: the one mend, or the few, each a button
// that puts it in the box; or its words alone.
function mends(slip, element, use) {
  if (!slip.mend) return null;
  const lines = slip.suggestion ? [slip.suggestion] : slip.candidates;
  const box = element("div", { id: "slip-mend" },
    element("p", {}, slip.suggestion ? "Did you mean" : slip.mend));
  if (lines.length) {
    box.append(element("ul", {}, ...lines.map((l) => element("li", {},
      element("button", { type: "button", class: "mono", textContent: l, onclick: () => use(l) })))));
    if (slip.suggestion) box.append(element("p", {}, slip.mend.slice(slip.mend.indexOf("? ") + 2)));
  }
  return box;
}

// The slip's barcode as slips print it, from its 44 digits: a slip read
// from its typed line has no font text of its own to draw.
function drawSlip(k, slip, box, element) {
  box.replaceChildren();
  box.classList.toggle("void", !slip.valid);
  if (slip.barcode.length !== 44) return;
  try {
    box.append(svgNode(k.slipPicture(slip)));
    if (!slip.valid) box.append(element("p", { class: "void-mark", role: "alert" }, element("span", {}, "INVALID - do not print")));
  } catch (e) {
    box.append(element("p", { class: "warning" }, e.message));
  }
}

export function slipPanel(k, panel, { element, title }) {
  const text = element("textarea", { id: "slip-text", spellcheck: false, placeholder: "Paste a typed line (47 or 48 digits) or a barcode (44 digits)" });
  const ref = element("input", { id: "slip-ref", placeholder: "today", size: 10, title: "Reference date for the due date (DD/MM/YYYY)" });
  const out = element("div", { id: "slip-result" });
  const build = {
    bank: element("input", { name: "bank", value: "001", size: 3 }),
    dueDate: element("input", { name: "dueDate", value: "15/08/2025", size: 10 }),
    amount: element("input", { name: "amount", value: "1234.56", size: 10 }),
    freeField: element("input", { name: "freeField", value: "0000001234567890123456789", size: 27 }),
  };
  const buildForm = element("form", { class: "args", id: "slip-build" },
    ...Object.entries(build).map(([name, input]) => element("label", {}, label(name), input)),
    element("button", { type: "submit", textContent: "Build a slip" }));

  // The due date is shown the way the person writes dates: as the
  // reference date, or the due date of the slip last built, was typed.
  let builtDue = "";
  function show() {
    out.replaceChildren();
    const value = text.value.trim();
    if (!value) return;
    const slip = k.slipRead(value, ref.value.trim() || undefined);
    const given = value.replace(/[^0-9]/g, "").length;
    const verdict = element("p", { id: "slip-verdict", class: `verdict ${slip.valid ? "ok" : "bad"}` },
      slip.valid ? `A valid ${slip.kind} slip` : slip.kind ? `An invalid ${slip.kind} slip` : "Not read as a slip");
    out.append(verdict);
    const use = (l) => {
      text.value = l;
      show();
    };
    if (!slip.kind) {
      out.append(element("p", { class: "problems" }, slip.problems.join("; ") || slip.reason));
      const m = mends(slip, element, use);
      if (m) out.append(m);
      return;
    }
    const fields = slip.kind === "collection"
      ? [["Bank", slip.bank], ["Currency", slip.currency], ["Due-date factor", slip.factor], ["Due date", dateAsEntered(slip.dueDate, ref.value.trim() || builtDue) || "none"],
         ["Amount", slip.amount || "to be filled in"], ["Free field", slip.freeField]]
      : [["Segment", slip.segment], ["Value kind", slip.valueKind], ["Value", slip.value], ["Amount", slip.amount || "none"],
         ["Company", slip.company], ["Free field", slip.freeField]];
    fields.push(["Barcode", slip.barcode], ["Typed line", slip.printedLine]);
    const table = element("table", { id: "slip-fields" },
      ...fields.map(([name, v]) => element("tr", {}, element("th", {}, name), element("td", { class: "mono" }, v))));
    const judged = checkDigits(slip, given);
    const digits = element("table", { id: "slip-digits" },
      element("tr", {}, element("th", {}, "Check digit"), element("th", {}, "Digit"), element("th", {}, "Verdict")),
      ...judged.map((c) => element("tr", { dataset: { digit: c.name } },
        element("td", {}, c.name), element("td", { class: "mono" }, c.digit || ""),
        element("td", { class: `verdict ${c.ok ? "ok" : "bad"}` }, c.ok ? "correct" : c.why))));
    const picture = element("div", { class: "picture", id: "slip-picture" });
    out.append(element("div", { class: "slip-grid" }, table, element("div", {}, digits, picture)));
    // Each problem once: a check digit's stands in its row above.
    const said = new Set(judged.map((c) => c.why).filter(Boolean));
    const rest = slip.problems.filter((p) => !said.has(p));
    if (rest.length) out.append(element("ul", { class: "problems" }, ...rest.map((p) => element("li", {}, p))));
    const m = mends(slip, element, use);
    if (m) out.append(m);
    drawSlip(k, slip, picture, element);
  }

  text.addEventListener("input", show);
  ref.addEventListener("input", show);
  buildForm.addEventListener("submit", (e) => {
    e.preventDefault();
    builtDue = build.dueDate.value.trim();
    const built = k.slipBuild(Object.fromEntries(Object.entries(build).map(([n, i]) => [n, i.value])));
    if (built.typedLine) {
      text.value = built.printedLine;
      show();
    } else {
      out.replaceChildren(element("p", { class: "problems" }, built.problems.join("; ") || built.reason));
    }
  });

  panel.append(element("h2", {}, title),
    element("div", { class: "args" }, element("label", { class: "wide" }, "Typed line or barcode", text),
      element("label", {}, "Reference date", ref)),
    buildForm, out);
}
