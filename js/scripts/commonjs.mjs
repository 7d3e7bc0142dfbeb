// Writes the CommonJS twins of the ES modules that require("korvel32")
// takes at once (the rest is asynchronous anyway, like load() itself):
// dist/errors.cjs from src/errors.js and dist/functions.cjs from
// dist/functions.js. Each source is plain code with `export const`
// declarations and no imports, so the twin is the same code.
//
//   node commonjs.mjs DIST_DIR
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const [dist] = process.argv.slice(2);
if (!dist) {
  console.error("usage: node commonjs.mjs DIST_DIR");
  process.exit(2);
}

function commonjs(source, file) {
  const names = [];
  let code = source
    .replace(/^export const \{([^}]*)\} =/gm, (_, list) => {
      names.push(...list.split(",").map((n) => n.trim()).filter(Boolean));
      return `const {${list}} =`;
    })
    .replace(/^export const ([A-Za-z_$][\w$]*) =/gm, (_, name) => {
      names.push(name);
      return `const ${name} =`;
    });
  if (/^\s*(import|export)\b/m.test(code)) throw new Error(`${file}: an import or export this cannot turn into CommonJS`);
  if (!names.length) throw new Error(`${file}: nothing exported`);
  return `"use strict";\n${code}\nmodule.exports = { ${names.join(", ")} };\n`;
}

const src = fileURLToPath(new URL("../src/", import.meta.url));
for (const [from, to] of [[join(src, "errors.js"), "errors.cjs"], [join(dist, "functions.js"), "functions.cjs"]])
  writeFileSync(join(dist, to), commonjs(readFileSync(from, "utf8"), from));
