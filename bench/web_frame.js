#!/usr/bin/env node
// The browser version in headless Chromium (software GL, SwiftShader), served by web/serve.py as a
// static host would:
//   load   from opening the page to its first shown frame (the welcome menu) and the bytes taken
//          from the network until then, over a link throttled to 10 Mbit/s with 40 ms latency:
//          cold (a new browser profile), warm (the second visit: the browser's caches and the
//          service worker) and offline (the second visit with the network gone). Goals: 4 s cold,
//          1 s warm and offline.
//   frame  a busy late level (level N of a profile that has it open; a shot every 0.1 s while
//          measured) at device pixel ratio 1 and 3 (the page's cap lifted to 3): the game's own time
//          per drawn frame inside the page (ms), the interval between animation callbacks (ms),
//          median and p99, and how many callbacks drew a new picture. The cap on the pixel ratio
//          (platform/web/page-library.js) is the ratio beyond which these no longer hold 60 Hz.
//
//   node bench/web_frame.js [--loads N] [--level N] [--seconds S] [--ratios 1,2,3] [--frames-only] [--phone]
// Needs the web build (./setup.sh web, or web/build.sh) and web/test's packages (npm ci there);
// MARBLE_WEB_DIR names another published folder to measure.
'use strict';
const path = require('path');
const { WEB_DIR, findChromium, serve, launch, openGame, tap, sleep, bytesBeforeFirstFrame } = require(path.join(__dirname, '../web/test/browser'));

function option(name, fallback) {
  const i = process.argv.indexOf(`--${name}`);
  return i > 0 ? Number(process.argv[i + 1]) : fallback;
}
const LOADS = option('loads', 3);
const LEVEL = option('level', 40);
const SECONDS = option('seconds', 5);
const RATIOS = process.argv.includes('--ratios') ? process.argv[process.argv.indexOf('--ratios') + 1].split(',').map(Number) : [1, 3];
const SKIP_LOADS = process.argv.includes('--frames-only');
// --phone: the busy level in a phone's landscape page (844 x 390 CSS pixels) instead of 1280 x 720.
const PAGE_SIZE = process.argv.includes('--phone') ? { width: 844, height: 390 } : { width: 1280, height: 720 };
// 10 Mbit/s down and up, 40 ms latency.
const LINK = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
const ms = (v) => `${v.toFixed(1)} ms`;
const mb = (v) => `${(v / 1e6).toFixed(2)} MB`;
const median = (runs, key) => quantile(runs.map((r) => r[key]), 0.5);

// One visit on a throttled link: ms to the first frame (from the start of navigation) and bytes.
async function visit(page, url, offline) {
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { ...LINK, offline });
  await openGame(page, url);
  const at = await page.evaluate(() => Module.firstFrameAt);
  const bytes = await bytesBeforeFirstFrame(page);
  await cdp.detach();
  return { ms: at, bytes };
}

async function loads(browser, url) {
  const runs = { cold: [], warm: [], offline: [] };
  for (let i = 0; i < LOADS; i++) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    runs.cold.push(await visit(page, url, false));
    // The service worker (where there is one) has taken the game in before the next visit.
    await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.getRegistration()
      .then((r) => r && navigator.serviceWorker.ready.then(() => true)));
    await sleep(3000);
    const second = await context.newPage();
    await page.close();
    runs.warm.push(await visit(second, url, false));
    const third = await context.newPage();
    await second.close();
    try {
      runs.offline.push(await visit(third, url, true));
    } catch (e) {
      runs.offline.push({ ms: NaN, bytes: NaN, failed: e.message.split('\n')[0] });
    }
    await context.close();
  }
  return runs;
}

// A profile with every level open, so that ?level=N opens N.
const PROFILE = '<?xml version="1.0" encoding="utf-8"?>\n<userDefault version="1">\n' +
  '  <int key="smallnum" value="48" />\n  <int key="fdsafwefa1" value="48" />\n  <int key="theme" value="4" />\n' +
  '  <bool key="eweqq" value="false" />\n  <bool key="fewwfw" value="false" />\n</userDefault>\n';

async function busyFrames(browser, url, ratio) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...PAGE_SIZE, deviceScaleFactor: ratio, hasTouch: true });
  await page.evaluateOnNewDocument((profile) => {
    window.marbleProfileSeed = profile;
    window.marbleMaxPixelRatio = 3;
  }, PROFILE);
  await openGame(page, `${url}?level=${LEVEL}`);
  await page.waitForFunction(() => Module.canvas.width > 0);
  await sleep(8000); // the level's files, the fade and the chain's roll-in
  const buffer = await page.evaluate(() => `${Module.canvas.width} x ${Module.canvas.height}`);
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
  return { ...result, buffer };
}

async function main() {
  const chromium = findChromium();
  if (!chromium) throw new Error('no Chromium (install the chromium package or set CHROMIUM)');
  const server = await serve(process.env.MARBLE_WEB_DIR ? path.resolve(process.env.MARBLE_WEB_DIR) : WEB_DIR);
  const browser = await launch(chromium);
  try {
    const runs = SKIP_LOADS ? {} : await loads(browser, server.url);
    for (const kind of SKIP_LOADS ? [] : ['cold', 'warm', 'offline']) {
      const failed = runs[kind].find((r) => r.failed);
      console.log(failed ? `web load ${kind} (10 Mbit/s, 40 ms): fails: ${failed.failed}`
        : `web load ${kind} (10 Mbit/s, 40 ms): first frame median ${ms(median(runs[kind], 'ms'))}, ` +
          `${mb(median(runs[kind], 'bytes'))} transferred (${runs[kind].map((r) => r.ms.toFixed(0)).join(', ')} ms)`);
    }
    for (const ratio of RATIOS) {
      const { game, shown, drawn, callbacks, buffer } = await busyFrames(browser, server.url, ratio);
      console.log(`web busy level ${LEVEL} at pixel ratio ${ratio} (buffer ${buffer}), ${game.length} frames: game code median ` +
        `${ms(quantile(game, 0.5))}, p99 ${ms(quantile(game, 0.99))}; shown every median ${ms(quantile(shown, 0.5))}, ` +
        `p99 ${ms(quantile(shown, 0.99))}; ${drawn} new pictures in ${callbacks} animation callbacks`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => { console.error(`web_frame: ${e.message}`); process.exit(1); });
