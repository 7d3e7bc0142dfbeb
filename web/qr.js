// QR codes for the page. The library builds the payload; drawing its QR
// is the page's (the command draws it with a C library that has no
// WebAssembly build here), with a small dependency-free encoder that the
// package's development set installs (npm ci in js/).
const encoderUrl = new URL("../js/node_modules/uqr/dist/index.mjs", import.meta.url);
let encoder = null;

// The encoder, or an Error that says how to get it.
export function qrEncoder() {
  encoder ??= import(encoderUrl.href).catch(() =>
    new Error("No QR code: its encoder is not installed (run npm ci in js/, then reload the page)."));
  return encoder;
}

// The QR code of `text` as SVG text: error correction level M and a quiet
// zone of 4 modules, as payment apps expect; one rectangle per run of dark
// modules in a row.
export function qrSvg(qr, text) {
  const { data, size } = qr.encode(text, { ecc: "M", border: 4 });
  let rects = "";
  data.forEach((row, y) => {
    for (let x = 0; x < size;) {
      if (!row[x]) { ++x; continue; }
      let end = x;
      while (end < size && row[end]) ++end;
      rects += `<rect x="${x}" y="${y}" width="${end - x}" height="1"/>`;
      x = end;
    }
  });
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}" width="${size * 6}" height="${size * 6}">` +
    `<rect width="${size}" height="${size}" fill="#fff"/><g fill="#000" shape-rendering="crispEdges">${rects}</g></svg>`;
}
