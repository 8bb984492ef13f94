// What the browser test and the benchmark share: a static server for the web build, headless
// Chromium with the flags a quiet, repeatable run needs, and reading the game's picture.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const WEB_DIR = path.resolve(process.env.MARBLE_WEB_DIR || path.join(__dirname, '../../build-web/site'));
const WIDTH = 1280; // the page's size at start
const HEIGHT = 720;

// Chromium from the CHROMIUM setting, else the first of its usual names on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) { /* next */ }
    }
  }
  return null;
}

// Serves DIR through web/serve.py, as a static host would (types, gzip copies, cache lifetimes), on
// a free local port or the given one; resolves to the server (its address in server.url, close()
// stops it).
function serve(dir = WEB_DIR, port = 0) {
  const { spawn } = require('child_process');
  const child = spawn('python3', [path.join(__dirname, '../serve.py'), dir, String(port)], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.on('error', reject);
    child.on('exit', (code) => reject(new Error(`web/serve.py ended (${code})`)));
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /^(http:\S+)\n/.exec(out);
      if (!m) return;
      child.stdout.removeAllListeners('data');
      let closing = null; // closing twice waits for the same end
      resolve({ url: m[1], port: Number(new URL(m[1]).port), close: () => closing || (closing = new Promise((done) => {
        child.removeAllListeners('exit');
        if (child.exitCode !== null || child.signalCode !== null) return done();
        child.once('exit', () => done());
        child.kill();
      })) });
    });
  });
}

// Headless Chromium with a new, empty profile folder (removed again by close()). `options` go to
// puppeteer's launch as well (a longer protocolTimeout for a page that computes for minutes).
async function launch(chromium, options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'marble-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`, `--window-size=${WIDTH},${HEIGHT}`,
    // Without a GPU the page's WebGL is drawn by SwiftShader; Chromium wants that asked for.
    '--enable-unsafe-swiftshader',
    // Containers often give /dev/shm a few megabytes only, too little for the renderer's frames.
    '--disable-dev-shm-usage'];
  if (process.getuid?.() === 0) args.push('--no-sandbox'); // Chromium refuses its sandbox as root
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
    defaultViewport: { width: WIDTH, height: HEIGHT, hasTouch: true }, ...options });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the game; resolves once its first frame is up. `lines` collects the page's console.
async function openGame(page, url, lines) {
  if (lines && !page.listenerCount('console')) {
    page.on('console', (m) => lines.push(m.text()));
    page.on('pageerror', (e) => lines.push('page error: ' + e.message));
  }
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.framesShown > 0, { timeout: 60000 });
}

// Where the game's canvas is on the page: {left, top, width, height} in page pixels.
function canvasRect(page) {
  return page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
}

// Page position of a point in design units (1280 x 720, origin bottom-left, y up).
function toPage(rect, x, y) {
  return { x: rect.left + x * rect.width / 1280, y: rect.top + (720 - y) * rect.height / 720 };
}

// The shown picture's colours [r, g, b] at design points, read from a screenshot (what the player
// sees, whatever the canvas keeps), decoded by the page itself.
async function colours(page, points) {
  const rect = await canvasRect(page);
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (png, points) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + png;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(img, 0, 0);
    const scale = img.width / window.innerWidth; // screenshots are in device pixels
    return points.map((p) => Array.from(g.getImageData(Math.round(p.x * scale), Math.round(p.y * scale), 1, 1).data.slice(0, 3)));
  }, png, points.map((p) => toPage(rect, p[0], p[1])));
}

// How many of a grid of points over the picture differ by more than `tolerance` between two grids.
function changed(a, b, tolerance = 24) {
  let n = 0;
  a.forEach((c, i) => { if (c.some((v, k) => Math.abs(v - b[i][k]) > tolerance)) n++; });
  return n;
}

function grid(columns = 32, rows = 18) {
  const points = [];
  for (let j = 0; j < rows; j++)
    for (let i = 0; i < columns; i++) points.push([(i + 0.5) * 1280 / columns, (j + 0.5) * 720 / rows]);
  return points;
}

// A tap at a design point: a mouse click, or with { touch: true } a finger's.
async function tap(page, x, y, { touch = false } = {}) {
  const p = toPage(await canvasRect(page), x, y);
  if (touch) await page.touchscreen.tap(p.x, p.y);
  else await page.mouse.click(p.x, p.y, { delay: 30 });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Bytes the page took from the network (what came over the wire: compressed bodies and headers)
// for the page itself and every request it started before its first frame was shown, from the
// page's own network log (resource timing). The files fetched behind the welcome menu start after.
function bytesBeforeFirstFrame(page) {
  return page.evaluate(() => {
    const until = Module.firstFrameAt;
    const page = performance.getEntriesByType('navigation')[0];
    let bytes = page ? page.transferSize : 0;
    for (const e of performance.getEntriesByType('resource')) if (e.startTime < until) bytes += e.transferSize;
    return bytes;
  });
}

// Passes of the game's loop so far: pictures drawn, and passes whose picture was unchanged.
const passes = (page) => page.evaluate(() => ({ drawn: Module.framesShown, unchanged: Module.framesUnchanged }));

// What a browser test run collects: the page's console lines in order, the names of failed
// checks, a check runner that logs ok/FAIL and goes on, and a wait for a console line.
function checkRun(lineTimeout) {
  const run = { lines: [], failures: [] };
  run.check = async (name, body) => {
    try {
      await body();
      console.log(`ok    ${name}`);
    } catch (e) {
      run.failures.push(name);
      console.log(`FAIL  ${name}: ${e.message}`);
    }
  };
  // Waits until a console line from index `from` on matches; returns it.
  run.lineMatching = async (pattern, from = 0, timeout = lineTimeout) => {
    const start = Date.now();
    for (;;) {
      const line = run.lines.slice(from).find((l) => pattern.test(l));
      if (line) return line;
      if (Date.now() - start > timeout) throw new Error(`no console line like ${pattern}`);
      await sleep(50);
    }
  };
  return run;
}

module.exports = { WEB_DIR, findChromium, serve, launch, openGame, canvasRect, colours, changed, grid, tap, sleep,
  bytesBeforeFirstFrame, passes, checkRun };
