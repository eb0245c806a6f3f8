// The web build as a viewer meets it: the start panel, the show with its
// sound, the keys, and start-up failures with the show's own messages.
import assert from "node:assert/strict";
import { existsSync, promises as fs } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { launch, nativeMessage, openPage, showDir, temporaryFolder, webDir } from "./browser.mjs";
import { serve } from "./serve.mjs";

const kLogLine = /^log\.txt: \d+ = \d+\.\d{6} secondes$/;

let browser;

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.close();
});

// Serves a copy of the web build in which `change` may alter the files.
async function serveCopy(change) {
  const folder = temporaryFolder("vrok-web-copy-");
  for (const name of await fs.readdir(webDir)) await fs.copyFile(path.join(webDir, name), path.join(folder, name));
  await change(folder);
  return { folder, server: await serve(folder) };
}

// Opens the page (as a browser without AudioWorklet, if asked), leaves
// fullscreen off (a headless browser has no screen to fill) and presses
// Treat; resolves once the music clock runs.
async function startShow(url, withoutWorklet = false) {
  const page = await openPage(browser);
  if (withoutWorklet) await page.evaluateOnNewDocument(() => delete BaseAudioContext.prototype.audioWorklet);
  await page.goto(url);
  await page.waitForSelector("#treat");
  await page.click('input[name="fullscreen"]');
  await page.click("#treat");
  await showPlays(page);
  return page;
}

// Resolves once the music clock of the show on `page` runs.
function showPlays(page) {
  return page.waitForFunction(() => window.vrokClocks() !== null && window.vrokClocks().music > 0, {
    timeout: 60000,
    polling: 50,
  });
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

describe("the show", () => {
  let server;
  before(async () => {
    server = await serve(webDir);
  });
  after(async () => {
    await server.close();
  });

  // The worklet device where the browser offers AudioWorklet, the script
  // node device where it does not (a page served without https from
  // another host): both must keep the clock. The worklet, fed ahead, must
  // also keep it level with the output; the script node depends on the
  // main thread answering in time, which a loaded machine cannot promise.
  const devices = [
    { name: "the worklet device", hide: false, level: true },
    { name: "the script node device", hide: true, level: false },
  ];
  for (const { name, hide, level } of devices) {
    test(`${name}: the music clock follows the sound for 10 s and never goes back`, async () => {
      const page = await startShow(server.url, hide);
      const samples = await page.evaluate(async () => {
        const taken = [];
        const end = performance.now() + 10000;
        while (performance.now() < end) {
          taken.push(window.vrokClocks());
          await new Promise((resolve) => setTimeout(resolve, 20));
        }
        return taken;
      });
      assert.ok(samples.length > 100, `only ${samples.length} samples`);
      for (let i = 1; i < samples.length; ++i)
        assert.ok(samples[i].music >= samples[i - 1].music, `back from ${samples[i - 1].music} to ${samples[i].music}`);
      const rise = samples.at(-1).music - samples[0].music;
      assert.ok(rise > 9000 && rise < 10600, `the music clock rose ${rise} ms in 10 s`);
      if (level) {
        // Against the output's own clock: a constant offset, give or take
        // the clock's millisecond steps and a frame of the picture.
        const offsets = samples.map((s) => s.music - s.output);
        const spread = Math.max(...offsets) - Math.min(...offsets);
        assert.ok(spread < 80, `the music clock strays ${spread.toFixed(1)} ms from the audio output`);
      }
      assert.deepEqual(page.problems, []);
      await page.close();
    });
  }

  test("Space saves a PNG screenshot, Escape ends the show with the log line", async () => {
    const page = await startShow(server.url);
    const downloads = temporaryFolder("vrok-downloads-");
    const session = await page.createCDPSession();
    await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
    await sleep(500);
    await page.keyboard.press("Space");
    const shot = path.join(downloads, "Vrok Demosystem00.png");
    for (let i = 0; i < 100 && !existsSync(shot); ++i) await sleep(100);
    const png = await fs.readFile(shot);
    assert.equal(png.subarray(1, 4).toString(), "PNG");
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [640, 480]);

    await page.keyboard.press("Escape");
    await page.waitForSelector("#panel:not([hidden])", { timeout: 10000 });
    const log = await page.$eval("#log", (element) => element.textContent);
    assert.match(log, kLogLine);
    assert.equal(await page.$("#vrok-canvas"), null, "the canvas outlives the show");
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test("fullscreen: the panel's box, Alt+Enter and the page's button; Escape leaves it with the show", async () => {
    const page = await openPage(browser, server.url);
    const fullscreen = (on) =>
      page.waitForFunction((wanted) => (document.fullscreenElement !== null) === wanted, { timeout: 10000 }, on);
    await page.click("#treat"); // the box is checked by default
    await fullscreen(true);
    // Keys reach the show once it plays.
    await showPlays(page);
    await page.keyboard.down("Alt");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Alt");
    await fullscreen(false);
    // The window is still leaving fullscreen for a moment after the
    // document says so, and a request meanwhile is refused.
    await sleep(500);
    await page.click("#fullscreen-toggle");
    await fullscreen(true);
    await page.keyboard.press("Escape");
    await page.waitForSelector("#panel:not([hidden])", { timeout: 10000 });
    await fullscreen(false);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test("Trick leaves without starting anything", async () => {
    const page = await openPage(browser, server.url);
    await page.click("#trick");
    assert.equal(await page.$eval("#left", (element) => element.hidden), false);
    assert.equal(await page.$("#vrok-canvas"), null);
    assert.equal(await page.evaluate(() => window.vrokClocks()), null);
    await page.close();
  });
});

describe("start-up failures show the show's own message", () => {
  // Each case: how the served files are spoiled, and the message expected;
  // a function of the folder when the native renderer must say it first.
  const cases = [
    {
      name: "a damaged archive member",
      async spoil(folder) {
        const file = path.join(folder, "ridazu.rar");
        const bytes = await fs.readFile(file);
        // A byte of the first member's data: its CRC-32 no longer matches.
        bytes[200] ^= 0xff;
        await fs.writeFile(file, bytes);
      },
      async expected(folder) {
        const said = await nativeMessage([
          "--time", "0", "--dir", showDir, "--archive", path.join(folder, "ridazu.rar"), "--out", path.join(folder, "x.png"),
        ]);
        const found = /missing or damaged: \S+/.exec(said);
        assert.ok(found, `vrok-render said: ${said}`);
        return found[0];
      },
    },
    {
      name: "no tune on the server",
      async spoil(folder) {
        await fs.unlink(path.join(folder, "zavora.xm"));
      },
      expected: async () => "Problem Initializing Music",
    },
  ];

  for (const { name, spoil, expected } of cases) {
    test(name, async () => {
      const { folder, server } = await serveCopy(spoil);
      const page = await openPage(browser, server.url);
      await page.click('input[name="fullscreen"]');
      await page.click("#treat");
      await page.waitForFunction(() => document.body.dataset.message !== undefined, { timeout: 60000 });
      assert.equal(await page.evaluate(() => document.body.dataset.message), await expected(folder));
      await page.waitForSelector("#panel:not([hidden])");
      assert.equal(await page.$("#vrok-canvas"), null);
      await page.close();
      await server.close();
    });
  }

  test("a still frame past the show's end is refused", async () => {
    const server = await serve(webDir);
    const page = await openPage(browser, `${server.url}index.html?time=122000`);
    await page.waitForFunction(() => document.body.dataset.frame !== undefined);
    assert.equal(await page.evaluate(() => document.body.dataset.frame), "failed");
    await page.close();
    await server.close();
  });
});
