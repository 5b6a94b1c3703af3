// How fast the web page is in a real browser (Debian's chromium, headless, driven through
// puppeteer-core): the time from the start of a load to the first drawn frame, and the demo played
// live for three seconds with pages moving (a key, a swipe, a key): each frame's own work (tweens,
// display list and canvas drawing) and the time between animation frames. It prints figures and
// judges nothing; a loaded machine gives slower ones.
//
// Run by ./dev web-bench, with
//   PAGEWHEEL_SITE       the built page (build/web/web/site)
//   PAGEWHEEL_PUPPETEER  puppeteer-core's folder;  PAGEWHEEL_CHROMIUM  the browser (/usr/bin/chromium)
//   PAGEWHEEL_LOADS      (optional) how many loads to time, 5 by default
import path from "node:path";

import { serveSite } from "../web/serve.mjs";

const { default: puppeteer } = await import(path.join(process.env.PAGEWHEEL_PUPPETEER, "lib/esm/puppeteer/puppeteer-core.js"));
const loads = Number(process.env.PAGEWHEEL_LOADS ?? 5);

const server = await serveSite(path.resolve(process.env.PAGEWHEEL_SITE), 0, {});
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({
  executablePath: process.env.PAGEWHEEL_CHROMIUM ?? "/usr/bin/chromium",
  headless: true,
  // As root, chromium runs only without its sandbox.
  args: ["--no-sandbox", "--disable-gpu", "--font-render-hinting=none"],
});

async function openDemo() {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900, deviceScaleFactor: 1 });
  await page.goto(`${origin}/#demo`);
  await page.waitForFunction(() => window.pagewheel?.firstFrameMs !== null && window.pagewheel?.firstFrameMs !== undefined,
                             { timeout: 60000 });
  return page;
}

// Scene pixels (rows from the top) to the page's, where the canvas is shown at its own size.
async function pagePoint(page, [x, y]) {
  const box = await (await page.$("#screen")).boundingBox();
  return [box.x + x * (box.width / 1280), box.y + y * (box.height / 720)];
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const line = (s) => `mean ${s.mean.toFixed(2)}, median ${s.median.toFixed(2)}, p95 ${s.p95.toFixed(2)}, max ${s.max.toFixed(2)} ms`;

try {
  const firstFrames = [];
  for (let load = 0; load < loads; ++load) {
    const page = await openDemo();
    firstFrames.push(await page.evaluate(() => window.pagewheel.firstFrameMs));
    await page.close();
  }
  firstFrames.sort((a, b) => a - b);
  console.log(`first frame after load, ${loads} loads: fastest ${firstFrames[0].toFixed(0)} ms, ` +
              `median ${firstFrames[Math.floor(loads / 2)].toFixed(0)} ms, slowest ${firstFrames[loads - 1].toFixed(0)} ms`);

  const page = await openDemo();
  await page.keyboard.type("d");
  await pause(700);
  const [x0, y] = await pagePoint(page, [300, 360]), [x1] = await pagePoint(page, [900, 360]);
  await page.mouse.move(x0, y);
  await page.mouse.down();
  await page.mouse.move(x1, y, { steps: 5 });
  await page.mouse.up();
  await pause(1000);
  await page.keyboard.type("a");
  await pause(1300);
  const stats = await page.evaluate(() => window.pagewheel.stats());
  console.log(`demo live, ${stats.work.frames} frames: tweens + display list + canvas drawing ${line(stats.work)}`);
  console.log(`demo live: time between animation frames ${line(stats.intervals)}`);
  await page.close();
} finally {
  await browser.close();
  server.close();
}
