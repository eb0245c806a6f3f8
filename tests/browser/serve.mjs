// A static file server on 127.0.0.1 for the web build: what any web server
// does for the page, with the right types, and the files compressed the way
// the browser asks (brotli or gzip) when `compress` is on.
//
//   node tests/browser/serve.mjs [FOLDER [PORT]]   (default build-web, 8000)
import { createReadStream, promises as fs } from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".json": "application/json",
};

// Serves `root`; resolves to {url, close(), requests}, where `requests`
// lists every request with its status. For tests, `faults` maps a path to
// what goes wrong with its next requests, one entry each: {status} answers
// with that status, {closeAfter: N} closes the connection after N bytes of
// the body, {stallAfter: N} sends N bytes and then nothing.
export async function serve(root, { port = 0, compress = false, faults = {} } = {}) {
  const folder = await fs.realpath(root);
  const requests = [];
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(folder, path.normalize(name));
    const record = { path: url.pathname, status: 200 };
    requests.push(record);
    let info = null;
    if (file.startsWith(folder + path.sep)) {
      try {
        info = await fs.stat(file);
      } catch (e) {
        info = null;
      }
    }
    if (!info || !info.isFile()) {
      record.status = 404;
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const fault = (faults[url.pathname] || []).shift();
    if (fault && fault.status) {
      record.status = fault.status;
      response.writeHead(fault.status, { "Content-Type": "text/plain" }).end("refused for a test\n");
      return;
    }
    const headers = {
      "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    };
    if (fault) {
      const limit = fault.closeAfter ?? fault.stallAfter;
      record.status = fault.closeAfter !== undefined ? "closed" : "stalled";
      headers["Content-Length"] = info.size;
      response.writeHead(200, headers);
      const part = createReadStream(file, { start: 0, end: limit - 1 });
      part.on("end", () => {
        if (fault.closeAfter !== undefined) response.socket?.destroy();
      });
      part.pipe(response, { end: false });
      return;
    }
    const accepted = String(request.headers["accept-encoding"] || "");
    let body = createReadStream(file);
    if (compress && /\bbr\b/.test(accepted)) {
      headers["Content-Encoding"] = "br";
      body = body.pipe(zlib.createBrotliCompress());
    } else if (compress && /\bgzip\b/.test(accepted)) {
      headers["Content-Encoding"] = "gzip";
      body = body.pipe(zlib.createGzip());
    } else {
      headers["Content-Length"] = info.size;
    }
    response.writeHead(200, headers);
    body.pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    requests,
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || "build-web";
  const port = Number(process.argv[3] || 8000);
  serve(root, { port, compress: true }).then(
    (server) => console.log(`serving ${root} at ${server.url} (Ctrl+C stops)`),
    (error) => {
      console.error(`serve: cannot serve ${root}: ${error.message}`);
      process.exit(1);
    },
  );
}
