// The three browser engines the tests run in, behind one small interface,
// so that every suite runs unchanged in each: Chromium (Blink) and Firefox
// ESR (Gecko) driven by puppeteer-core, Firefox through WebDriver BiDi, and
// WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver over HTTP,
// webdriver.mjs). All from Debian's packages. Firefox and WebKit draw WebGL
// only with a display (headless Firefox gives none here): they run on the
// X display in DISPLAY, which run.mjs provides with Xvfb.
import { existsSync, mkdtempSync } from "node:fs";
import os from "node:os";
import path from "node:path";

import puppeteer from "puppeteer-core";

import { WebDriverSession } from "./webdriver.mjs";

export const kEngines = ["chromium", "firefox", "webkit"];

function minibrowser() {
  if (process.env.VROK_MINIBROWSER) return process.env.VROK_MINIBROWSER;
  const found = ["/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib"]
    .map((dir) => path.join(dir, "webkit2gtk-4.1", "MiniBrowser"))
    .find((file) => existsSync(file));
  return found || "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
}

// Where each engine's programs are; a setting overrides each.
export const enginePrograms = {
  chromium: [process.env.VROK_CHROMIUM || "/usr/bin/chromium"],
  firefox: [process.env.VROK_FIREFOX || "/usr/bin/firefox-esr"],
  webkit: [process.env.VROK_WEBKITDRIVER || "/usr/bin/WebKitWebDriver", minibrowser()],
};

// Whether the engine needs an X display (it does not run headless here).
export function needsDisplay(engine) {
  return engine !== "chromium";
}

// Why `engine` cannot run here, or null.
export function missingEngine(engine) {
  if (!kEngines.includes(engine)) return `no engine "${engine}" (one of ${kEngines.join(", ")})`;
  const missing = enginePrograms[engine].find((file) => !existsSync(file));
  return missing ? `no ${engine} at ${missing} (make web installs it)` : null;
}

function temporaryFolder(prefix) {
  return mkdtempSync(path.join(os.tmpdir(), prefix));
}

const asRoot = process.getuid?.() === 0;

// A page of any engine: what the tests do with it.
class PuppeteerPage {
  constructor(page) {
    this.page = page;
    this.errors = [];
    this.addresses = [];
    page.on("request", (request) => this.addresses.push(request.url()));
    page.on("console", (message) => {
      if (message.type() === "error") this.errors.push(`console error: ${message.text()}`);
    });
    page.on("pageerror", (error) => this.errors.push(`page error: ${error.message}`));
  }
  goto(url) {
    return this.page.goto(url);
  }
  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }
  async waitFor(fn, arg, timeout = 60000) {
    await this.page.waitForFunction(fn, { timeout, polling: 50 }, arg);
  }
  click(selector) {
    return this.page.click(selector);
  }
  hover(selector) {
    return this.page.hover(selector);
  }
  async keys(keys) {
    for (const key of keys) await this.page.keyboard.down(key === "Space" ? " " : key);
    for (const key of [...keys].reverse()) await this.page.keyboard.up(key === "Space" ? " " : key);
  }
  screenshot(file) {
    return this.page.screenshot({ path: file });
  }
  async problems() {
    return this.errors;
  }
  // Every address the page asked for since it was made, or null where the
  // engine's driver cannot see them.
  asked() {
    return this.addresses;
  }
  close() {
    return this.page.close();
  }
}

// WebDriver has one window: a "page" is that window, emptied on close.
class WebDriverPage {
  constructor(session) {
    this.session = session;
  }
  async goto(url) {
    await this.session.goto(url);
    // Errors from here on; WebKitWebDriver offers no console.
    await this.session.execute(
      "window.vrokProblems = []; window.addEventListener('error', (e) => window.vrokProblems.push('page error: ' + e.message));",
    );
  }
  evaluate(fn, ...args) {
    return this.session.execute(`return (${fn}).apply(null, arguments);`, args);
  }
  async waitFor(fn, arg, timeout = 60000) {
    const end = Date.now() + timeout;
    while (!(await this.evaluate(fn, arg))) {
      if (Date.now() > end) throw new Error(`timed out after ${timeout} ms waiting for ${fn}`);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }
  click(selector) {
    return this.session.click(selector);
  }
  hover(selector) {
    return this.session.hover(selector);
  }
  keys(keys) {
    return this.session.keys(keys);
  }
  async screenshot(file) {
    const { promises } = await import("node:fs");
    await promises.writeFile(file, await this.session.screenshot());
  }
  problems() {
    return this.evaluate(() => window.vrokProblems || []);
  }
  // WebDriver shows no requests.
  asked() {
    return null;
  }
  async close() {
    await this.session.goto("about:blank").catch(() => {});
  }
}

// Starts `engine` with `env` added to its environment (a sound server);
// resolves to {name, newPage(url), close(), pid, raw}.
export async function launchEngine(engine, { env = {} } = {}) {
  const environment = { ...process.env, ...env };
  if (engine === "chromium") {
    const browser = await puppeteer.launch({
      executablePath: enginePrograms.chromium[0],
      headless: true,
      userDataDir: temporaryFolder("vrok-chromium-"),
      env: environment,
      // The tune must reach the sound server.
      ignoreDefaultArgs: ["--mute-audio"],
      args: [
        "--headless=new",
        ...(asRoot ? ["--no-sandbox"] : []),
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        "--autoplay-policy=no-user-gesture-required",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--disable-quic",
      ],
    });
    return puppeteerEngine(engine, browser);
  }
  if (engine === "firefox") {
    const browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: enginePrograms.firefox[0],
      headless: false,
      userDataDir: temporaryFolder("vrok-firefox-"),
      env: environment,
      extraPrefsFirefox: {
        "full-screen-api.warning.timeout": 0,
        "full-screen-api.transition-duration.enter": "0 0",
        "full-screen-api.transition-duration.leave": "0 0",
        "media.autoplay.default": 0,
        // Timers to the microsecond, as the benchmark needs them.
        "privacy.reduceTimerPrecision": false,
        "browser.shell.checkDefaultBrowser": false,
      },
    });
    return puppeteerEngine(engine, browser);
  }
  if (engine === "webkit") {
    const session = await WebDriverSession.start({
      driver: enginePrograms.webkit[0],
      env: environment,
      capabilities: {
        "webkitgtk:browserOptions": {
          binary: enginePrograms.webkit[1],
          args: ["--automation", "--enable-fullscreen=true", "--enable-webaudio=true", "--enable-webgl=true"],
        },
      },
    });
    return {
      name: engine,
      pid: session.child.pid,
      raw: session,
      // The one window, emptied first (a test that failed left it open).
      async newPage(url) {
        const page = new WebDriverPage(session);
        await page.close();
        if (url) await page.goto(url);
        return page;
      },
      close: () => session.close(),
    };
  }
  throw new Error(missingEngine(engine));
}

function puppeteerEngine(engine, browser) {
  return {
    name: engine,
    pid: browser.process()?.pid,
    raw: browser,
    async newPage(url) {
      const page = new PuppeteerPage(await browser.newPage());
      if (url) await page.goto(url);
      return page;
    },
    close: () => browser.close(),
  };
}
