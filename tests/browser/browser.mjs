// What the browser tests and the benchmark share: where things are, the
// engine they run in (VROK_ENGINE: chromium, firefox or webkit; see
// engines.mjs), and comparing pictures.
import { execFile } from "node:child_process";
import { existsSync, mkdtempSync, promises as fs } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import { launchEngine, missingEngine } from "./engines.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceDir = path.resolve(here, "../..");

// Set by CTest; the defaults suit a run from the source folder.
export const webDir = process.env.VROK_WEB_BUILD || path.join(sourceDir, "build-web");
export const linuxBuild = process.env.VROK_BUILD || path.join(sourceDir, "build");
export const renderTool = process.env.VROK_RENDER || path.join(linuxBuild, "vrok-render");
export const showDir = process.env.VROK_RUN_DIR || path.join(linuxBuild, "run");
export const engine = process.env.VROK_ENGINE || "chromium";

// Exit code that CTest counts as a skip.
export const kSkipped = 77;

// Why the browser tests cannot run here, or null.
export function missingForBrowserTests() {
  if (!existsSync(path.join(webDir, "index.html"))) return `no web build in ${webDir} (make web builds it)`;
  return missingEngine(engine);
}

export function temporaryFolder(prefix) {
  return mkdtempSync(path.join(os.tmpdir(), prefix));
}

// The engine of this run, with `env` added to its environment.
export function launch(options) {
  return launchEngine(engine, options);
}

// A page of it (see engines.mjs for what a page offers).
export function openPage(browser, url) {
  return browser.newPage(url);
}

// The canvas's pixels as {width, height, rgba}.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById("vrok-canvas");
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext("2d");
    context.drawImage(canvas, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 8192) text += String.fromCharCode(...pixels.subarray(i, i + 8192));
    return { width: copy.width, height: copy.height, data: btoa(text) };
  });
  return { width, height, rgba: Buffer.from(data, "base64") };
}

// A PNG file's pixels, decoded by the browser (which applies no colour
// conversion to a PNG without colour chunks).
export async function pngPixels(page, file) {
  const bytes = (await fs.readFile(file)).toString("base64");
  const { width, height, data } = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const copy = document.createElement("canvas");
    copy.width = image.width;
    copy.height = image.height;
    const context = copy.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 8192) text += String.fromCharCode(...pixels.subarray(i, i + 8192));
    return { width: copy.width, height: copy.height, data: btoa(text) };
  }, bytes);
  return { width, height, rgba: Buffer.from(data, "base64") };
}

// Per-pixel comparison as the golden frames do it: how many pixels have a
// channel beyond `tolerance`, the worst channel difference, and the PSNR.
export function compareImages(actual, expected, tolerance) {
  if (actual.width !== expected.width || actual.height !== expected.height)
    return { sizeMismatch: true, over: Infinity, worst: 255, psnr: 0 };
  let over = 0;
  let worst = 0;
  let squares = 0;
  const pixels = actual.width * actual.height;
  for (let p = 0; p < pixels; ++p) {
    let largest = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(actual.rgba[4 * p + c] - expected.rgba[4 * p + c]);
      squares += d * d;
      if (d > largest) largest = d;
    }
    if (largest > tolerance) ++over;
    if (largest > worst) worst = largest;
  }
  const mse = squares / (pixels * 3);
  return { over, worst, share: over / pixels, psnr: mse === 0 ? Infinity : 10 * Math.log10((255 * 255) / mse) };
}

const run = promisify(execFile);

// vrok-render's still at `time`: the reference a web frame must match.
export async function nativeFrame(time, width, height, folder, archive) {
  const out = path.join(folder, `native-${time}-${width}x${height}.png`);
  const args = ["--time", String(time), "--size", `${width}x${height}`, "--dir", showDir, "--out", out];
  if (archive) args.push("--archive", archive);
  await run(renderTool, args);
  return out;
}

// Runs vrok-render and gives its stderr whatever its exit status.
export async function nativeMessage(args) {
  try {
    const { stderr } = await run(renderTool, args);
    return stderr;
  } catch (error) {
    return error.stderr || "";
  }
}

// Waits until document.body.dataset[key] is set; its value.
export async function waitForDataset(page, key, timeout = 60000) {
  await page.waitFor((k) => document.body.dataset[k] !== undefined, key, timeout);
  return page.evaluate((k) => document.body.dataset[k], key);
}
