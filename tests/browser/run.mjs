// Runs one file of browser tests with node's test runner, or skips it
// (exit code 77, which CTest shows as skipped) where it cannot run: no web
// build, no Chromium, or puppeteer-core not installed (make web installs it).
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const file = process.argv[2];
const kSkipped = 77;

let missing = null;
if (!existsSync(path.join(here, "node_modules", "puppeteer-core")))
  missing = "puppeteer-core is not installed (make web installs it)";
if (!missing) {
  const { missingForBrowserTests } = await import("./browser.mjs");
  missing = missingForBrowserTests();
}
if (missing) {
  console.log(`SKIPPED: ${missing}`);
  process.exit(kSkipped);
}
const result = spawnSync(process.execPath, ["--test", path.resolve(here, file)], {
  stdio: "inherit",
});
process.exit(result.status ?? 1);
