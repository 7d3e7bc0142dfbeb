// The batch the Windows DLLs are held to (every fuzz seed and every call
// the C++ test tables spell out), answered by the WebAssembly build as the
// Linux library answers it through `korvel --check`: every answer byte for
// byte, every status and reason, and the files the calls wrote.
//
// The native tools come from build-test/ (scripts/test.sh builds it), or
// from KORVEL_BUILD_TEST.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { load, Status } from "../dist/index.js";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const native = resolve(process.env.KORVEL_BUILD_TEST || join(root, "build-test"));
const work = join(root, "build-wasm", "batch");

// A batch field's bytes: \\ \" \t \n \r \xHH as the command reads them.
function field(text) {
  const out = [];
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c !== 0x5c) {
      out.push(c);
      continue;
    }
    const e = text[++i];
    if (e === "x") {
      const v = parseInt(text.substr(i + 1, 2), 16);
      if (!(v > 0)) return null;
      out.push(v);
      i += 2;
    } else {
      const simple = { "\\": 0x5c, '"': 0x22, t: 9, n: 10, r: 13 }[e];
      if (simple === undefined) return null;
      out.push(simple);
    }
  }
  return Uint8Array.from(out);
}

const hex = (bytes) => Array.from(bytes, (b) => b.toString(16).toUpperCase().padStart(2, "0")).join(" ");

// Clock answers are compared by their form: any run of digits is a 9.
const byForm = (lines, clock) => lines.map((l, i) => (clock.has(i + 1) ? l.replace(/[0-9]+/g, "9") : l));

// The files a run left, path -> bytes; the listings' headers carry the
// time of the run.
function tree(read, list, dir, base = dir, out = new Map()) {
  for (const [name, isDir] of list(dir)) {
    const path = `${dir}/${name}`;
    if (isDir) tree(read, list, path, base, out);
    else {
      let bytes = Buffer.from(read(path));
      if (name.endsWith(".rel"))
        bytes = Buffer.from(bytes.toString("latin1").replace(/DATA: .*/g, (l) => l.replace(/[0-9]/g, "9")), "latin1");
      out.set(path.slice(base.length + 1), bytes.toString("hex"));
    }
  }
  return out;
}

test("the batch answers, statuses, reasons and files are the Linux build's", { timeout: 600_000 }, async () => {
  for (const tool of ["tests/korvel_make_batch", "tools/korvel", "src/libkorvel32.so"])
    assert.ok(existsSync(join(native, tool)), `${join(native, tool)} is missing: run scripts/test.sh first`);
  rmSync(work, { recursive: true, force: true });
  mkdirSync(work, { recursive: true });
  execFileSync(join(native, "tests/korvel_make_batch"),
    [join(native, "src/libkorvel32.so"), join(root, "fuzz/corpus"), join(root, "tests"), join(work, "made")],
    { stdio: ["ignore", "ignore", "inherit"] });
  const batchPath = join(work, "made/batch.txt");
  const lines = readFileSync(batchPath, "latin1").split("\n");
  if (lines.at(-1) === "") lines.pop();
  const clock = new Set(readFileSync(join(work, "made/clock-lines.txt"), "latin1").split("\n").filter(Boolean).map(Number));

  // Linux: the checked interface of the shared library, OK to every box.
  const linuxDir = join(work, "run-linux");
  cpSync(join(work, "made/files"), linuxDir, { recursive: true });
  let linuxOut, linuxErr;
  try {
    linuxOut = execFileSync(join(native, "tools/korvel"),
      ["--lib", join(native, "src/libkorvel32.so"), "--check", "--raw", "--hex", "--box-answer=ok", "--batch", batchPath],
      { cwd: linuxDir, stdio: ["ignore", "pipe", "pipe"], maxBuffer: 1 << 28 });
  } catch (e) {
    // 4: every line answered, some not clean; that is what the batch is for.
    assert.equal(e.status, 4, `korvel --check --batch: ${e.stderr}`);
    linuxOut = e.stdout;
    linuxErr = e.stderr;
  }
  const linuxAnswers = linuxOut.toString("latin1").split("\n");
  linuxAnswers.pop();
  const linuxReasons = (linuxErr ? linuxErr.toString("latin1").split("\n") : [])
    .filter((l) => l.startsWith("korvel: line ")).map((l) => l.slice("korvel: ".length));

  // WebAssembly: the same lines, in a fresh copy of the files.
  const k = await load({ printErr: () => {}, print: () => {}, messageBox: () => true });
  const FS = k.FS;
  FS.mkdir("/run");
  const copyIn = (from, to) => {
    for (const name of readdirSync(from)) {
      const src = join(from, name);
      if (statSync(src).isDirectory()) {
        FS.mkdir(`${to}/${name}`);
        copyIn(src, `${to}/${name}`);
      } else FS.writeFile(`${to}/${name}`, readFileSync(src));
    }
  };
  copyIn(join(work, "made/files"), "/run");
  FS.chdir("/run");
  const answers = [];
  const reasons = [];
  const started = performance.now();
  lines.forEach((line, i) => {
    const n = i + 1;
    if (line === "" || line[0] === "#") return;
    const [name, ...fields] = line.split("\t");
    const args = fields.map(field);
    if (args.includes(null)) {
      answers.push("ERROR");
      return;
    }
    const r = k.callBytes(name.toUpperCase(), args);
    if (r.status === Status.NO_SUCH_FUNCTION || r.status === Status.WRONG_ARG_COUNT) {
      answers.push("ERROR");
      reasons.push(`line ${n}: ${r.statusName}: ${r.reason}`);
      return;
    }
    answers.push(r.answer === null ? "NULL" : r.answer.length ? hex(r.answer) : '""');
    if (r.status !== Status.OK) reasons.push(`line ${n}: ${r.statusName}: ${r.reason}`);
  });
  const seconds = (performance.now() - started) / 1000;

  assert.equal(answers.length, linuxAnswers.length, "as many answers");
  const ours = byForm(answers, clock);
  const theirs = byForm(linuxAnswers, clock);
  const differ = [];
  for (let i = 0; i < ours.length && differ.length < 20; ++i)
    if (ours[i] !== theirs[i]) differ.push(`${lines[i]}\n    linux ${theirs[i]}\n    wasm  ${ours[i]}`);
  assert.deepEqual(differ, [], "answers differ");
  // The checks read some counts as a C long, which has 32 bits in
  // WebAssembly (as in the Windows DLLs): a count past 32 bits is quoted
  // as the reading clamps it. Such a reason is alike but for that number.
  const past32 = (r) => r && r.replace(/-?\d{10,}/g, (n) => (Math.abs(Number(n)) >= 2147483647 ? "<past 32 bits>" : n));
  const reasonsDiffer = [];
  for (let i = 0; i < Math.max(reasons.length, linuxReasons.length) && reasonsDiffer.length < 20; ++i)
    if (past32(reasons[i]) !== past32(linuxReasons[i])) reasonsDiffer.push(`linux ${linuxReasons[i]}\n    wasm  ${reasons[i]}`);
  assert.deepEqual(reasonsDiffer, [], "statuses or reasons differ");

  const onDisk = tree((p) => readFileSync(p),
    (d) => readdirSync(d, { withFileTypes: true }).map((e) => [e.name, e.isDirectory()]), linuxDir);
  const inMemory = tree((p) => FS.readFile(p),
    (d) => FS.readdir(d).filter((e) => e !== "." && e !== "..").map((e) => [e, FS.isDir(FS.stat(`${d}/${e}`).mode)]), "/run");
  assert.deepEqual([...inMemory.keys()].sort(), [...onDisk.keys()].sort(), "the same files");
  for (const [path, bytes] of onDisk) assert.equal(inMemory.get(path), bytes, `${path} alike`);
  console.log(`${answers.length} calls answered alike in ${seconds.toFixed(2)} s, ${reasons.length} not clean, ${onDisk.size} files`);
  k.close();
});
