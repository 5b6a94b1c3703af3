// A static server for the built page (build/web/web/site), on localhost only. `node web/serve.mjs
// SITE [PORT]` serves it and prints the address (./dev web); the browser test imports serveSite
// and adds a folder of its own under a prefix.
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
                ".wasm": "application/wasm", ".json": "application/json", ".data": "application/octet-stream",
                ".png": "image/png" };

// Serves `site` at / and each folder of `mounts` ({"/prefix/": folder}) under its prefix. Resolves
// to the server once it listens on 127.0.0.1:`port` (0 picks a free port).
export function serveSite(site, port = 0, mounts = {}) {
  const server = http.createServer((request, response) => {
    // An address that does not decode to a path (a lone "%", bytes that are not UTF-8, a NUL) is
    // the asker's mistake: 400, and the server serves on.
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch {
      pathname = null;
    }
    if (pathname === null || pathname.includes("\0")) {
      response.writeHead(400).end();
      return;
    }
    let root = site, rest = pathname === "/" ? "/index.html" : pathname;
    for (const [prefix, folder] of Object.entries(mounts)) {
      if (pathname.startsWith(prefix)) [root, rest] = [folder, pathname.slice(prefix.length - 1)];
    }
    const file = path.join(root, path.normalize(rest));
    // Nothing outside the served folders, whatever the address says.
    if (!file.startsWith(path.resolve(root) + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream",
                                "Cache-Control": "no-store" });
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const site = path.resolve(process.argv[2] ?? "build/web/web/site");
  const server = await serveSite(site, Number(process.argv[3] ?? 8080));
  console.log(`The Pagewheel player page: http://127.0.0.1:${server.address().port}/  (serving ${site}; Ctrl-C stops)`);
}
