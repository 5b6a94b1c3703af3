// The dev server (web/serve.mjs) against addresses that do not decode to a path: each is answered
// 400, and the server goes on serving the page.
import assert from "node:assert/strict";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { serveSite } from "../../web/serve.mjs";

const site = fs.mkdtempSync(path.join(os.tmpdir(), "pagewheel-serve-"));
let server;

before(async () => {
  fs.writeFileSync(path.join(site, "index.html"), "<p>the page</p>");
  server = await serveSite(site, 0);
});

after(() => {
  server?.close();
  fs.rmSync(site, { recursive: true, force: true });
});

function get(address) {
  return new Promise((resolve, reject) => {
    http.get({ host: "127.0.0.1", port: server.address().port, path: address }, (response) => {
      let body = "";
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () => resolve({ status: response.statusCode, body }));
    }).on("error", reject);
  });
}

test("a bad address gets 400 and the page is still served after it", async () => {
  // A lone escape, an overlong UTF-8 dot, a NUL.
  for (const address of ["/%", "/%c0%ae", "/%00"]) {
    assert.equal((await get(address)).status, 400, address);
  }
  assert.deepEqual(await get("/"), { status: 200, body: "<p>the page</p>" });
  assert.equal((await get("/missing.html")).status, 404);
});
