// Benchmark of the web build in headless Chromium (SwiftShader), printed as
// figures, never a pass or a fail:
//   - the page's weight: each file raw, gzipped and brotli-compressed;
//   - start-up: from the click on Treat to the show's first frame on the
//     screen, with the files already downloaded (fastest and median of 3);
//   - each scene's frame time beside the native renderer's (llvmpipe) at
//     the same size and the same music times, in one run.
//
//   node tests/browser/bench.mjs [WxH]      (make bench-web)
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launch, linuxBuild, missingForBrowserTests, openPage, showDir, webDir } from "./browser.mjs";
import { serve } from "./serve.mjs";

const size = process.argv[2] || "640x480";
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
    const page = await openPage(browser, url);
    await page.waitForSelector("#download[hidden]", { timeout: 120000 });
    await page.click('input[name="fullscreen"]');
    await page.click("#treat");
    await page.waitForFunction(() => document.body.dataset.startupMs !== undefined, { timeout: 60000, polling: 10 });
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
  const native = {};
  for (const line of table.split("\n")) {
    const found = /^(\w+) frame, \S+\s+([0-9.]+)/.exec(line.trim());
    if (found) native[found[1]] = Number(found[2]);
  }
  return { times, native };
}

async function webScenes(browser, url, times) {
  const page = await openPage(browser, `${url}index.html?time=0&size=${size}`);
  await page.waitForFunction(() => document.body.dataset.frame === "ready", { timeout: 120000 });
  const web = {};
  for (const scene of times) {
    web[scene.name] = await page.evaluate(
      (list, rounds) => {
        for (const t of list) window.vrokStillPass(t); // once untimed: shaders compile on first use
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
  }
  await page.close();
  return web;
}

weights();
const server = await serve(webDir);
const browser = await launch();
try {
  await startup(browser, server.url);
  const { times, native } = nativeScenes();
  const web = await webScenes(browser, server.url, times);
  console.log(`scene, ${size}    web ms  native ms   web/native (goal <= 2)`);
  for (const { name } of times) {
    const ratio = web[name] / native[name];
    console.log(
      `${name.padEnd(16)} ${web[name].toFixed(2).padStart(8)} ${native[name].toFixed(2).padStart(10)} ${ratio.toFixed(2).padStart(12)}`,
    );
  }
} finally {
  await browser.close();
  await server.close();
}
