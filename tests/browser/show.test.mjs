// The web build as a viewer meets it, in the engine of this run: the start
// panel, the show with its sound heard through a private PulseAudio null
// sink, the keys and the show's buttons, the show without sound, and
// start-up failures with their messages, failed downloads among them.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promises as fs } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { promisify } from "node:util";
import { setTimeout as sleep } from "node:timers/promises";

import { engine, launch, linuxBuild, nativeMessage, openPage, showDir, temporaryFolder, webDir } from "./browser.mjs";
import { serve } from "./serve.mjs";
import { kRate, mono, placeInTune, startSink, wavFrames } from "./sink.mjs";

const kLogLine = /^log\.txt: \d+ = \d+\.\d{6} secondes$/;
// How long the show plays for the clock's test (VROK_LIVE_MS: longer, to
// the show's end).
const kLiveMs = Number(process.env.VROK_LIVE_MS || 10000);
const kHeardWithin = 50; // ms between the music clock and the sound heard
const kSettleMs = 500; // after the first sound, before the clock is held to it

let sink;
let browser;
let folder;

before(async () => {
  sink = await startSink();
  browser = await launch({ env: sink.env });
  folder = temporaryFolder("vrok-show-");
});

after(async () => {
  await browser?.close();
  await sink?.close();
});


// Serves a copy of the web build in which `change` may alter the files.
async function serveCopy(change, options) {
  const copy = temporaryFolder("vrok-web-copy-");
  for (const name of await fs.readdir(webDir)) await fs.copyFile(path.join(webDir, name), path.join(copy, name));
  if (change) await change(copy);
  return { folder: copy, server: await serve(copy, options) };
}

// Resolves once the music clock of the show on `page` runs; fails saying
// how far the show came.
async function showPlays(page) {
  try {
    await page.waitFor(() => window.vrokClocks() !== null && window.vrokClocks().music > 0, undefined, 60000);
  } catch (error) {
    const state = await page
      .evaluate(
        () =>
          new Promise((resolve) => {
            const seen = {
              canvas: document.getElementById("vrok-canvas") !== null,
              clocks: window.vrokClocks(),
              fullscreen: (document.fullscreenElement || document.webkitFullscreenElement || null) !== null,
              dataset: { ...document.body.dataset },
              visibility: document.visibilityState,
            };
            const timer = setTimeout(() => resolve({ ...seen, frames: false }), 1000);
            requestAnimationFrame(() => {
              clearTimeout(timer);
              resolve({ ...seen, frames: true });
            });
          }),
      )
      .catch((e) => ({ unreadable: e.message }));
    throw new Error(`${error.message}; the page: ${JSON.stringify(state)}`);
  }
}

const fullscreenNow = () => (document.fullscreenElement || document.webkitFullscreenElement || null) !== null;
const panelShown = () => !document.getElementById("panel").hidden;

// Opens the page and, before Treat, runs `prepare` in it (the context is
// made in the click, so a change to Web Audio there takes); leaves
// fullscreen off unless asked; resolves once the music clock runs.
async function startShow(url, { prepare, fullscreen = false, plays = true } = {}) {
  const page = await openPage(browser, url);
  await page.waitFor(() => document.getElementById("treat") !== null);
  if (prepare) await page.evaluate(prepare);
  if (!fullscreen) await page.click('input[name="fullscreen"]');
  await page.click("#treat");
  if (plays) await showPlays(page);
  return page;
}

// The music clock every 20 ms for `ms`, with the time of each reading
// (epoch ms, as the sink recorder dates its frames).
async function sampleClock(page, ms) {
  await page.evaluate((length) => {
    window.vrokSamples = [];
    const end = performance.now() + length;
    const take = () => {
      const clocks = window.vrokClocks();
      if (clocks) window.vrokSamples.push({ at: performance.timeOrigin + performance.now(), music: clocks.music });
      if (performance.now() < end && clocks) setTimeout(take, 20);
    };
    take();
  }, ms);
  await sleep(ms + 200);
  return page.evaluate(() => window.vrokSamples);
}

function assertNeverBack(samples) {
  for (let i = 1; i < samples.length; ++i)
    assert.ok(samples[i].music >= samples[i - 1].music, `back from ${samples[i - 1].music} to ${samples[i].music}`);
}

describe(`the show in ${engine}`, () => {
  let server;
  let tune;
  before(async () => {
    server = await serve(webDir);
    const wav = path.join(folder, "tune.wav");
    const render = process.env.VROK_TUNE_RENDER || path.join(linuxBuild, "vrok-tune-render");
    await promisify(execFile)(render, [path.join(showDir, "zavora.xm"), wav]);
    tune = mono(wavFrames(wav));
  });
  after(async () => {
    await server.close();
  });

  // The worklet device where the browser offers AudioWorklet, the script
  // node device where it does not (a page served without https from
  // another host). The worklet, fed ahead, must keep the clock with the
  // sound heard; the script node depends on the main thread answering in
  // time, which a loaded machine cannot promise, and must keep its pace.
  const devices = [
    { name: "the worklet device", kind: "worklet", prepare: null, heard: true },
    { name: "the script node device", kind: "script", prepare: () => delete BaseAudioContext.prototype.audioWorklet, heard: false },
  ];
  for (const { name, kind, prepare, heard } of devices) {
    test(`${name}: the music clock keeps to the sound heard in the sink for ${kLiveMs / 1000} s, never back`, async (t) => {
      const recording = await sink.record();
      const page = await startShow(server.url, { prepare });
      assert.equal(await page.evaluate(() => document.body.dataset.sound), kind);
      const samples = await sampleClock(page, kLiveMs);
      const { t0, pcm } = await recording.stop();
      assert.ok(samples.length > kLiveMs / 100, `only ${samples.length} readings`);
      assertNeverBack(samples);
      const rise = samples.at(-1).music - samples[0].music;
      assert.ok(rise > kLiveMs * 0.9 && rise < kLiveMs * 1.06, `the music clock rose ${rise} ms in ${kLiveMs} ms`);

      // Where the tune is in what the sink played, half a second at a time.
      const place = placeInTune(mono(pcm), tune);
      assert.ok(place.from >= 0, "no sound reached the sink");
      const poor = place.offsets.filter((o) => o.match < 0.9);
      const errors = [];
      for (const { at, music } of samples) {
        const frame = ((at - t0) * kRate) / 1000;
        if (frame < place.from + (kSettleMs * kRate) / 1000) continue;
        const window = place.offsets.findLast((o) => o.at <= frame) || place.offsets[0];
        errors.push(music - ((frame + window.offset) * 1000) / kRate);
      }
      assert.ok(errors.length > samples.length / 2, `only ${errors.length} readings while the tune was heard`);
      const sorted = [...errors].sort((a, b) => a - b);
      const lost = ((place.offsets[0].offset + place.from) * 1000) / kRate;
      t.diagnostic(
        `${engine}, ${name}: music clock less the sound heard: ${sorted[0].toFixed(1)} to ${sorted.at(-1).toFixed(1)} ms ` +
          `(median ${sorted[sorted.length >> 1].toFixed(1)}); the sink's first sound was ${lost.toFixed(0)} ms into the tune; ` +
          `${poor.length} of ${place.offsets.length} half seconds unlike it (gaps)`,
      );
      if (heard) {
        assert.ok(poor.length <= 1, `the sink played something else than the tune: ${poor.length} half seconds unlike it`);
        assert.ok(
          Math.abs(sorted[0]) <= kHeardWithin && Math.abs(sorted.at(-1)) <= kHeardWithin,
          `the music clock strays from the sound heard: ${sorted[0].toFixed(1)} to ${sorted.at(-1).toFixed(1)} ms`,
        );
      }
      assert.deepEqual(await page.problems(), []);
      await page.close();
    });
  }

  test("Space saves a PNG screenshot, Escape ends the show with the log line", async () => {
    const page = await startShow(server.url);
    // The download the page offers, caught before the browser saves it.
    await page.evaluate(() => {
      window.vrokShots = [];
      HTMLAnchorElement.prototype.click = function () {
        const name = this.download;
        fetch(this.href)
          .then((response) => response.arrayBuffer())
          .then((bytes) => window.vrokShots.push({ name, head: Array.from(new Uint8Array(bytes, 0, 24)) }));
      };
    });
    await sleep(500);
    await page.keys(["Space"]);
    await page.waitFor(() => window.vrokShots.length === 1, undefined, 10000);
    const [shot] = await page.evaluate(() => window.vrokShots);
    assert.equal(shot.name, "Vrok Demosystem00.png");
    const head = Buffer.from(shot.head);
    assert.equal(head.subarray(1, 4).toString(), "PNG");
    assert.deepEqual([head.readUInt32BE(16), head.readUInt32BE(20)], [640, 480]);

    await page.keys(["Escape"]);
    await page.waitFor(panelShown, undefined, 10000);
    assert.match(await page.evaluate(() => document.getElementById("log").textContent), kLogLine);
    assert.equal(await page.evaluate(() => document.getElementById("vrok-canvas")), null, "the canvas outlives the show");
    // Nothing of the show stays over the panel, its buttons included.
    assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("stage")).display), "none");
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test("fullscreen: the panel's box, Alt+Enter and the show's button; Escape leaves it with the show", async () => {
    const page = await startShow(server.url, { fullscreen: true });
    const fullscreen = (on) => page.waitFor((wanted) => (document.fullscreenElement || document.webkitFullscreenElement || null) !== null === wanted, on, 10000);
    await fullscreen(true);
    await page.keys(["Alt", "Enter"]);
    await fullscreen(false);
    // The window is still leaving fullscreen for a moment after the
    // document says so, and a request meanwhile is refused.
    await sleep(500);
    assert.equal(await page.evaluate(panelShown), false, "the show ended with fullscreen");
    await page.hover("#vrok-canvas");
    await page.waitFor(() => document.getElementById("controls").classList.contains("shown"), undefined, 5000);
    await page.click("#control-fullscreen");
    await fullscreen(true);
    await sleep(300);
    // One press, whether the show or the browser takes it.
    await page.keys(["Escape"]);
    await page.waitFor(panelShown, undefined, 10000);
    await fullscreen(false);
    assert.match(await page.evaluate(() => document.getElementById("log").textContent), kLogLine);
    assert.deepEqual(await page.problems(), []);
    await page.close();
  });

  test("Trick leaves without starting anything", async () => {
    const page = await openPage(browser, server.url);
    await page.click("#trick");
    assert.equal(await page.evaluate(() => document.getElementById("left").hidden), false);
    assert.equal(await page.evaluate(() => document.getElementById("vrok-canvas")), null);
    assert.equal(await page.evaluate(() => window.vrokClocks()), null);
    await page.close();
  });

  // A sound output that never starts (Firefox without a sound server):
  // the show plays on the silent clock, and the page says so. Where the
  // engine plays into nothing without a server (Chromium, WebKit), its
  // context is held suspended.
  test("a sound output that never starts: the show plays on the silent clock and says so", async () => {
    const holdSuspended = () => {
      Object.defineProperty(BaseAudioContext.prototype, "state", { get: () => "suspended" });
      AudioContext.prototype.resume = () => new Promise(() => {});
    };
    let other = null;
    if (engine === "firefox") other = await launch({ env: { PULSE_SERVER: "unix:/nonexistent" } });
    const owner = other || browser;
    const page = await openPage(owner, server.url);
    await page.waitFor(() => document.getElementById("treat") !== null);
    if (!other) await page.evaluate(holdSuspended);
    await page.click('input[name="fullscreen"]');
    await page.click("#treat");
    await showPlays(page);
    assert.equal(await page.evaluate(() => document.body.dataset.sound), "none");
    assert.equal(await page.evaluate(() => document.getElementById("soundless").hidden), false);
    const samples = await sampleClock(page, 3000);
    assertNeverBack(samples);
    const rise = samples.at(-1).music - samples[0].music;
    const wall = samples.at(-1).at - samples[0].at;
    assert.ok(Math.abs(rise - wall) < 100, `the silent clock rose ${rise} ms in ${wall.toFixed(0)} ms`);
    await page.keys(["Escape"]);
    await page.waitFor(panelShown, undefined, 10000);
    await page.close();
    await other?.close();
  });
});

describe(`start-up failures show their message in ${engine}`, () => {
  // Each case: how the served files are spoiled or the page changed before
  // Treat, and the message expected; a function of the folder when the
  // native renderer must say it first.
  const cases = [
    {
      name: "a damaged archive member",
      async spoil(copy) {
        const file = path.join(copy, "ridazu.rar");
        const bytes = await fs.readFile(file);
        // A byte of the first member's data: its CRC-32 no longer matches.
        bytes[200] ^= 0xff;
        await fs.writeFile(file, bytes);
      },
      async expected(copy) {
        const said = await nativeMessage([
          "--time", "0", "--dir", showDir, "--archive", path.join(copy, "ridazu.rar"), "--out", path.join(copy, "x.png"),
        ]);
        const found = /missing or damaged: \S+/.exec(said);
        assert.ok(found, `vrok-render said: ${said}`);
        return found[0];
      },
    },
    {
      name: "no tune on the server",
      async spoil(copy) {
        await fs.unlink(path.join(copy, "zavora.xm"));
      },
      expected: async () => "Problem Initializing Music",
    },
    {
      name: "no WebGL: the show's message and what usually helps",
      prepare: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          return /webgl/.test(type) ? null : getContext.call(this, type, ...rest);
        };
      },
      expected: async () => "rendering context",
      hint: true,
    },
  ];

  for (const { name, spoil, prepare, expected, hint = false } of cases) {
    test(name, async () => {
      const { folder: copy, server } = await serveCopy(spoil);
      const page = await openPage(browser, server.url);
      await page.waitFor(() => document.getElementById("treat") !== null);
      if (prepare) await page.evaluate(prepare);
      await page.click('input[name="fullscreen"]');
      await page.click("#treat");
      await page.waitFor(() => document.body.dataset.message !== undefined);
      assert.equal(await page.evaluate(() => document.body.dataset.message), await expected(copy));
      await page.waitFor(panelShown);
      assert.equal(await page.evaluate(() => document.querySelector("#message .hint").hidden), !hint);
      assert.equal(await page.evaluate(() => document.getElementById("vrok-canvas")), null);
      await page.close();
      await server.close();
    });
  }

  test("a still frame past the show's end is refused", async () => {
    const server = await serve(webDir);
    const page = await openPage(browser, `${server.url}index.html?time=122000`);
    await page.waitFor(() => document.body.dataset.frame !== undefined);
    assert.equal(await page.evaluate(() => document.body.dataset.frame), "failed");
    await page.close();
    await server.close();
  });
});

// A download that fails keeps its message, which names the file, and
// offers to try again; the bar goes; Treat (or Try again) asks again.
describe(`a failed download in ${engine}`, () => {
  const mb = "\\d+\\.\\d of \\d+\\.\\d MB";
  const cases = [
    {
      name: "the connection closes halfway through the archive",
      faults: () => ({ "/ridazu.rar": [{ closeAfter: 8 << 20 }] }),
      message: new RegExp(`^cannot download ridazu\\.rar: the connection closed after ${mb}$`),
    },
    {
      name: "the server refuses the program",
      faults: () => ({ "/vrok.wasm": [{ status: 503 }] }),
      message: /^cannot download vrok\.wasm: the server answered 503( Service Unavailable)?$/,
    },
    {
      name: "the tune stalls for 20 s",
      faults: () => ({ "/zavora.xm": [{ stallAfter: 300000 }] }),
      message: new RegExp(`^cannot download zavora\\.xm: nothing arrived for 20 s after ${mb}$`),
      timeout: 40000,
    },
  ];
  const failed = (page, timeout) =>
    page.waitFor(() => document.body.dataset.message !== undefined && document.getElementById("download").hidden, undefined, timeout);

  for (const { name, faults, message, timeout = 20000 } of cases) {
    test(`${name}: Treat asks again and the show starts`, async () => {
      const server = await serve(webDir, { faults: faults() });
      const page = await openPage(browser, server.url);
      await page.waitFor(() => document.getElementById("treat") !== null);
      await page.click('input[name="fullscreen"]');
      // The files download as the page opens.
      await failed(page, timeout);
      assert.match(await page.evaluate(() => document.body.dataset.message), message);
      assert.equal(await page.evaluate(panelShown), true);
      assert.equal(await page.evaluate(() => document.getElementById("retry").hidden), false);
      await page.click("#treat");
      await showPlays(page);
      await page.keys(["Escape"]);
      await page.waitFor(panelShown, undefined, 10000);
      await page.close();
      await server.close();
    });
  }

  test("a still frame whose archive fails: data-frame is failed, Try again draws it", async () => {
    const server = await serve(webDir, { faults: cases[0].faults() });
    const page = await openPage(browser, `${server.url}index.html?time=3500`);
    await page.waitFor(() => document.body.dataset.frame !== undefined, undefined, 20000);
    assert.equal(await page.evaluate(() => document.body.dataset.frame), "failed");
    assert.match(await page.evaluate(() => document.body.dataset.message), cases[0].message);
    assert.equal(await page.evaluate(() => document.getElementById("download").hidden), true);
    await page.click("#retry");
    await page.waitFor(() => document.body.dataset.frame === "ready", undefined, 30000);
    await page.close();
    await server.close();
  });
});
