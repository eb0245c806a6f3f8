// Still frames of the web build (index.html?time=MS&size=WxH) against
// vrok-render's at the same time and size, in the engine of this run: one
// in every scene, one under a flash and one at another size, within the
// golden frames' tolerance; in Chromium, where a still is cheapest, also
// one every two seconds of the whole show.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import {
  canvasPixels,
  compareImages,
  launch,
  nativeFrame,
  openPage,
  pngPixels,
  temporaryFolder,
  waitForDataset,
  webDir,
  engine,
} from "./browser.mjs";
import { serve } from "./serve.mjs";

// As the golden frames: per channel, and the share of pixels allowed over it.
const kTolerance = 8;
const kAllowedShare = 0.005;

const kFrames = [
  { scene: "title", time: 3500 },
  { scene: "orbit", time: 18000 },
  { scene: "night", time: 35000 },
  { scene: "tunnel with the credits", time: 56500 },
  { scene: "candy", time: 75000 },
  { scene: "greetings", time: 100000 },
  { scene: "logo", time: 118000 },
  { scene: "the flash before the cut to the orbit", time: 6500 },
  { scene: "orbit at another size", time: 25000, width: 800, height: 600 },
];

// Every two seconds from 1 s, where they cost little.
const kSweep = engine === "chromium" ? Array.from({ length: 61 }, (_, i) => ({ scene: "the sweep", time: 1000 + 2000 * i })) : [];

let server;
let browser;
let folder;

before(async () => {
  server = await serve(webDir);
  browser = await launch();
  folder = temporaryFolder("vrok-frames-");
});

after(async () => {
  await browser?.close();
  await server?.close();
});

for (const { scene, time, width = 640, height = 480 } of [...kFrames, ...kSweep]) {
  test(`${scene} at ${time} ms, ${width}x${height}`, async (t) => {
    const page = await openPage(browser, `${server.url}index.html?time=${time}&size=${width}x${height}`);
    assert.equal(await waitForDataset(page, "frame"), "ready", `the page did not draw ${time} ms`);
    const web = await canvasPixels(page);
    const native = await pngPixels(page, await nativeFrame(time, width, height, folder));
    const result = compareImages(web, native, kTolerance);
    t.diagnostic(`${engine}: ${(result.share * 100).toFixed(3)} % over ${kTolerance}, worst ${result.worst}, PSNR ${result.psnr.toFixed(1)} dB`);
    assert.ok(!result.sizeMismatch, `web ${web.width}x${web.height}, native ${native.width}x${native.height}`);
    assert.ok(
      result.share <= kAllowedShare,
      `${result.over} pixels differ by more than ${kTolerance} (worst ${result.worst}, PSNR ${result.psnr.toFixed(1)} dB)`,
    );
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });
}
