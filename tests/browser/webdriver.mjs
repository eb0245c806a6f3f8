// A small W3C WebDriver client over fetch, for WebKitGTK's WebKitWebDriver
// (which drives its MiniBrowser): a session, navigation, scripts, clicks,
// keys and screenshots; enough for the browser tests.
import { spawn } from "node:child_process";
import net from "node:net";
import { setTimeout as sleep } from "node:timers/promises";

// Codes of the keys the tests press (the WebDriver key table).
export const kKeys = { Alt: "\uE00A", Enter: "\uE007", Escape: "\uE00C", Space: " " };

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}


export class WebDriverSession {
  // Starts `driver` on a free local port and opens a session with
  // `capabilities`; the driver's output is kept for failures.
  static async start({ driver, capabilities, env = process.env, timeout = 30000 }) {
    const port = await freePort();
    const child = spawn(driver, [`--port=${port}`, "--host=127.0.0.1"], { env, stdio: ["ignore", "pipe", "pipe"] });
    let output = "";
    const keep = (data) => (output = (output + data).slice(-20000));
    child.stdout.on("data", keep);
    child.stderr.on("data", keep);
    const exited = new Promise((resolve) => child.once("exit", resolve));
    const session = new WebDriverSession(`http://127.0.0.1:${port}`, child, exited, () => output);
    const end = Date.now() + timeout;
    for (;;) {
      try {
        const status = await session.request("GET", "/status");
        if (status.ready !== false) break;
      } catch (e) {
        if (child.exitCode !== null || Date.now() > end) throw new Error(`${driver} did not start: ${output}`);
      }
      await sleep(50);
    }
    const created = await session.request("POST", "/session", { capabilities: { alwaysMatch: capabilities } });
    session.id = created.sessionId;
    session.capabilities = created.capabilities;
    return session;
  }

  constructor(base, child, exited, output) {
    this.base = base;
    this.child = child;
    this.exited = exited;
    this.output = output;
    this.id = null;
  }

  // One command; its value, or an Error with WebDriver's message.
  async request(method, path, body) {
    const response = await fetch(this.base + path, {
      method,
      headers: { "Content-Type": "application/json; charset=utf-8" },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    const value = answer.value;
    if (value && value.error) throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    return value;
  }

  command(method, path, body) {
    return this.request(method, `/session/${this.id}${path}`, body);
  }

  goto(url) {
    return this.command("POST", "/url", { url });
  }

  // Runs `script` (a function body) with `args`; its result.
  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  async click(selector) {
    const element = await this.command("POST", "/element", { using: "css selector", value: selector });
    const id = Object.values(element)[0];
    return this.command("POST", `/element/${id}/click`, {});
  }

  // Presses `keys` together (names of kKeys or single characters), in
  // order down and in reverse order up.
  keys(keys) {
    const codes = keys.map((key) => kKeys[key] || key);
    const actions = [
      ...codes.map((value) => ({ type: "keyDown", value })),
      ...[...codes].reverse().map((value) => ({ type: "keyUp", value })),
    ];
    return this.command("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }

  // Moves the mouse to the middle of the element that `selector` names.
  async hover(selector) {
    const element = await this.command("POST", "/element", { using: "css selector", value: selector });
    const origin = { [Object.keys(element)[0]]: Object.values(element)[0] };
    return this.command("POST", "/actions", {
      actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [{ type: "pointerMove", origin, x: 0, y: 0 }, { type: "pointerMove", origin, x: 5, y: 5 }] }],
    });
  }

  async screenshot() {
    return Buffer.from(await this.command("GET", "/screenshot"), "base64");
  }

  // Ends the session and the driver (and with it the browser).
  async close() {
    if (this.id) await this.command("DELETE", "").catch(() => {});
    this.id = null;
    if (this.child.exitCode === null) this.child.kill();
    await Promise.race([this.exited, sleep(5000)]);
  }
}
