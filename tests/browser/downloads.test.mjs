// The web build's downloads as a user opens them (make web makes them in
// build-web-dist/): the single-file page from disk, at a file:// address
// with no server, which must fetch nothing, draw the stills of the page's
// ?time=MS&size=WxH contract and play the show; and the web zip unpacked
// and served, which must be the web build itself.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promises as fs } from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { promisify } from "node:util";
import { after, before, describe, test } from "node:test";

import {
  canvasPixels,
  compareImages,
  launch,
  nativeFrame,
  openPage,
  pngPixels,
  sourceDir,
  temporaryFolder,
  waitForDataset,
  webDir,
} from "./browser.mjs";
import { serve } from "./serve.mjs";

const run = promisify(execFile);

const distDir = process.env.VROK_WEB_DIST || path.join(sourceDir, "build-web-dist");
// As the frame tests: per channel, and the share of pixels allowed over it.
const kTolerance = 8;
const kAllowedShare = 0.005;
const kMostBytes = 5000000;
const kLogLine = /^log\.txt: \d+ = \d+\.\d{6} secondes$/;

// The one file of the folder whose name matches, or a failure.
async function theFile(pattern) {
  const names = (await fs.readdir(distDir).catch(() => [])).filter((name) => pattern.test(name));
  assert.equal(names.length, 1, `one file like ${pattern} in ${distDir}: ${names.join(", ")}`);
  return path.join(distDir, names[0]);
}

let browser;
let folder;

before(async () => {
  browser = await launch();
  folder = temporaryFolder("vrok-downloads-");
});

after(async () => {
  await browser?.close();
});

// A page that also records every address it asks for.
async function openRecorded(url) {
  const page = await openPage(browser);
  page.asked = [];
  page.on("request", (request) => page.asked.push(request.url()));
  await page.goto(url);
  return page;
}

async function expectStill(url, time, width, height) {
  const page = await openRecorded(`${url}?time=${time}&size=${width}x${height}`);
  assert.equal(await waitForDataset(page, "frame"), "ready", `the page did not draw ${time} ms`);
  const web = await canvasPixels(page);
  const native = await pngPixels(page, await nativeFrame(time, width, height, folder));
  const result = compareImages(web, native, kTolerance);
  assert.ok(!result.sizeMismatch, `web ${web.width}x${web.height}, native ${native.width}x${native.height}`);
  assert.ok(result.share <= kAllowedShare, `${result.over} pixels over ${kTolerance} (worst ${result.worst})`);
  assert.deepEqual(page.problems, []);
  await page.close();
  return page.asked;
}

describe("the single-file page, opened from disk", () => {
  let file;
  before(async () => {
    file = await theFile(/^vrok-[0-9.]+\.html$/);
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
      const url = pathToFileURL(file).href;
      const asked = await expectStill(url, time, width, height);
      const others = asked.filter((address) => !address.startsWith(url) && !/^(data|blob):/.test(address));
      assert.deepEqual(others, []);
    });
  }

  test("answers an unusable still address as the page does", async () => {
    const page = await openRecorded(`${pathToFileURL(file).href}?time=122000`);
    assert.equal(await waitForDataset(page, "frame"), "failed");
    await page.close();
  });

  test("plays the show with its sound, and Escape ends it with the log line", async () => {
    const page = await openRecorded(pathToFileURL(file).href);
    await page.waitForSelector("#treat");
    await page.click('input[name="fullscreen"]');
    await page.click("#treat");
    await page.waitForFunction(() => window.vrokClocks() !== null && window.vrokClocks().music > 500, {
      timeout: 60000,
      polling: 50,
    });
    await page.keyboard.press("Escape");
    await page.waitForSelector("#log:not([hidden])", { timeout: 30000 });
    assert.match(await page.$eval("#log", (element) => element.textContent), kLogLine);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

describe("the web zip, unpacked and served", () => {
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
    await expectStill(`${server.url}index.html`, 56500, 640, 480);
  });
});
