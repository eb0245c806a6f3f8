// The page on a phone held in one hand, in the device emulation of
// Chromium (CDP) or Firefox (WebDriver BiDi: viewport, pixel ratio, screen
// orientation and touch; WebKitWebDriver has none) with touch: the
// panel's controls large enough for a finger and within a
// landscape screen 343 px tall, and the show started, its buttons shown,
// fullscreen left and the show ended by touch alone.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, test } from "node:test";

import { launch, openPage, temporaryFolder, webDir } from "./browser.mjs";
import { serve } from "./serve.mjs";

const kTouchTarget = 44; // CSS px, the least height of a control
const kPhones = [
  { name: "portrait", viewport: { width: 360, height: 740 } },
  { name: "landscape, 343 px tall", viewport: { width: 760, height: 343, isLandscape: true } },
];

let browser;
let server;
let folder;

before(async () => {
  browser = await launch();
  server = await serve(webDir);
  folder = process.env.VROK_SCREENSHOTS || temporaryFolder("vrok-phone-");
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// `noFullscreen`: as an iPhone's Safari, without element fullscreen.
async function phonePage(viewport, noFullscreen = false) {
  const page = await openPage(browser);
  if (noFullscreen)
    await page.page.evaluateOnNewDocument(() => {
      for (const name of ["fullscreenEnabled", "webkitFullscreenEnabled"])
        Object.defineProperty(Document.prototype, name, { get: () => false });
      delete Element.prototype.requestFullscreen;
      delete Element.prototype.webkitRequestFullscreen;
    });
  await page.page.setViewport({ ...viewport, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await page.goto(server.url);
  await page.page.waitForSelector("#download[hidden]", { timeout: 60000 });
  return page;
}

for (const { name, viewport } of kPhones) {
  test(`the panel on a phone, ${name}: every control at least ${kTouchTarget} px tall, all of it on the screen`, async () => {
    const page = await phonePage(viewport);
    await page.screenshot(path.join(folder, `phone-${name.split(",")[0]}.png`));
    const { controls, panel } = await page.evaluate(() => ({
      controls: [...document.querySelectorAll("#panel label, #panel button:not([hidden])")].map((element) => ({
        text: element.textContent.trim(),
        height: element.getBoundingClientRect().height,
      })),
      panel: document.getElementById("panel").getBoundingClientRect().toJSON(),
    }));
    for (const { text, height } of controls) assert.ok(height >= kTouchTarget, `"${text}" is ${height} px tall`);
    assert.ok(panel.top >= 0 && panel.bottom <= viewport.height, `the panel spans ${panel.top} to ${panel.bottom}`);
    assert.ok(panel.left >= 0 && panel.right <= viewport.width, `the panel spans ${panel.left} to ${panel.right} across`);
    await page.close();
  });
}

test("by touch alone: Treat starts the show in fullscreen, a tap shows the buttons, one leaves fullscreen, one ends the show", async () => {
  const page = await phonePage(kPhones[1].viewport);
  const touch = page.page;
  const fullscreen = (on) => touch.waitForFunction((wanted) => (document.fullscreenElement !== null) === wanted, { timeout: 10000 }, on);
  await touch.tap("#treat");
  await fullscreen(true);
  await touch.waitForFunction(() => window.vrokClocks() !== null && window.vrokClocks().music > 0, { timeout: 60000 });
  const shown = () => touch.waitForFunction(() => document.getElementById("controls").classList.contains("shown"), { timeout: 5000 });
  await touch.tap("#vrok-canvas");
  await shown();
  await page.screenshot(path.join(folder, "phone-controls.png"));
  await touch.tap("#control-fullscreen");
  await fullscreen(false);
  assert.equal(await page.evaluate(() => document.getElementById("panel").hidden), true, "leaving fullscreen ended the show");
  // They fade by themselves.
  await touch.waitForFunction(() => !document.getElementById("controls").classList.contains("shown"), { timeout: 10000 });
  await touch.tap("#vrok-canvas");
  await shown();
  await touch.tap("#control-end");
  await touch.waitForFunction(() => !document.getElementById("panel").hidden, { timeout: 10000 });
  assert.match(await page.evaluate(() => document.getElementById("log").textContent), /^log\.txt: \d+ = /);
  assert.deepEqual(await page.problems(), []);
  await page.close();
});

test("without element fullscreen (an iPhone): the canvas fills the window and no fullscreen button is offered", async () => {
  const viewport = kPhones[0].viewport;
  const page = await phonePage(viewport, true);
  const touch = page.page;
  await touch.tap("#treat");
  await touch.waitForFunction(() => window.vrokClocks() !== null && window.vrokClocks().music > 0, { timeout: 60000 });
  await touch.tap("#vrok-canvas");
  await touch.waitForFunction(() => document.getElementById("controls").classList.contains("shown"), { timeout: 5000 });
  await page.screenshot(path.join(folder, "phone-no-fullscreen.png"));
  const { canvas, offered } = await page.evaluate(() => ({
    canvas: document.getElementById("vrok-canvas").getBoundingClientRect().toJSON(),
    offered: !document.getElementById("control-fullscreen").hidden,
  }));
  assert.deepEqual([canvas.left, canvas.top, canvas.width, canvas.height], [0, 0, viewport.width, viewport.height]);
  assert.equal(offered, false);
  await touch.tap("#control-end");
  await touch.waitForFunction(() => !document.getElementById("panel").hidden, { timeout: 10000 });
  await page.close();
});
