// The page: every function of the library in a form of its own, answered
// by the WebAssembly build as you type.
import { slipPanel } from "./slip.js";
import { pixPanel } from "./pix.js";
import { element, $, slug, svgNode } from "./dom.js";
import { label } from "./labels.js";
import { bankPanel } from "./bank.js";

// The package is taken in when the page starts, so that a page without
// it can say what is missing (a static import would fail in silence).
const packageUrl = new URL("../js/dist/index.js", import.meta.url);
let KorvelError, CodePageError;

// The panels above the functions, in this order; each builds itself into
// its section and answers the words the search finds it by.
const PANELS = [
  { id: "slip", title: "Bank and utility slips", build: slipPanel, words: "slip boleto bank utility typed line barcode collection" },
  { id: "pix", title: "PIX", build: pixPanel, words: "pix qr payload payment key" },
  { id: "bank", title: "Slips from a bank's account data", build: bankPanel, words: "bank account agency wallet our number nosso numero beneficiary boleto" },
];

// The families in the order a slip printer reaches for them: the slip's
// fields and digits, its barcode and amount, then dates and text, the
// services, and the functions that do no work last. A heading not named
// here goes just before those.
const FAMILY_ORDER = [
  "Bank-slip fields",
  "Check digits: bank variants",
  "Check digits: one weighted pass",
  "Barcode font texts",
  "Amounts in words",
  "Edit masks",
  "Arithmetic on numeric text",
  "Calendar",
  "Dates in words",
  "Month-first dates, the clock and delays",
  "Text fields",
  "Names, state codes and print helpers",
  "Tokens, search and character codes",
  "Character tables and letter case",
  "Stateful services: tables, traces, listings, blocks, validation",
];
const LAST_FAMILY = "Catalogue and functions that do no work";

function familyRank(heading) {
  const i = FAMILY_ORDER.indexOf(heading);
  if (i >= 0) return i;
  return heading === LAST_FAMILY ? FAMILY_ORDER.length + 1 : FAMILY_ORDER.length;
}

// An answer as it reads: control characters and the bytes without a
// character shown as \\xNN, so nothing in it is invisible.
export function shown(text) {
  if (text === null) return "(no text: a null answer)";
  return `"${text.replace(/[\x00-\x1f\x7f-\x9f]/g, (c) =>
    `\\x${c.charCodeAt(0).toString(16).toUpperCase().padStart(2, "0")}`)}"`;
}

// A function's form: its arguments, then the answer, its status and
// reason, and the barcode beside a barcode function's font text.
function functionCard(k, f) {
  const inputs = f.args.map((a, i) =>
    element("input", { name: `arg${i + 1}`, value: f.examples[0] ? f.examples[0].args[i] ?? "" : "", spellcheck: false }));
  const answer = element("output", { class: "answer" });
  const status = element("span", { class: "status" });
  const reason = element("p", { class: "reason" });
  const picture = k.hasPicture(f.name) ? element("div", { class: "picture" }) : null;
  const form = element("form", { class: "args" },
    ...inputs.map((input, i) => element("label", { title: f.args[i] }, label(f.args[i]), input)));

  function run() {
    const args = inputs.map((i) => i.value);
    let text, verdict, why = "";
    try {
      text = k.call(f.name, ...args);
      verdict = "ok";
    } catch (e) {
      if (e instanceof KorvelError) {
        text = e.answer;
        verdict = e.statusName;
        why = e.reason;
      } else if (e instanceof CodePageError) {
        text = null;
        verdict = "not sent";
        why = e.message;
      } else {
        throw e;
      }
    }
    answer.textContent = text === null && verdict === "not sent" ? "" : shown(text);
    status.textContent = verdict;
    status.className = `status ${verdict === "ok" ? "ok" : "not-ok"}`;
    reason.textContent = why;
    if (picture) drawPicture(k, f.name, text, picture);
  }

  // A function that keeps state between calls is called on demand only:
  // answering every keystroke would count, write or read as many times.
  if (f.keepsState) {
    form.append(element("button", { type: "submit", textContent: "Call" }));
    form.addEventListener("submit", (e) => { e.preventDefault(); run(); });
  } else {
    form.addEventListener("input", run);
    form.addEventListener("submit", (e) => e.preventDefault());
  }
  const card = element("article", { class: "fn", id: `fn-${f.name}`, dataset: { search: `${f.name} ${f.summary} ${f.heading} ${f.family}`.toLowerCase() } },
    element("h3", {}, f.name),
    element("p", { class: "summary" }, f.summary),
    f.keepsState ? element("p", { class: "state-note" }, `Keeps between calls: ${f.state}.`) : null,
    form,
    element("div", { class: "result" }, answer, status, reason, picture));
  if (!f.keepsState) run();
  return card;
}

function drawPicture(k, name, text, box) {
  box.replaceChildren();
  if (text === null || text === "") return;
  try {
    const { svg, warning } = k.picture(name, text);
    box.append(svgNode(svg));
    if (warning) box.append(element("p", { class: "warning" }, warning));
  } catch (e) {
    box.append(element("p", { class: "warning" }, e.message));
  }
}

// Why the module did not load, and what to do about it.
async function whyNotLoaded(e) {
  if (location.protocol === "file:")
    return "Browsers load no WebAssembly from a file:// address: open it through a web server. From the " +
      "sources' root run python3 -m http.server 8000 --bind 127.0.0.1 and open http://127.0.0.1:8000/web/";
  const found = await fetch(packageUrl, { method: "HEAD" }).then((r) => r.ok, () => false);
  if (!found)
    return `The WebAssembly build is not there (${packageUrl.pathname} was not found): ` +
      "build it with scripts/build-wasm.sh, then reload the page.";
  return `The module did not load: ${e.message}`;
}

async function main() {
  let korvel;
  try {
    korvel = await import(packageUrl.href);
  } catch (e) {
    e.why = await whyNotLoaded(e);
    throw e;
  }
  ({ KorvelError, CodePageError } = korvel);
  const k = await korvel.load({ printErr: (t) => console.warn(t) }).catch(async (e) => {
    e.why = await whyNotLoaded(e);
    throw e;
  });
  // The sequence validation asks before it ends a run: here the person asks.
  k.setMessageBox((caption, text, okCancel) => okCancel ? window.confirm(`${caption}\n\n${text}`) : (window.alert(`${caption}\n\n${text}`), true));
  window.korvel = k;  // for the console
  $("#version").textContent = k.version;

  const list = $("#functions");
  const nav = $("#families");
  const search = $("#search");
  const count = $("#count");

  const panels = PANELS.map((p) => {
    const section = $(`#${p.id}`);
    p.build(k, section, { element, title: p.title });
    section.hidden = false;
    const link = element("a", { href: `#${p.id}`, class: "panel-link" }, p.title);
    nav.append(link);
    return { section, link, words: `${p.words} ${p.title}`.toLowerCase() };
  });

  const headings = new Map();
  for (const f of k.functions) {
    if (!headings.has(f.heading)) headings.set(f.heading, []);
    headings.get(f.heading).push(f);
  }
  const ordered = [...headings].sort(([a], [b]) => familyRank(a) - familyRank(b));
  const sections = [];
  for (const [heading, fs] of ordered) {
    const id = `family-${slug(heading)}`;
    const h2 = element("h2", { id }, heading);
    list.append(h2);
    const cards = fs.map((f) => functionCard(k, f));
    list.append(...cards);
    const tally = element("span", { class: "tally" });
    const link = element("a", { href: `#${id}` }, heading, tally);
    nav.append(link);
    sections.push({ h2, cards, link, tally });
  }

  // The search narrows the panels, the functions and each family's count alike.
  function filter() {
    const words = search.value.toLowerCase().split(/\s+/).filter(Boolean);
    const hits = (text) => words.every((w) => text.includes(w));
    for (const p of panels) p.section.hidden = p.link.hidden = !hits(p.words);
    let shownCount = 0;
    for (const s of sections) {
      let n = 0;
      for (const c of s.cards) {
        const hit = hits(c.dataset.search);
        c.hidden = !hit;
        n += hit;
      }
      shownCount += n;
      s.h2.hidden = s.link.hidden = n === 0;
      s.tally.textContent = words.length ? `${n} of ${s.cards.length}` : String(n);
    }
    count.textContent = `${shownCount} of ${k.functions.length} functions`;
  }
  search.addEventListener("input", filter);
  filter();

  $("#loading").remove();
  document.body.dataset.ready = "true";
}

main().catch((e) => {
  const loading = $("#loading");
  loading.textContent = e.why || `The page stopped: ${e.message}`;
  loading.className = "failed";
  document.body.dataset.ready = "failed";
  throw e;
});
