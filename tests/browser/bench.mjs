// Benchmark of the web build in each browser engine (Chromium with
// SwiftShader, Firefox ESR and WebKitGTK with Mesa's llvmpipe), printed as
// figures, never a pass or a fail:
//   - the page's weight: each file raw, gzipped and brotli-compressed;
//   - per engine, start-up: from the click on Treat to the show's first
//     frame on the screen, with the files already downloaded (fastest and
//     median of 3);
//   - per engine, each scene's frame time beside the native renderer's
//     (llvmpipe) at the same size and the same music times;
//   - per engine, each scene's processor time a frame, every thread of the
//     browser's processes beside every thread of the native renderer's: a
//     busy machine stretches frame times, but changes this far less.
// Firefox and WebKit need an X display (make bench-web gives them Xvfb).
//
//   node tests/browser/bench.mjs [WxH] [ENGINE...]      (make bench-web)
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";

import { linuxBuild, missingForBrowserTests, showDir, webDir } from "./browser.mjs";
import { kEngines, launchEngine, missingEngine } from "./engines.mjs";
import { serve } from "./serve.mjs";

const words = process.argv.slice(2);
const size = words.find((word) => /^\d+x\d+$/.test(word)) || "640x480";
const engines = words.filter((word) => kEngines.includes(word));
if (engines.length === 0) engines.push(...kEngines);
const kStartups = 3;
const kRounds = 3; // each frame is timed this often; the fastest counts

const missing = missingForBrowserTests();
if (missing) {
  console.error(`bench-web: ${missing}`);
  process.exit(1);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const n = sorted.length;
  return n === 0 ? 0 : n % 2 ? sorted[(n - 1) / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

function megabytes(bytes) {
  return (bytes / 1048576).toFixed(2).padStart(7);
}

function weights() {
  console.log("file                 raw MB   gzip MB  brotli MB");
  const total = [0, 0, 0];
  for (const name of readdirSync(webDir).sort()) {
    const bytes = readFileSync(path.join(webDir, name));
    const sizes = [
      bytes.length,
      zlib.gzipSync(bytes, { level: 9 }).length,
      zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }).length,
    ];
    sizes.forEach((value, i) => (total[i] += value));
    console.log(`${name.padEnd(20)} ${sizes.map(megabytes).join("   ")}`);
  }
  console.log(`${"the page".padEnd(20)} ${total.map(megabytes).join("   ")}\n`);
}

async function startup(browser, url) {
  const times = [];
  for (let i = 0; i < kStartups; ++i) {
    const page = await browser.newPage(url);
    await page.waitFor(() => document.getElementById("download").hidden, undefined, 120000);
    await page.click('input[name="fullscreen"]');
    await page.click("#treat");
    await page.waitFor(() => document.body.dataset.startupMs !== undefined, undefined, 60000);
    times.push(Number(await page.evaluate(() => document.body.dataset.startupMs)));
    await page.close();
  }
  console.log(
    `Treat to the first show frame: fastest ${Math.min(...times)} ms, median ${median(times)} ms (${times.join(", ")})\n`,
  );
}

// The native figures and the music times they were taken at, from vrok-bench.
function nativeScenes() {
  const bench = path.join(linuxBuild, "vrok-bench");
  const times = JSON.parse(execFileSync(bench, ["frame-times"], { cwd: showDir, encoding: "utf8" }));
  const table = execFileSync(bench, ["scenes", size], { cwd: showDir, encoding: "utf8" });
  const processor = JSON.parse(execFileSync(bench, ["scene-cpu", size], { cwd: showDir, encoding: "utf8" }));
  const native = {};
  for (const line of table.split("\n")) {
    const found = /^(\w+) frame, \S+\s+([0-9.]+)/.exec(line.trim());
    if (found) native[found[1]] = Number(found[2]);
  }
  return { times, native, processor };
}

// Processor time so far of `root` and every process below it, in ms.
const kTicksPerSecond = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));
function treeProcessorMs(root) {
  const parents = new Map();
  const ticks = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue; // ended meanwhile
    }
    // "PID (NAME) STATE PPID ...": the name may hold spaces, so count from its end.
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parents.set(Number(entry), Number(fields[1]));
    ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
  }
  let total = 0;
  for (const [pid, count] of ticks) {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) {
      if (at === root) {
        total += count;
        break;
      }
    }
  }
  return (total * 1000) / kTicksPerSecond;
}

async function webScenes(browser, url, times) {
  const page = await browser.newPage(`${url}index.html?time=0&size=${size}`);
  await page.waitFor(() => document.body.dataset.frame === "ready", undefined, 120000);
  const web = {};
  const processor = {};
  const root = browser.pid;
  for (const scene of times) {
    // Once untimed: shaders compile on first use.
    await page.evaluate((list) => list.forEach((t) => window.vrokStillPass(t)), scene.times);
    const before = treeProcessorMs(root);
    web[scene.name] = await page.evaluate(
      (list, rounds) => {
        const best = list.map(() => Infinity);
        for (let round = 0; round < rounds; ++round)
          list.forEach((t, i) => {
            const start = performance.now();
            window.vrokStillPass(t);
            best[i] = Math.min(best[i], performance.now() - start);
          });
        best.sort((a, b) => a - b);
        const n = best.length;
        return n % 2 ? best[(n - 1) / 2] : (best[n / 2 - 1] + best[n / 2]) / 2;
      },
      scene.times,
      kRounds,
    );
    processor[scene.name] = (treeProcessorMs(root) - before) / (kRounds * scene.times.length);
  }
  await page.close();
  return { web, processor };
}

weights();
const native = nativeScenes();
const server = await serve(webDir);
try {
  for (const engine of engines) {
    const missing = missingEngine(engine);
    if (missing) {
      console.log(`${engine}: not measured: ${missing}\n`);
      continue;
    }
    console.log(`== ${engine}`);
    const browser = await launchEngine(engine);
    try {
      await startup(browser, server.url);
      const web = await webScenes(browser, server.url, native.times);
      console.log(`${os.cpus().length} processors, load average ${os.loadavg()[0].toFixed(2)} at the end`);
      console.log(`scene, ${size}  frame ms: web  native  web/native   processor ms: web  native  web/native`);
      const cell = (value, width) => value.toFixed(2).padStart(width);
      for (const { name } of native.times) {
        const frame = [web.web[name], native.native[name]];
        const cpu = [web.processor[name], native.processor[name]];
        console.log(
          `${name.padEnd(16)} ${cell(frame[0], 14)} ${cell(frame[1], 7)} ${cell(frame[0] / frame[1], 11)}` +
            `   ${cell(cpu[0], 18)} ${cell(cpu[1], 7)} ${cell(cpu[0] / cpu[1], 11)}`,
        );
      }
      console.log("");
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}
