// The PIX panel: a payload built from its key, name, city and amount, or
// a pasted one read with its problems, and its QR code.
import { svgNode } from "./dom.js";
import { label } from "./labels.js";
import { qrEncoder, qrSvg } from "./qr.js";

const KEY_KINDS = { cpf: "CPF", cnpj: "CNPJ", phone: "phone", email: "e-mail", random: "random key" };

export function pixPanel(k, panel, { element, title }) {
  const text = element("textarea", { id: "pix-text", spellcheck: false, placeholder: "Paste a PIX payload (the \"copy and paste\" text)" });
  const out = element("div", { id: "pix-result" });
  const build = {
    key: element("input", { name: "key", value: "12345678909", size: 16, title: "CPF, CNPJ, +55 phone, e-mail or random key" }),
    name: element("input", { name: "name", value: "Fulano de Tal", size: 16 }),
    city: element("input", { name: "city", value: "Sao Paulo", size: 12 }),
    amount: element("input", { name: "amount", value: "10.50", size: 8, placeholder: "payer fills in" }),
  };
  const buildForm = element("form", { class: "args", id: "pix-build" },
    ...Object.entries(build).map(([name, input]) => element("label", {}, label(name), input)),
    element("button", { type: "submit", textContent: "Build a payload" }));

  let shownFor = 0;  // a later reading wins over an earlier one's QR
  async function show() {
    const mine = ++shownFor;
    out.replaceChildren();
    const value = text.value.trim();
    if (!value) return;
    let pix;
    try {
      pix = k.pixRead(value);
    } catch (e) {
      out.append(element("p", { class: "problems" }, e.message));  // a character no payload carries
      return;
    }
    out.append(element("p", { id: "pix-verdict", class: `verdict ${pix.valid ? "ok" : "bad"}` },
      pix.valid ? "A valid PIX payload" : "An invalid PIX payload"));
    const fields = [
      pix.dynamic ? ["Location", pix.url] : ["Key", pix.key ? `${pix.key}${pix.keyKind ? ` (${KEY_KINDS[pix.keyKind]})` : ""}` : "none"],
      ["Name", pix.name], ["City", pix.city], ["Amount", pix.amount || "payer fills in"],
      ["Transaction ID", pix.txid === "***" ? "none" : pix.txid],
      ["Check code", pix.crc === pix.crcComputed ? pix.crc : `${pix.crc || "none"} (its bytes give ${pix.crcComputed})`],
    ];
    if (pix.description) fields.splice(4, 0, ["Description", pix.description]);
    // The language template's fields (the name and city in another
    // language) and the unreserved templates' (a recurring charge's), as read.
    for (const { id, value: v } of pix.extraFields) fields.splice(fields.length - 1, 0, [`Field ${id}`, v]);
    const table = element("table", { id: "pix-fields" },
      ...fields.map(([name, v]) => element("tr", {}, element("th", {}, name), element("td", { class: "mono" }, v))));
    const picture = element("div", { class: "picture", id: "pix-qr" });
    out.append(element("div", { class: "slip-grid" }, table, picture));
    if (pix.problems.length) out.append(element("ul", { class: "problems" }, ...pix.problems.map((p) => element("li", {}, p))));
    const qr = await qrEncoder();
    if (mine !== shownFor) return;
    if (qr instanceof Error) {
      picture.append(element("p", { class: "warning" }, qr.message));
      return;
    }
    picture.classList.toggle("void", !pix.valid);
    picture.append(svgNode(qrSvg(qr, value)));
    if (!pix.valid) picture.append(element("p", { class: "void-mark", role: "alert" }, element("span", {}, "INVALID - do not print")));
  }

  text.addEventListener("input", show);
  buildForm.addEventListener("submit", (e) => {
    e.preventDefault();
    const built = k.pixBuild({
      key: build.key.value.trim(), name: build.name.value.trim(), city: build.city.value.trim(),
      amount: build.amount.value.trim() || undefined,
    });
    if (built.payload) {
      text.value = built.payload;
      show();
    } else {
      out.replaceChildren(element("p", { class: "problems" }, built.reason));
    }
  });

  panel.append(element("h2", {}, title),
    element("div", { class: "args" }, element("label", { class: "wide" }, "PIX payload", text)),
    buildForm, out);
}
