// The bank panel: a collection slip built from a bank's own account data.
// The form shows the inputs of the chosen bank's layout, as the library's
// table lists them (k.banks()), so it offers nothing the library refuses
// to take; the slip built shows its printed our-number and its barcode.

// A first slip to show without typing: Itau's standard wallet.
const EXAMPLE = { bank: "341", layout: "standard", wallet: "109", agency: "0057", account: "12345", ourNumber: "12345678" };

// What an input takes, in a few words, for its placeholder.
function hint(input) {
  if (input.fit === "word") return input.allowed.split("|").join(" or ");
  const digits = (n) => `${n} digit${n === 1 ? "" : "s"}`;
  const size = input.fit === "exact" ? digits(input.width)
    : input.fit === "last" ? `up to ${digits(input.longest)}` : `up to ${digits(input.width)}`;
  return input.optional ? `${size}, optional` : size;
}

// ourNumber as a person reads it: "our number".
const words = (name) => name.replace(/[A-Z]/g, (c) => ` ${c.toLowerCase()}`);

export function bankPanel(k, panel, { element }) {
  const banks = k.banks();
  const code = element("select", { id: "bank-code" },
    ...banks.map((b) => element("option", { value: b.code, textContent: `${b.code} ${b.name}` })));
  const layout = element("select", { id: "bank-layout" });
  const inputs = element("div", { id: "bank-inputs", class: "args" });
  const due = element("input", { name: "dueDate", value: "15/08/2025", size: 10 });
  const amount = element("input", { name: "amount", value: "1234.56", size: 10 });
  const out = element("div", { id: "bank-result" });
  const form = element("form", { id: "bank-form" },
    element("div", { class: "args" }, element("label", {}, "Bank", code), element("label", {}, "Layout", layout),
      element("label", {}, "Due date", due), element("label", {}, "Amount", amount)),
    inputs, element("button", { type: "submit", textContent: "Build the slip" }));

  const bank = () => banks.find((b) => b.code === code.value);
  const chosen = () => bank().layouts.find((l) => l.name === layout.value);

  function showLayouts() {
    layout.replaceChildren(...bank().layouts.map((l) => element("option", {
      value: l.name, textContent: l.legacy ? `${l.name} (retired)` : l.name, title: l.phrase,
    })));
    showInputs();
  }
  function showInputs() {
    const kept = Object.fromEntries([...inputs.querySelectorAll("input")].map((i) => [i.name, i.value]));
    inputs.replaceChildren(...chosen().inputs.map((i) => element("label", { title: i.about || i.name }, words(i.name),
      element("input", { name: i.name, value: kept[i.name] ?? "", placeholder: hint(i), size: Math.max(6, Math.min(i.longest || i.width || 6, 20)) }))));
  }

  function build() {
    const request = { bank: code.value, layout: layout.value, dueDate: due.value.trim() || undefined, amount: amount.value.trim() || undefined };
    for (const i of inputs.querySelectorAll("input")) if (i.value.trim()) request[i.name] = i.value.trim();
    const slip = k.slipBuildForBank(request);
    if (!slip.typedLine) {
      out.replaceChildren(element("ul", { class: "problems", id: "bank-problems" },
        ...(slip.problems.length ? slip.problems : [slip.reason]).map((p) => element("li", {}, p))));
      return;
    }
    const rows = [["Our number", slip.ourNumber, "bank-our-number"], ["Beneficiary", slip.beneficiary], ["Layout", slip.layout],
      ["Free field", slip.freeField], ["Typed line", slip.printedLine, "bank-typed-line"]];
    const picture = element("div", { class: "picture", id: "bank-picture" });
    out.replaceChildren(element("table", { id: "bank-fields" },
      ...rows.map(([name, v, id]) => element("tr", {}, element("th", {}, name), element("td", id ? { class: "mono", id } : { class: "mono" }, v || "none")))),
      picture);
    try {
      const doc = new DOMParser().parseFromString(k.slipPicture(slip), "image/svg+xml");
      picture.append(document.importNode(doc.documentElement, true));
    } catch (e) {
      picture.append(element("p", { class: "warning" }, e.message));
    }
  }

  code.addEventListener("change", showLayouts);
  layout.addEventListener("change", showInputs);
  form.addEventListener("submit", (e) => {
    e.preventDefault();
    build();
  });

  code.value = EXAMPLE.bank;
  showLayouts();
  layout.value = EXAMPLE.layout;
  showInputs();
  for (const i of inputs.querySelectorAll("input")) i.value = EXAMPLE[i.name] ?? "";
  build();
  panel.append(element("h2", {}, "A slip from a bank's account data"), form, out);
  panel.hidden = false;
}
