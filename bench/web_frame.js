#!/usr/bin/env node
// The web build in headless Chromium, drawn by software GL (SwiftShader):
//   load   from opening the page to its first shown frame (ms), median of fresh loads, each in a new
//          browser context (no cache, empty storage)
//   frame  a busy late level (?level=N; a shot every 0.1 s while measured): the game's own time per
//          shown frame inside the page (ms), and the interval between shown frames (ms), median and
//          p99. The second includes what the browser does outside the game (compositing, software
//          GL) and is capped by the page's 60 Hz animation callback. Also: how many of the
//          animation callbacks drew a new picture (all of them, on a page that keeps up).
//
//   node bench/web_frame.js [--loads N] [--level N] [--seconds S]
// Needs the web build (./setup.sh web, or web/build.sh) and web/test's packages (npm ci there).
'use strict';
const path = require('path');
const { findChromium, serve, launch, openGame, tap, sleep } = require(path.join(__dirname, '../web/test/browser'));

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
}
const LOADS = option('loads', 5);
const LEVEL = option('level', 40);
const SECONDS = option('seconds', 5);

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
const ms = (v) => `${v.toFixed(1)} ms`;

async function loadTimes(browser, url) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await openGame(page, url);
    times.push(await page.evaluate(() => Module.firstFrameAt));
    await context.close();
  }
  return times;
}

async function busyFrames(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await openGame(page, `${url}?level=${LEVEL}`);
  await sleep(6000); // the chain rolls in
  await page.evaluate(() => {
    window.benchShownAtStart = Module.framesShown;
    Module.frameTimes.length = 0;
    window.benchIntervals = [];
    let last = 0;
    const frame = (t) => {
      if (last) window.benchIntervals.push(t - last);
      last = t;
      if (!window.benchStop) requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
  const targets = [[300, 600], [1000, 150], [900, 650], [200, 200], [1100, 500]];
  for (let i = 0; i < SECONDS * 10; i++) {
    const [x, y] = targets[i % targets.length];
    await Promise.all([tap(page, x, y), sleep(100)]);
  }
  const result = await page.evaluate(() => {
    window.benchStop = true;
    return { game: [...Module.frameTimes], shown: window.benchIntervals,
      drawn: Module.framesShown - window.benchShownAtStart, callbacks: window.benchIntervals.length + 1 };
  });
  await context.close();
  return result;
}

async function main() {
  const chromium = findChromium();
  if (!chromium) throw new Error('no Chromium (install the chromium package or set CHROMIUM)');
  const server = await serve();
  const browser = await launch(chromium);
  try {
    const loads = await loadTimes(browser, server.url);
    console.log(`web load to first frame: median ${ms(quantile(loads, 0.5))} (${loads.map((t) => t.toFixed(0)).join(', ')} ms)`);
    const { game, shown, drawn, callbacks } = await busyFrames(browser, server.url);
    console.log(`web busy level ${LEVEL}, ${game.length} frames: game code median ${ms(quantile(game, 0.5))}, ` +
      `p99 ${ms(quantile(game, 0.99))}; shown every median ${ms(quantile(shown, 0.5))}, p99 ${ms(quantile(shown, 0.99))}; ` +
      `${drawn} new pictures in ${callbacks} animation callbacks`);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => { console.error(`web_frame: ${e.message}`); process.exit(1); });
