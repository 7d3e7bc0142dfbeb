// What every panel of the page builds with.
export function element(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === "class") e.className = v;
    else if (k === "dataset") Object.assign(e.dataset, v);
    else if (k in e) e[k] = v;
    else e.setAttribute(k, v);
  }
  for (const c of children) if (c !== null && c !== undefined) e.append(c);
  return e;
}

export const $ = (selector, root = document) => root.querySelector(selector);

export function slug(text) {
  return text.toLowerCase().replace(/[^a-z0-9]+/g, "-").replace(/^-|-$/g, "");
}

// An SVG text as a node of the page.
export function svgNode(svg) {
  const doc = new DOMParser().parseFromString(svg, "image/svg+xml");
  return document.importNode(doc.documentElement, true);
}

// A date as the person writes it: DD/MM/YYYY unless they wrote YYYY-MM-DD.
export function dateAsEntered(iso, entered = "") {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(iso || "");
  if (!m || /^\s*\d{4}-/.test(entered)) return iso;
  return `${m[3]}/${m[2]}/${m[1]}`;
}
