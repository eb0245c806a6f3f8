// Runs one file of browser tests with node's test runner in one engine, or
// skips it (exit code 77, which CTest shows as skipped) where it cannot
// run: no web build, no such engine, or puppeteer-core not installed (make
// web installs both). Firefox and WebKit get a private Xvfb display of
// their own, also where there is a display (make test runs every test under
// one Xvfb, where other tests send keys and clicks to their windows); the
// server picks a free display number itself (-displayfd), so that suites
// started together never race for one, and is ended by its id.
// VROK_BROWSER_DISPLAY=1 shows them on the display in DISPLAY instead.
//
//   node tests/browser/run.mjs FILE.test.mjs [chromium|firefox|webkit]
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const [file, engine = "chromium"] = process.argv.slice(2);
const kSkipped = 77;
const kDisplayWithin = 30000; // ms for Xvfb to say its display

function onPath(program) {
  return (process.env.PATH || "").split(":").some((dir) => dir && existsSync(path.join(dir, program)));
}

// Starts Xvfb on a display it chooses; resolves to {display, close()}.
function privateDisplay() {
  return new Promise((resolve, reject) => {
    const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], {
      stdio: ["ignore", "ignore", "pipe", "pipe"],
    });
    let said = "";
    let errors = "";
    const timer = setTimeout(() => fail("it said no display in time"), kDisplayWithin);
    const fail = (why) => {
      clearTimeout(timer);
      if (server.exitCode === null) server.kill();
      reject(new Error(`Xvfb did not start: ${why} ${errors.trim()}`.trim()));
    };
    server.stderr.on("data", (data) => (errors = (errors + data).slice(-2000)));
    server.once("error", (error) => fail(error.message));
    server.once("exit", (code) => fail(`it exited with ${code}`));
    server.stdio[3].on("data", (data) => {
      said += data;
      if (!said.includes("\n")) return;
      clearTimeout(timer);
      server.removeAllListeners("exit");
      const exited = new Promise((done) => server.once("exit", done));
      resolve({
        display: `:${said.trim()}`,
        close: async () => {
          if (server.exitCode === null) server.kill();
          await exited;
        },
      });
    });
  });
}

process.env.VROK_ENGINE = engine;
let missing = null;
if (!existsSync(path.join(here, "node_modules", "puppeteer-core")))
  missing = "puppeteer-core is not installed (make web installs it)";
if (!missing) {
  const { missingForBrowserTests } = await import("./browser.mjs");
  missing = missingForBrowserTests();
}
const ownDisplay = engine !== "chromium" && !(process.env.DISPLAY && process.env.VROK_BROWSER_DISPLAY === "1");
if (!missing && ownDisplay && !onPath("Xvfb")) missing = "no Xvfb for a private X display (install-deps.sh installs xvfb)";
if (missing) {
  console.log(`SKIPPED: ${missing}`);
  process.exit(kSkipped);
}

let display = null;
const env = { ...process.env };
if (ownDisplay) {
  try {
    display = await privateDisplay();
  } catch (error) {
    console.error(`run.mjs: ${error.message}`);
    process.exit(1);
  }
  env.DISPLAY = display.display;
  delete env.WAYLAND_DISPLAY;
}
const child = spawn(process.execPath, ["--test", path.resolve(here, file)], { stdio: "inherit", env });
// Ended from outside (CTest's timeout, Ctrl+C): the tests end first, then
// the display.
for (const signal of ["SIGTERM", "SIGINT", "SIGHUP"]) process.on(signal, () => child.kill(signal));
const status = await new Promise((resolve) => child.once("exit", (code) => resolve(code ?? 1)));
await display?.close();
process.exit(status);
