// Runs one file of browser tests with node's test runner in one engine, or
// skips it (exit code 77, which CTest shows as skipped) where it cannot
// run: no web build, no such engine, or puppeteer-core not installed (make
// web installs both). Firefox and WebKit get a private Xvfb display when
// there is none.
//
//   node tests/browser/run.mjs FILE.test.mjs [chromium|firefox|webkit]
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const [file, engine = "chromium"] = process.argv.slice(2);
const kSkipped = 77;

process.env.VROK_ENGINE = engine;
let missing = null;
if (!existsSync(path.join(here, "node_modules", "puppeteer-core")))
  missing = "puppeteer-core is not installed (make web installs it)";
if (!missing) {
  const { missingForBrowserTests } = await import("./browser.mjs");
  missing = missingForBrowserTests();
}
if (!missing && !process.env.DISPLAY && engine !== "chromium" && spawnSync("which", ["xvfb-run"]).status !== 0)
  missing = "no X display and no xvfb-run";
if (missing) {
  console.log(`SKIPPED: ${missing}`);
  process.exit(kSkipped);
}
const test = [process.execPath, "--test", path.resolve(here, file)];
const command = !process.env.DISPLAY && engine !== "chromium" ? ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", ...test] : test;
const result = spawnSync(command[0], command.slice(1), { stdio: "inherit" });
process.exit(result.status ?? 1);
