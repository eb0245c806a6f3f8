// The web build's downloads as a user opens them (make web makes them in
// build-web-dist/), in the engine of this run: the single-file page copied
// alone into an empty folder and opened from disk, at a file:// address
// with no server, which must draw the stills of the page's
// ?time=MS&size=WxH contract and play the show with its sound, asking for
// nothing but itself; and the web zip unpacked and served, which must be
// the web build itself.
//
// "Nothing but itself": no other file is beside it and no server runs, so
// a page that needed one could not draw or play; the page's own resource
// timing lists nothing; and where the engine's driver shows requests
// (Chromium, Firefox; not WebKitWebDriver) none went elsewhere.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promises as fs } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import vm from "node:vm";
import zlib from "node:zlib";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import {
  canvasPixels,
  compareImages,
  engine,
  launch,
  linuxBuild,
  nativeFrame,
  openPage,
  pngPixels,
  showDir,
  sourceDir,
  temporaryFolder,
  waitForDataset,
  webDir,
} from "./browser.mjs";
import { serve } from "./serve.mjs";
import { mono, placeInTune, startSink, wavFrames } from "./sink.mjs";

const run = promisify(execFile);

const distDir = process.env.VROK_WEB_DIST || path.join(sourceDir, "build-web-dist");
// As the frame tests: per channel, and the share of pixels allowed over it.
const kTolerance = 8;
const kAllowedShare = 0.005;
const kMostBytes = 5000000;
const kLogLine = /^log\.txt: \d+ = \d+\.\d{6} secondes$/;
const kPlayMs = 4000; // of the show heard from the single file

// The one file of the folder whose name matches, or a failure.
async function theFile(pattern) {
  const names = (await fs.readdir(distDir).catch(() => [])).filter((name) => pattern.test(name));
  assert.equal(names.length, 1, `one file like ${pattern} in ${distDir}: ${names.join(", ")}`);
  return path.join(distDir, names[0]);
}

let sink;
let browser;
let folder;

before(async () => {
  sink = await startSink();
  browser = await launch({ env: sink.env });
  folder = temporaryFolder("vrok-downloads-");
});

after(async () => {
  await browser?.close();
  await sink?.close();
});


// What `page` loaded from anywhere but `own` (its own address, any query):
// its resource timing entries, and the requests the driver saw where it
// sees them; data: and blob: addresses are the page's own bytes.
async function askedElsewhere(page, own) {
  const elsewhere = (address) => !address.startsWith(own) && !/^(data|blob):/.test(address);
  const asked = page.asked();
  // A driver that shows requests saw some: the program's script, loaded
  // from a data: address (Firefox's does not show the file:// page itself).
  if (asked) assert.ok(asked.some((address) => address.startsWith("data:text/javascript")), "the driver saw no request");
  const entries = await page.evaluate(() => performance.getEntriesByType("resource").map((entry) => entry.name));
  return [...entries, ...(asked || [])].filter(elsewhere).map((address) => address.slice(0, 200));
}

// Draws the still at `url` and holds it to vrok-render's; the page, open.
async function expectStill(url, time, width, height) {
  const page = await openPage(browser, `${url}?time=${time}&size=${width}x${height}`);
  const frame = await waitForDataset(page, "frame");
  const said = frame === "ready" ? "" : await page.evaluate(() => document.getElementById("message").textContent.trim());
  assert.equal(frame, "ready", `the page did not draw ${time} ms: ${said}`);
  const web = await canvasPixels(page);
  const native = await pngPixels(page, await nativeFrame(time, width, height, folder));
  const result = compareImages(web, native, kTolerance);
  assert.ok(!result.sizeMismatch, `web ${web.width}x${web.height}, native ${native.width}x${native.height}`);
  assert.ok(result.share <= kAllowedShare, `${result.over} pixels over ${kTolerance} (worst ${result.worst})`);
  assert.deepEqual(await page.problems(), []);
  return page;
}

describe(`the single-file page, opened from disk in ${engine}`, () => {
  let file;
  let url;
  before(async () => {
    const made = await theFile(/^vrok-[0-9.]+\.html$/);
    // Alone in a folder of its own: nothing else to load beside it.
    const alone = temporaryFolder("vrok-single-");
    file = path.join(alone, path.basename(made));
    await fs.copyFile(made, file);
    url = pathToFileURL(file).href;
  });

  test("is at most 5 MB", async () => {
    const { size } = await fs.stat(file);
    assert.ok(size <= kMostBytes, `${size} bytes`);
  });

  for (const { scene, time, width, height } of [
    { scene: "the title", time: 3500, width: 640, height: 480 },
    { scene: "the tunnel with a credit", time: 56500, width: 640, height: 480 },
    { scene: "the greetings at another size", time: 100000, width: 400, height: 300 },
  ]) {
    test(`draws ${scene} at ${time} ms as vrok-render does, asking for nothing but itself`, async () => {
      const page = await expectStill(url, time, width, height);
      assert.deepEqual(await askedElsewhere(page, url), []);
      await page.close();
    });
  }

  test("without DecompressionStream (older Safari and Firefox), unpacks its files itself and draws the orbit", async () => {
    // A copy whose first script takes the browser's unpacker away.
    const copy = path.join(path.dirname(file), "without-decompression.html");
    const html = await fs.readFile(file, "utf8");
    assert.ok(html.includes("<head>"));
    await fs.writeFile(copy, html.replace("<head>", "<head>\n<script>delete window.DecompressionStream;</script>"));
    const own = pathToFileURL(copy).href;
    const page = await expectStill(own, 18000, 640, 480);
    assert.equal(await page.evaluate(() => typeof window.DecompressionStream), "undefined");
    assert.deepEqual(await askedElsewhere(page, own), []);
    await page.close();
  });

  test("answers an unusable still address as the page does", async () => {
    const page = await openPage(browser, `${url}?time=122000`);
    assert.equal(await waitForDataset(page, "frame"), "failed");
    await page.close();
  });

  test("plays the show with its sound from its worklet, and Escape ends it with the log line", async (t) => {
    const wav = path.join(folder, "tune.wav");
    await run(process.env.VROK_TUNE_RENDER || path.join(linuxBuild, "vrok-tune-render"), [path.join(showDir, "zavora.xm"), wav]);
    const tune = mono(wavFrames(wav));
    const recording = await sink.record();
    const page = await openPage(browser, url);
    await page.waitFor(() => document.getElementById("treat") !== null);
    await page.click('input[name="fullscreen"]');
    await page.click("#treat");
    await page.waitFor(() => window.vrokClocks() !== null && window.vrokClocks().music > 0, undefined, 60000);
    await sleep(kPlayMs);
    const { pcm } = await recording.stop();
    assert.equal(await page.evaluate(() => document.body.dataset.sound), "worklet");
    const music = await page.evaluate(() => window.vrokClocks().music);
    assert.ok(music > kPlayMs * 0.9, `the music clock is at ${music} ms after ${kPlayMs} ms`);
    const place = placeInTune(mono(pcm), tune);
    assert.ok(place.from >= 0, "no sound reached the sink");
    // The tune, heard; a gap in it is for the show's own test to judge,
    // which holds the clock to it on a machine to itself.
    const poor = place.offsets.filter((o) => o.match < 0.9);
    t.diagnostic(`${engine}: ${poor.length} of ${place.offsets.length} half seconds unlike the tune`);
    assert.ok(place.offsets.length >= 4 && poor.length <= place.offsets.length / 4, `the sink played something else than the tune: ${poor.length} of ${place.offsets.length} half seconds unlike it`);
    await page.keys(["Escape"]);
    await page.waitFor(() => !document.getElementById("panel").hidden, undefined, 30000);
    assert.match(await page.evaluate(() => document.getElementById("log").textContent), kLogLine);
    assert.deepEqual(await askedElsewhere(page, url), []);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
});

// The page's own gzip reader, which stands in for DecompressionStream, in
// node: what zlib writes, in every kind of block, and damage refused.
test("the single-file page's own gzip reader reads what zlib writes and refuses damage", async () => {
  const context = { window: {}, document: { querySelectorAll: () => [] } };
  vm.runInNewContext(await fs.readFile(path.join(sourceDir, "packaging/web/vrok-embedded.js"), "utf8"), context);
  const { inflate } = context.window.vrokEmbedded;
  const tune = await fs.readFile(path.join(webDir, "zavora.xm"));
  const { Z_HUFFMAN_ONLY, Z_FIXED, Z_RLE } = zlib.constants;
  for (const options of [{ level: 9 }, { level: 1 }, { level: 0 }, { strategy: Z_HUFFMAN_ONLY }, { strategy: Z_FIXED }, { strategy: Z_RLE }]) {
    for (const bytes of [tune, Buffer.alloc(0), Buffer.from("a")]) {
      const out = inflate(zlib.gzipSync(bytes, options));
      assert.ok(Buffer.from(out.buffer, out.byteOffset, out.length).equals(bytes), JSON.stringify(options));
    }
  }
  const packed = zlib.gzipSync(tune, { level: 9 });
  for (let i = 0; i < 64; ++i) {
    const damaged = Buffer.from(packed);
    damaged[10 + Math.floor(((packed.length - 18) * i) / 64)] ^= 1 << (i % 8);
    assert.throws(() => inflate(damaged), /^Error: damaged gzip data: /);
  }
  assert.throws(() => inflate(Buffer.concat([packed.subarray(0, packed.length >> 1), packed.subarray(-8)])), /the data ends early|CRC|size|code/);
});

describe(`the web zip, unpacked and served, in ${engine}`, () => {
  let unpacked;
  let server;
  before(async () => {
    const zip = await theFile(/^vrok-[0-9.]+-web\.zip$/);
    const into = path.join(folder, "web-zip");
    await run("unzip", ["-q", zip, "-d", into]);
    const [top, ...more] = await fs.readdir(into);
    assert.deepEqual(more, [], "one folder at the top of the zip");
    unpacked = path.join(into, top);
    server = await serve(unpacked);
  });
  after(async () => {
    await server?.close();
  });

  test("holds the web build's files, unchanged", async () => {
    const names = (await fs.readdir(unpacked)).sort();
    assert.deepEqual(names, (await fs.readdir(webDir)).sort());
    for (const name of names)
      assert.ok(
        (await fs.readFile(path.join(unpacked, name))).equals(await fs.readFile(path.join(webDir, name))),
        name,
      );
  });

  test("draws the tunnel with a credit as vrok-render does", async () => {
    const page = await expectStill(`${server.url}index.html`, 56500, 640, 480);
    await page.close();
  });
});
