// The libraries in WebAssembly: each example, built with Emscripten and run under node, prints
// exactly what its native build prints (every frame's positions, pages and number words).
//
// Run by ./dev (web_test): node --test tests/web/examples_test.mjs with
//   PAGEWHEEL_WASM_EXAMPLES    the web build's examples (build/web/examples: <name>.js and .wasm)
//   PAGEWHEEL_NATIVE_EXAMPLES  a native build's examples, to compare with
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";

const wasm = process.env.PAGEWHEEL_WASM_EXAMPLES;
const native = process.env.PAGEWHEEL_NATIVE_EXAMPLES;

const examples = fs.readdirSync(wasm).filter((file) => file.endsWith(".wasm")).map((file) => file.slice(0, -5)).sort();

test("the web build has the examples", () => assert.ok(examples.length > 0, `no example in ${wasm}`));

for (const example of examples) {
  test(`${example} prints the same under node as natively`, () => {
    const module = path.join(wasm, `${example}.js`);
    const size = fs.statSync(path.join(wasm, `${example}.wasm`)).size;
    // Emscripten's output reads its module from disk under node only without node's own fetch.
    const fromWasm = execFileSync(process.execPath, ["--no-experimental-fetch", module], { encoding: "utf8" });
    const fromNative = execFileSync(path.join(native, example), { encoding: "utf8" });
    assert.ok(fromNative.length > 0);
    assert.equal(fromWasm, fromNative);
    console.log(`${example}.wasm: ${Math.round(size / 1024)} KB, ${fromNative.split("\n").length - 1} lines as native`);
  });
}
