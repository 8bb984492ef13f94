// A level rated in the browser build, in headless Chromium, as a player would: Make on the welcome
// menu, a playable level drawn point by point in the editor, Rate it; the rating's Web Workers play
// it and the board's verdict comes back (the debug line says the counts), the workers gone once it
// is in. Then a rating left in the middle: Back stops its workers at once. Last, offline: on a
// visit that never rated online, with the server gone, a level is still rated (the offline copy
// holds the rating's program).
'use strict';
const assert = require('assert');
const { findChromium, serve, launch, openGame, tap, sleep, checkRun } = require('./browser');

const MAKE = [1225, 515];
// The tool column: Back is its twelfth row from the top (686, a row every 53), Rate it under it.
const RATE = [1200, 50];
const BACK = [1200, 686 - 11 * 53];
// A level the track rules take, round the editor's shooter (640, 330), clear of the tool column.
const PATH = [[40, 560], [170, 560], [300, 560], [430, 560], [560, 560], [690, 560], [820, 560], [950, 560],
  [1080, 560], [1080, 445], [1080, 330], [1080, 215], [1080, 100], [943, 100], [806, 100], [669, 100],
  [531, 100], [394, 100], [257, 100], [120, 100], [120, 230], [120, 360], [120, 490], [247, 490], [373, 490],
  [500, 490], [627, 490], [753, 490], [880, 490]];

const { lines, failures, check, lineMatching } = checkRun(30000);

const workers = (page) => page.evaluate(() => Object.values(Module.ratings).reduce((n, r) => n + r.workers.length, 0));

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('skipped: no Chromium (install the chromium package or set CHROMIUM)');
    process.exit(77);
  }
  const server = await serve();
  const browser = await launch(chromium);
  const timer = setTimeout(() => { console.log('FAIL  the whole test took over 4 minutes'); process.exit(1); }, 240000);
  try {
    const page = await browser.newPage();
    await check('the first frame is shown', () => openGame(page, server.url + '#debug', lines));
    await sleep(1200);
    await check('Make opens the editor', async () => {
      await tap(page, ...MAKE);
      await sleep(1500);
      for (const [x, y] of PATH) {
        await tap(page, x, y);
        await sleep(60);
      }
      await sleep(300);
    });
    let verdict;
    await check('Rate it plays the level in workers and shows the verdict', async () => {
      const from = lines.length;
      await tap(page, ...RATE);
      await lineMatching(/rating: 2 browser workers started/, from, 5000);
      verdict = await lineMatching(/rating: casual wins \d+ of 32, as hard as level \d+, expert wins \d+ of 8/, from, 60000);
      assert.strictEqual(await workers(page), 0, 'the workers are gone once the rating is in');
    });
    if (verdict) console.log('      ' + verdict.replace(/^.*rating: /, ''));
    await check('leaving the editor stops a rating under way', async () => {
      const from = lines.length;
      await tap(page, ...RATE);
      await lineMatching(/rating: 2 browser workers started/, from, 5000);
      assert.strictEqual(await workers(page), 2, 'two workers while it runs');
      await tap(page, ...BACK);
      await lineMatching(/rating: the editor is left, its rating stops/, from, 5000);
      assert.strictEqual(await workers(page), 0, 'no worker left once the editor is left');
    });
    const errors = lines.filter((l) => /page error|rating worker failed/.test(l));
    await check('no page error', async () => assert.deepStrictEqual(errors, []));
    await check('offline, a visit that never rated before still rates a level', async () => {
      const context = await browser.createBrowserContext();
      const offline = await context.newPage();
      const own = [];
      offline.on('console', (m) => own.push(m.text()));
      await openGame(offline, server.url + '#debug');
      await offline.evaluate(() => navigator.serviceWorker.ready);
      // A second start under the service worker: what the editor fetches now joins its copy.
      await offline.reload();
      await offline.waitForFunction(() => window.Module && Module.framesShown > 0 && navigator.serviceWorker.controller,
        { timeout: 60000 });
      await sleep(1200);
      await tap(offline, ...MAKE);
      await sleep(1500);
      for (const [x, y] of PATH) {
        await tap(offline, x, y);
        await sleep(60);
      }
      await sleep(300);
      // No network from here on, for the page, its workers and its service worker alike.
      await server.close();
      const from = own.length;
      await tap(offline, ...RATE);
      const start = Date.now();
      for (;;) {
        if (own.slice(from).some((l) => /rating: casual wins \d+ of 32/.test(l))) break;
        const failed = own.slice(from).find((l) => /rating worker failed|no rating worker|rating refused/.test(l));
        if (failed) throw new Error(failed);
        if (Date.now() - start > 60000) throw new Error('no verdict offline');
        await sleep(100);
      }
      await context.close();
    });
  } finally {
    clearTimeout(timer);
    await browser.close();
    await server.close();
  }
  if (failures.length) {
    console.log(`${failures.length} failed: ${failures.join(', ')}`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.log('FAIL  ' + e.stack);
  process.exit(1);
});
