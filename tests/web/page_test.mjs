// The web page in a real browser: Debian's chromium, headless, driven through puppeteer-core. It
// loads the demo and a control scene from a local server, swipes (mouse and touch), types and
// clicks, drags a drag-mode slider slowly and flings it, checks the slider's page from the page's
// state, and compares a screenshot of the canvas with the player's PNG of the same frame (the same
// input, replayed by `player run`), and its frame and run hashes with those of
// `player run --hash-list` for the same frames and input. How fast the
// page loads and draws is measured by bench/web_page_bench.mjs, not here.
//
// Run by ./dev (web_test): node --test tests/web/page_test.mjs with
//   PAGEWHEEL_SITE     the built page (build/web/web/site)
//   PAGEWHEEL_PLAYER   the native player, to render the reference frames
//   PAGEWHEEL_PUPPETEER  puppeteer-core's folder;  PAGEWHEEL_CHROMIUM  the browser (/usr/bin/chromium)
//   PAGEWHEEL_WEB_TEST_OUT  (optional) where to keep each compared pair, <scene>-browser.png and -player.png
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";

import { serveSite } from "../../web/serve.mjs";

const site = process.env.PAGEWHEEL_SITE;
const keep = process.env.PAGEWHEEL_WEB_TEST_OUT;
const player = process.env.PAGEWHEEL_PLAYER;
const scenes = path.join(path.dirname(new URL(import.meta.url).pathname), "..", "..", "scenes");
const { default: puppeteer } = await import(path.join(process.env.PAGEWHEEL_PUPPETEER, "lib/esm/puppeteer/puppeteer-core.js"));

// A picture matches the player's frame when the mean colours of no 20 x 20 block differ by more than
// kBlockTolerance levels (0-255, any channel) and at most kPixelShare of the pixels differ by more
// than kPixelLevels in any channel. The frame shifted by two pixels fails both (23 levels, 1.3%), and
// so does a wrong page or a wrong frame; glyphs rasterised by another font engine stay within them
// (about 17 levels and 0.7% here).
const kBlockTolerance = 20;
const kPixelLevels = 64;
const kPixelShare = 0.01;

const work = fs.mkdtempSync(path.join(os.tmpdir(), "pagewheel-web-"));
let server, origin, browser;

before(async () => {
  // The page's files, and the player's reference frames under /reference/.
  server = await serveSite(path.resolve(site), 0, { "/reference/": work });
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await puppeteer.launch({
    executablePath: process.env.PAGEWHEEL_CHROMIUM ?? "/usr/bin/chromium",
    headless: true,
    // As root, chromium runs only without its sandbox.
    args: ["--no-sandbox", "--disable-gpu", "--font-render-hinting=none"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(work, { recursive: true, force: true });
});

async function openPage(query, scene) {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 1 });
  await page.goto(`${origin}/${query}#${scene}`);
  await page.waitForFunction(() => window.pagewheel?.ready, { timeout: 10000 });
  assert.deepEqual(problems, []);
  assert.equal(await page.evaluate(() => window.pagewheel.error), null);
  return page;
}

// Scene pixels (rows from the top) to the page's, where the canvas is shown at its own size.
async function pagePoint(page, [x, y]) {
  const box = await (await page.$("#screen")).boundingBox();
  return [box.x + x * (box.width / 1280), box.y + y * (box.height / 720)];
}

const advance = (page, frames) => page.evaluate((n) => window.pagewheel.advance(n), frames);
const firstSlider = (page) => page.evaluate(() => window.pagewheel.sliders[0]);

// A quick drag across the canvas, one frame per step, with the mouse or a finger.
async function swipe(page, from, to, withTouch = false) {
  const steps = 4;
  const [x0, y0] = await pagePoint(page, from), [x1, y1] = await pagePoint(page, to);
  if (withTouch) await page.touchscreen.touchStart(x0, y0);
  else {
    await page.mouse.move(x0, y0);
    await page.mouse.down();
  }
  await advance(page, 1);
  for (let i = 1; i <= steps; ++i) {
    const x = x0 + ((x1 - x0) * i) / steps, y = y0 + ((y1 - y0) * i) / steps;
    if (withTouch) await page.touchscreen.touchMove(x, y);
    else await page.mouse.move(x, y);
    await advance(page, 1);
  }
  if (withTouch) await page.touchscreen.touchEnd();
  else await page.mouse.up();
  await advance(page, 1);
}

async function click(page, scenePoint) {
  const [x, y] = await pagePoint(page, scenePoint);
  await page.mouse.move(x, y);
  await page.mouse.down();
  await advance(page, 1);
  await page.mouse.up();
  await advance(page, 1);
}

// The canvas's screenshot against `player run` of the same scene, frames and input.
async function compareWithPlayer(page, scene) {
  const { frame, input } = await page.evaluate(() => ({ frame: window.pagewheel.frame, input: window.pagewheel.input }));
  const out = path.join(work, scene);
  const args = ["run", path.join(scenes, `${scene}.json`), "--frames", String(frame), "--every", String(frame),
                "--no-pointer", "--prefs", path.join(work, `${scene}.prefs`), "--out", out];
  for (const command of input) args.push("--input", command);
  execFileSync(player, args, { stdio: "pipe" });
  const reference = `${origin}/reference/${scene}/frame-${String(frame - 1).padStart(4, "0")}.png`;
  const shot = await (await page.$("#screen")).screenshot({ encoding: "base64" });
  if (keep) {
    fs.mkdirSync(keep, { recursive: true });
    fs.writeFileSync(path.join(keep, `${scene}-browser.png`), Buffer.from(shot, "base64"));
    fs.copyFileSync(path.join(out, `frame-${String(frame - 1).padStart(4, "0")}.png`), path.join(keep, `${scene}-player.png`));
  }
  return page.evaluate(async (shotUrl, referenceUrl) => {
    const pixels = async (url) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const a = await pixels(shotUrl), b = await pixels(referenceUrl);
    if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
    // Per block, the mean colour of each picture: glyphs drawn a little apart leave a block's mean
    // nearly as it was; a shape out of place or a different frame does not.
    const block = 20, columns = Math.ceil(a.width / block), rows = Math.ceil(a.height / block);
    const means = (data) => {
      const sums = new Float64Array(columns * rows * 3), counts = new Float64Array(columns * rows);
      for (let y = 0; y < a.height; ++y) {
        for (let x = 0; x < a.width; ++x) {
          const i = 4 * (y * a.width + x), cell = Math.floor(y / block) * columns + Math.floor(x / block);
          for (let c = 0; c < 3; ++c) sums[3 * cell + c] += data[i + c];
          counts[cell] += 1;
        }
      }
      return sums.map((sum, i) => sum / counts[Math.floor(i / 3)]);
    };
    const meansA = means(a.data), meansB = means(b.data);
    let worstBlock = 0, worstAt = null;
    for (let cell = 0; cell < columns * rows; ++cell) {
      let difference = 0;
      for (let c = 0; c < 3; ++c) difference = Math.max(difference, Math.abs(meansA[3 * cell + c] - meansB[3 * cell + c]));
      if (difference > worstBlock) [worstBlock, worstAt] = [difference, [(cell % columns) * block, Math.floor(cell / columns) * block]];
    }
    let differing = 0;
    for (let i = 0; i < a.data.length; i += 4) {
      const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]), Math.abs(a.data[i + 2] - b.data[i + 2]));
      if (d > window.kPixelLevels) ++differing;
    }
    return { worstBlock, worstAt, differingShare: differing / (a.width * a.height) };
  }, `data:image/png;base64,${shot}`, reference);
}

// The page's hashes against `player run --hash-list` of the same scene, frames and input: the
// first frame whose hashes differ (-1 when none does) and both run hashes.
function hashesAgainstPlayer(scene, { frame, input, hash, frameHashes }) {
  const args = ["run", path.join(scenes, `${scene}.json`), "--frames", String(frame), "--every", "1", "--no-pointer",
                "--hash-list", "--prefs", path.join(work, `${scene}-hash.prefs`)];
  for (const command of input) args.push("--input", command);
  const lines = execFileSync(player, args, { encoding: "utf8" }).split("\n");
  const playerFrames = lines.filter((line) => line.startsWith("hash frame ")).map((line) => line.slice(11));
  assert.equal(playerFrames.length, frame);
  assert.equal(frameHashes.length, frame);
  assert.equal(playerFrames[frame - 1], `${frame - 1} ${hash.frame}`, "the page's last frame hash is its own list's");
  const first = playerFrames.findIndex((entry, i) => entry !== frameHashes[i].join(" "));
  return { first, page: hash.run, player: lines.find((line) => line.startsWith("hash run ")).slice(9),
           detail: first < 0 ? "" : `frame ${first}: the page's hash ${frameHashes[first][1]}, the player's ${playerFrames[first]}` };
}

const pageHashes = (page) => page.evaluate(() => ({ frame: window.pagewheel.frame, input: window.pagewheel.input,
                                                     hash: window.pagewheel.hash(), frameHashes: window.pagewheel.frameHashes }));

function assertMatches(result) {
  assert.equal(result.size, undefined, `sizes differ: ${result.size}`);
  assert.ok(result.worstBlock <= kBlockTolerance,
            `the mean colours of the block at ${result.worstAt} differ by ${result.worstBlock.toFixed(1)} levels`);
  assert.ok(result.differingShare <= kPixelShare,
            `${(100 * result.differingShare).toFixed(2)}% of the pixels differ by more than ${kPixelLevels} levels`);
}

async function exposeTolerances(page) {
  await page.evaluate((levels) => { window.kPixelLevels = levels; }, kPixelLevels);
}

test("the demo pages under mouse and touch swipes, a typed key and an arrow's click, as the player does", async () => {
  const page = await openPage("?hold", "demo");
  await exposeTolerances(page);
  await advance(page, 20);
  assert.deepEqual(await firstSlider(page), { slider: "Slider", page: 0, pages: 5 });
  await swipe(page, [300, 360], [900, 360]);
  await advance(page, 40);
  assert.equal((await firstSlider(page)).page, 1, "a mouse swipe to the right pages forward");
  await page.keyboard.type("d");
  await advance(page, 40);
  assert.equal((await firstSlider(page)).page, 2, "typing d pages forward");
  await click(page, [70, 400]);
  await advance(page, 40);
  assert.equal((await firstSlider(page)).page, 1, "the left arrow pages back");
  await swipe(page, [900, 360], [300, 360], true);
  await advance(page, 20);
  assert.equal((await firstSlider(page)).page, 0, "a touch swipe to the left pages back");
  const events = await page.evaluate(() => window.pagewheel.events);
  const starts = events.filter((line) => line.includes("OnStartSliding")).map((line) => Number(/page (\d+)/.exec(line)[1]));
  assert.deepEqual(starts, [1, 2, 3, 2, 1], events.join("\n"));
  // The same frames and input give the player's hashes on every frame and for the whole run: the
  // page moves' curve (easeInOutSine) takes its cosine from our exact functions, not the C library.
  const hashes = hashesAgainstPlayer("demo", await pageHashes(page));
  assert.equal(hashes.first, -1, hashes.detail);
  assert.equal(hashes.page, hashes.player);
  console.log(`demo, ${await page.evaluate(() => window.pagewheel.frame)} frames: run hash ${hashes.page} in Chromium and in the player`);
  const result = await compareWithPlayer(page, "demo");
  console.log(`demo frame ${await page.evaluate(() => window.pagewheel.frame)}: worst block ` +
              `${result.worstBlock.toFixed(1)} levels, ${(100 * result.differingShare).toFixed(3)}% of pixels differ`);
  assertMatches(result);
  await page.close();
});

test("a control scene's button pages it, and its frame is the player's", async () => {
  const page = await openPage("?hold", "slider_buttons");
  await exposeTolerances(page);
  // The scene's own timeline clicks "Button 3" at frame 30.
  await advance(page, 100);
  assert.equal((await firstSlider(page)).page, 2);
  await click(page, await page.evaluate(() => window.pagewheel.uiCentre("Canvas/Button 1")));
  await advance(page, 40);
  assert.equal((await firstSlider(page)).page, 0, "the first page's button brings the first page");
  // Its curve (easeOutQuart) and its punch: every frame's hash and the run's are the player's.
  const hashes = hashesAgainstPlayer("slider_buttons", await pageHashes(page));
  assert.equal(hashes.first, -1, hashes.detail);
  assert.equal(hashes.page, hashes.player);
  console.log(`slider_buttons, 142 frames: run hash ${hashes.page} in Chromium and in the player`);
  const result = await compareWithPlayer(page, "slider_buttons");
  console.log(`slider_buttons frame 142: worst block ${result.worstBlock.toFixed(1)} levels, ` +
              `${(100 * result.differingShare).toFixed(3)}% of pixels differ`);
  assertMatches(result);
  await page.close();
});

// The first column of row y (scene pixels from the top) in the canvas's screenshot whose colour is
// within 12 levels of rgb, or -1.
async function firstColumnOf(page, y, rgb) {
  const shot = await (await page.$("#screen")).screenshot({ encoding: "base64" });
  return page.evaluate(async (url, row, colour) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, row, image.width, 1).data;
    for (let x = 0; x < image.width; ++x)
      if ([0, 1, 2].every((c) => Math.abs(data[4 * x + c] - colour[c]) <= 12)) return x;
    return -1;
  }, `data:image/png;base64,${shot}`, y, rgb);
}

test("a drag-mode slider follows a slow mouse drag, and a fling (touch or mouse) pages it", async () => {
  const page = await openPage("?hold", "slider_drag");
  await advance(page, 2);
  // The first page's left edge, in a row clear of its texts.
  const pageColour = [0xe4, 0x57, 0x2e];
  const before = await firstColumnOf(page, 200, pageColour);
  assert.ok(before > 100, `the first page stands at ${before}`);
  // A slow drag 150 pixels to the left (the scene's own timeline starts at frame 30).
  const [x0, y0] = await pagePoint(page, [700, 400]);
  const [x1] = await pagePoint(page, [550, 400]);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await advance(page, 1);
  for (let i = 1; i <= 12; ++i) {
    await page.mouse.move(x0 + ((x1 - x0) * i) / 12, y0);
    await advance(page, 1);
  }
  const during = await firstColumnOf(page, 200, pageColour);
  assert.ok(Math.abs(during - (before - 150)) <= 2, `mid-drag the page stands at ${during}, not ${before - 150}`);
  // Held still and let go short of half a page: it settles back on the first page.
  await advance(page, 6);
  await page.mouse.up();
  await advance(page, 2);
  assert.equal((await firstSlider(page)).page, 0, "a slow release settles on the nearest page");
  // Past the scene's own timeline (it ends on the first page), flings page on and back.
  await advance(page, 1200);
  assert.equal((await firstSlider(page)).page, 0);
  await swipe(page, [800, 400], [600, 400], true);
  await advance(page, 60);
  assert.equal((await firstSlider(page)).page, 1, "a touch fling to the left pages forward");
  await swipe(page, [500, 400], [700, 400]);
  await advance(page, 60);
  assert.equal((await firstSlider(page)).page, 0, "a mouse fling to the right pages back");
  await page.close();
});

test("the demo plays live at the browser's own frame rate: drawn from load, paged by a typed key", async () => {
  const page = await openPage("", "demo");
  // The help speaks to a visitor, not of the player's commands.
  const help = await page.evaluate(() => document.querySelector("details").textContent);
  assert.match(help, /Swipe the pages/);
  assert.doesNotMatch(help, /player (run|window)|--[a-z]/);
  await page.waitForFunction(() => window.pagewheel.firstFrameMs !== null);
  assert.equal((await firstSlider(page)).page, 0);
  await page.keyboard.type("d");
  // Real time here: the page moves with the frames the browser gives it, however many that is.
  await page.waitForFunction(() => window.pagewheel.sliders[0].page === 1, { timeout: 30000 });
  const stats = await page.evaluate(() => window.pagewheel.stats());
  // Reported, not judged (./dev web-bench measures it on a quiet machine).
  const s = stats.work;
  console.log(`demo live, ${s.frames} frames: a frame's work median ${s.median.toFixed(2)}, p95 ${s.p95.toFixed(2)} ms`);
  assert.ok(stats.work.frames > 1, `${stats.work.frames} frames drawn`);
  await page.close();
});

test("the tween inspector opens behind its toggle and lists the demo's page move as it runs", async () => {
  const page = await openPage("?hold", "demo");
  assert.equal(await page.$eval("#inspector", (panel) => panel.hidden), true, "closed until asked for");
  await page.click("#inspect-toggle");
  // The demo pages by itself within two seconds; its move runs on the slider parent, "Pages".
  let text = "";
  for (let frame = 0; frame < 240 && !/Pages\s+moveto\s+world/.test(text); frame += 5) {
    await advance(page, 5);
    text = await page.$eval("#inspector", (panel) => panel.innerText);
  }
  assert.match(text, /Pages\s+moveto\s+world/, text);
  assert.match(text, /Live tweens \([1-9]/, text);
  assert.match(text, /Slider: page \d of 5/, text);
  const snapshot = await page.evaluate(() => PagewheelInspector.snapshot());
  const move = snapshot.tweens.find((t) => t.object === "Pages" && t.kind === "moveto");
  assert.ok(move && move.progress > 0 && move.timeLeft > 0, JSON.stringify(snapshot.tweens));
  assert.ok(snapshot.sliders[0].sliding, "the slider says it is moving");
  // Its pause button holds the move where it is until pressed again.
  const pauseMove = `#inspector button[data-slot="${move.slot.join(" ")}"]`;
  await page.click(pauseMove);
  await advance(page, 20);
  const held = (await page.evaluate(() => PagewheelInspector.snapshot())).tweens.find((t) => t.object === "Pages");
  assert.ok(held.paused, JSON.stringify(held));
  await advance(page, 5);
  const still = (await page.evaluate(() => PagewheelInspector.snapshot())).tweens.find((t) => t.object === "Pages");
  assert.equal(still.progress, held.progress, "a paused move does not go on");
  await page.click(pauseMove);
  await advance(page, 5);
  const going = (await page.evaluate(() => PagewheelInspector.snapshot())).tweens.find((t) => t.object === "Pages");
  assert.ok(!going || going.progress > held.progress, "resumed, the move goes on");
  await page.click("#inspect-toggle");
  assert.equal(await page.$eval("#inspector", (panel) => panel.hidden), true, "the toggle closes it again");
  await page.close();
});
