// The whole show in one self-contained HTML file, made from the web build:
//
//   node packaging/web/single-page.mjs WEB_BUILD OUT.html
//
// The built index.html with its style sheet and scripts written into it;
// the program (vrok.js, vrok.wasm), the sound worklet, the archive and the
// tune compressed with gzip and written in base64, each into a
// <script type="application/octet-stream" data-file="NAME"> element; and
// vrok-embedded.js, which hands them to the page's scripts unpacked by the
// browser's DecompressionStream. The file plays from disk (file://) with no
// server and fetches nothing; index.html?time=MS&size=WxH works on it as on
// the page. The same build gives the same bytes. Fails, writing nothing,
// when the result would be larger than kMostBytes.
import { readFileSync, renameSync, writeFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const kMostBytes = 5000000;
// Files the page loads by name, kept out of the document as text.
const kEmbedded = ["vrok.js", "vrok.wasm", "vrok-audio-worklet.js", "ridazu.rar", "zavora.xm"];

const here = path.dirname(fileURLToPath(import.meta.url));
const [webDir, out] = process.argv.slice(2);
if (!webDir || !out) {
  console.error("usage: node packaging/web/single-page.mjs WEB_BUILD OUT.html");
  process.exit(2);
}

function fail(message) {
  console.error(`single-page: ${message}`);
  process.exit(1);
}

function read(name) {
  try {
    return readFileSync(path.join(webDir, name));
  } catch (error) {
    fail(`cannot read ${path.join(webDir, name)}: ${error.message}`);
  }
}

// Text that goes inside a <script> or <style> element as it stands: one
// that held "</script", "</style" or "<!--" would end or change it there.
function inline(name, text) {
  if (/<\/(script|style)|<!--/i.test(text)) fail(`${name} holds text that would end its element early`);
  return text;
}

let html = read("index.html").toString("utf8");
// Replaces the one place `text` stands with what `by` returns.
function replaceOnce(text, by) {
  const at = html.indexOf(text);
  if (at < 0 || html.indexOf(text, at + 1) >= 0) fail(`index.html does not hold ${text} once`);
  html = html.slice(0, at) + by() + html.slice(at + text.length);
}

replaceOnce(
  '<link rel="stylesheet" href="vrok-page.css">',
  () => `<style>\n${inline("vrok-page.css", read("vrok-page.css").toString("utf8"))}</style>`,
);
const embedded = kEmbedded
  .map((name) => {
    // Level 9 with zlib's defaults otherwise: no name, no time in the header.
    const packed = zlib.gzipSync(read(name), { level: 9 }).toString("base64");
    return `<script type="application/octet-stream" data-file="${name}">${packed}</script>`;
  })
  .join("\n");
const loader = inline("vrok-embedded.js", readFileSync(path.join(here, "vrok-embedded.js"), "utf8"));
for (const name of ["vrok-audio.js", "vrok-page.js"]) {
  const script = inline(name, read(name).toString("utf8"));
  // The data and its loader go before the page's own script.
  const before = name === "vrok-page.js" ? `${embedded}\n<script>\n${loader}</script>\n` : "";
  replaceOnce(`<script src="${name}"></script>`, () => `${before}<script>\n${script}</script>`);
}
if (/<(script|link)[^>]+(src|href)="(?!data:)/.test(html)) fail("index.html still loads a file by its address");

const bytes = Buffer.from(html, "utf8");
if (bytes.length > kMostBytes) fail(`the page would be ${bytes.length} bytes, more than ${kMostBytes}`);
writeFileSync(`${out}.part`, bytes);
renameSync(`${out}.part`, out);
console.log(`single-page: ${out}, ${bytes.length} bytes`);
