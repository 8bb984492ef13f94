// The web build played in headless Chromium, as a player would: the page loads and shows its first
// frame, the welcome menu is there and silent; the first click (the sound switch) starts the sound
// and the menu music is heard, the music switch stops it; Play leads through the theme and level
// choice into level 1, a few shots are fired where the mouse or the finger taps, Escape pauses, a
// page of another shape still shows the whole game; a hidden tab silences the game at once, draws
// nothing and comes back to the level's pause panel; a paused level is not drawn again, and a lost
// WebGL context comes back with the same picture; after a
// reload both switches are still off; the game stands still in the background, and the exit
// dialog's Exit leads back to the welcome menu. Then as a phone: the drawing buffer at the pixel
// ratio, the turn-your-phone screen in portrait, every welcome button by finger; the player's own
// levels: a level file imported through the file chooser and kept across a reload, downloaded by
// its share button, renamed with the keyboard, one too big refused with a notice on screen; the bytes before the
// welcome menu; and offline: a second visit without the network starts and plays, a new build is
// served once it is there. Also: the sound switched on from the pause panel brings the level's
// music, which the level began without; a fetch that fails while the game waits says so and is
// tried again until it comes; the More games list opens no store; the server sends the brotli or
// gzip copy as the browser asks; the site's bytes stay under the goals.
'use strict';
const assert = require('assert');
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const zlib = require('zlib');
const { execFileSync } = require('child_process');
const { WEB_DIR, findChromium, serve, launch, openGame, canvasRect, colours, changed, grid, tap, sleep,
  bytesBeforeFirstFrame, passes, checkRun } = require('./browser');

const MUSIC_SWITCH = [1225, 660];
const SOUND_SWITCH = [60, 660];
const PLAY = [640, 270];
const THEME_CARD = [637, 342];
const LEVEL_ONE = [220, 425];
const EXIT_BUTTON = [313, 60]; // the exit dialog's Exit once the dialog has slid in
const HELP = [1225, 57];
const MORE = [1225, 170];
const MAX_PIXEL_RATIO = 2;     // the page's cap (platform/web/page-library.js)
const FIRST_MENU_BYTES = 4e6;  // what may come before the welcome menu shows
const SITE_BYTES = 10e6;       // everything, as served to a browser that takes brotli
const PAUSE_MUTE = [858, 418]; // the pause panel's sound switch
const MORE_FIRST_ENTRY = [640, 540]; // the More games list's first entry, the panel stretched to the screen
const SHOTS = [[300, 600], [1000, 150], [900, 650], [200, 200]]; // by mouse and by finger in turn
const NEXT_THEME = [220, 340];        // the theme selection's left arrow: the next page
const LEVELS_IMPORT = [220, 470];     // beside the player's levels: import
const FIRST_TILE_SHARE = [432, 371];  // under the first of the player's levels: share
const FIRST_TILE_RENAME = [348, 371]; // and rename
// Along the top of the notice a refused import shows over the levels, between the tiles' buttons.
const NOTICE_EDGE = [[279, 377], [515, 377], [765, 377], [1001, 377]];

const { lines, failures, check, lineMatching } = checkRun(10000);

const audioState = (page) => page.evaluate(() => (window.Module && Module.SDL2 && Module.SDL2.audioContext
  ? Module.SDL2.audioContext.state : 'none'));

// How loud the game's sound output is over half a second (root mean square, 0 to 1), heard by an
// analyser beside the page's speakers.
function loudness(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    if (!window.testAnalyser) {
      window.testAnalyser = Module.SDL2.audioContext.createAnalyser();
      node.connect(window.testAnalyser);
    }
    setTimeout(() => {
      const samples = new Float32Array(2048);
      window.testAnalyser.getFloatTimeDomainData(samples);
      resolve(Math.sqrt(samples.reduce((sum, v) => sum + v * v, 0) / samples.length));
    }, 500);
  }));
}

// Waits until every copy of the profile into the browser's storage has finished.
async function profileSaved(page, atLeast) {
  await page.waitForFunction((n) => Module.profileSaves >= n && !Module.profileSaving(), { timeout: 10000 }, atLeast);
}

const isGreen = ([r, g, b]) => g > r + 30 && g > b + 30;
const isSky = ([r, g, b]) => b > r + 20 && b > 150;

// Bytes of every file of the published folder as a browser takes them: the smallest of the file, its
// gzip copy and its brotli copy (`codings` lists the copies the browser takes).
function siteBytes(dir = WEB_DIR, codings = ['.br', '.gz']) {
  let total = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) total += siteBytes(file, codings);
    else if (!/\.(gz|br)$/.test(entry.name) && entry.name !== 'sw.js')
      total += Math.min(...[file, ...codings.map((c) => file + c)].filter((f) => fs.existsSync(f)).map((f) => fs.statSync(f).size));
  }
  return total;
}

// A GET from the server with the given Accept-Encoding: { encoding, vary, body (decoded) }.
function fetchEncoded(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: acceptEncoding === null ? {} : { 'Accept-Encoding': acceptEncoding } }, (res) => {
      const parts = [];
      res.on('data', (p) => parts.push(p));
      res.on('end', () => {
        const raw = Buffer.concat(parts), encoding = res.headers['content-encoding'] || 'identity';
        const body = encoding === 'br' ? zlib.brotliDecompressSync(raw) : encoding === 'gzip' ? zlib.gunzipSync(raw) : raw;
        resolve({ encoding, vary: res.headers.vary, length: raw.length, body });
      });
    }).on('error', reject);
  });
}

// The server sends the brotli copy to a browser that takes it, else the gzip one, else the file, and
// each decodes to the file itself.
async function compressionChecks(server) {
  await check('the server sends the brotli or gzip copy as the browser takes them, each the same file', async () => {
    const program = fs.readdirSync(WEB_DIR).find((n) => /^marble-chain\.[0-9a-f]{12}\.wasm$/.test(n));
    assert(program, 'no program in the site');
    const original = fs.readFileSync(path.join(WEB_DIR, program));
    // web/site.py makes the brotli copies with the brotli command; without it, gzip copies only.
    const brotli = fs.existsSync(path.join(WEB_DIR, program + '.br'));
    if (!brotli) console.log('      no brotli copies in the site (the brotli command is not installed): gzip checked only');
    const sizes = {};
    for (const [accept, expected] of [['gzip, deflate, br', brotli ? 'br' : 'gzip'], ['br', brotli ? 'br' : 'identity'],
      ['gzip', 'gzip'], ['br;q=0, gzip', 'gzip'], ['identity', 'identity'], [null, 'identity']]) {
      const got = await fetchEncoded(server.url + program, accept);
      assert.strictEqual(got.encoding, expected, `Accept-Encoding ${accept}`);
      assert.strictEqual(got.vary, 'Accept-Encoding');
      assert(got.body.equals(original), `the ${expected} copy is not the program`);
      sizes[expected] = got.length;
    }
    assert((!brotli || sizes.br < sizes.gzip) && sizes.gzip < sizes.identity, `sizes ${JSON.stringify(sizes)}`);
    console.log(`      the program: ${(sizes.identity / 1e6).toFixed(2)} MB, gzip ${(sizes.gzip / 1e6).toFixed(2)} MB` +
      (brotli ? `, brotli ${(sizes.br / 1e6).toFixed(2)} MB` : ''));
  });
}

// A level begun with the music off comes without its music (it is fetched only when played); the
// sound switched on from its pause panel fetches it, and it is heard.
async function pauseSoundChecks(browser, url, mutedProfile) {
  await check('sound switched on from the pause panel brings the level\'s music, which the level began without', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      const said = [];
      await page.evaluateOnNewDocument((text) => { window.marbleProfileSeed = text; }, mutedProfile);
      await openGame(page, url + '#debug', said);
      await sleep(1200);
      for (const at of [PLAY, THEME_CARD]) {
        await tap(page, ...at);
        await sleep(1600);
      }
      await tap(page, ...LEVEL_ONE);
      const start = Date.now();
      while (!said.some((l) => /LevelManager INIT/.test(l))) {
        assert(Date.now() - start < 15000, 'level 1 did not start');
        await sleep(100);
      }
      await sleep(2500);
      const musicFetched = () => page.evaluate(() => performance.getEntriesByType('resource').some((e) => /gameplaysnd\d/.test(e.name)));
      assert.strictEqual(await musicFetched(), false, 'the level fetched its music with the music off');
      await page.keyboard.press('Escape');
      await sleep(800);
      await tap(page, ...PAUSE_MUTE);
      await page.waitForFunction(() => performance.getEntriesByType('resource').some((e) => /gameplaysnd\d/.test(e.name)),
        { timeout: 10000 });
      await sleep(1500);
      assert.strictEqual(await audioState(page), 'running');
      const level = await loudness(page);
      assert(level > 0.005, `the level's music is silent (rms ${level})`);
    } finally {
      await context.close();
    }
  });
}

// A later file that cannot be fetched while the game waits for it: the page says so in the game's
// style and goes on trying; once the network is back the file comes and the note goes.
async function fetchFailureChecks(browser, url) {
  await check('a fetch that fails while the game waits: "No connection", tried again until it comes', async () => {
    const context = await browser.createBrowserContext();
    try {
      const page = await context.newPage();
      await page.setBypassServiceWorker(true);
      await page.setRequestInterception(true);
      let offline = true;
      page.on('request', (r) => (offline && r.url().includes('/later/') ? r.abort('internetdisconnected') : r.continue()));
      await openGame(page, url);
      await sleep(1200);
      const note = () => page.evaluate(() => {
        const n = document.getElementById('fetchnote');
        return { shown: getComputedStyle(n).display !== 'none', text: n.textContent };
      });
      assert.strictEqual((await note()).shown, false, 'the note shows on the welcome menu, where nothing waits');
      const menu = await colours(page, grid());
      await tap(page, ...PLAY); // the theme selection needs its sheet, a later file
      await page.waitForFunction(() => getComputedStyle(document.getElementById('fetchnote')).display !== 'none', { timeout: 10000 });
      assert.match((await note()).text, /No connection/);
      const failures = await page.evaluate(() => Module.fetchFailures);
      await sleep(4500); // two more tries at least, the note up all along
      assert((await page.evaluate(() => Module.fetchFailures)) >= failures + 2, 'not tried again');
      assert.strictEqual((await note()).shown, true, 'the note went while the game still waits');
      offline = false;
      await page.waitForFunction(() => getComputedStyle(document.getElementById('fetchnote')).display === 'none', { timeout: 10000 });
      await sleep(1600); // the theme selection fades in
      assert(changed(menu, await colours(page, grid())) > 100, 'the theme selection did not come');
    } finally {
      await context.close();
    }
  });
}

// As a phone held on its side (844 x 390 CSS pixels, pixel ratio 3, touch) and upright.
async function phoneChecks(browser, url) {
  const context = await browser.createBrowserContext();
  const phone = await context.newPage();
  const landscape = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
  await phone.setViewport(landscape);
  await check('a phone on its side: the drawing buffer is the shown size times the pixel ratio (capped)', async () => {
    await openGame(phone, url);
    const r = await phone.evaluate(() => ({ w: Module.canvas.width, h: Module.canvas.height,
      cssW: Module.canvas.getBoundingClientRect().width, cssH: Module.canvas.getBoundingClientRect().height }));
    const ratio = Math.min(3, MAX_PIXEL_RATIO);
    assert(Math.abs(r.w - r.cssW * ratio) <= 1 && Math.abs(r.h - r.cssH * ratio) <= 1,
      `buffer ${r.w} x ${r.h} for ${r.cssW} x ${r.cssH} CSS pixels`);
    const turn = await phone.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    assert.strictEqual(turn, 'none', 'the turn-your-phone screen shows on its side');
  });
  await check('a phone upright shows the turn-your-phone screen, the game away behind it', async () => {
    await phone.setViewport({ ...landscape, width: 390, height: 844 });
    await sleep(300);
    const turn = await phone.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    assert.strictEqual(turn, 'flex');
    const away = await passes(phone);
    await sleep(600);
    assert.deepStrictEqual(await passes(phone), away, 'the game ran behind the turn-your-phone screen');
    await phone.setViewport(landscape);
    await sleep(500);
    assert((await passes(phone)).unchanged + (await passes(phone)).drawn > away.drawn + away.unchanged, 'not back on its side');
  });
  await check('every welcome menu button works by finger on the phone, 44 CSS pixels high at least', async () => {
    // Help is drawn 64 design units (35 CSS pixels) high; it is hit 44 CSS pixels high: 20 CSS
    // pixels above its centre (37 design units) is above its picture but on it for a finger.
    for (const [name, at] of [['Play', PLAY], ['Help', HELP], ['More', MORE], ['sound', SOUND_SWITCH], ['music', MUSIC_SWITCH],
      ['Help, a fingertip above its picture', [HELP[0], HELP[1] + 37]]]) {
      await phone.reload();
      await phone.waitForFunction(() => window.Module && Module.framesShown > 0, { timeout: 60000 });
      await sleep(1200);
      const before = await colours(phone, name === 'sound' || name === 'music' ? [at] : grid());
      await tap(phone, ...at, { touch: true });
      await sleep(1600);
      const after = await colours(phone, name === 'sound' || name === 'music' ? [at] : grid());
      assert(changed(before, after) >= (name === 'sound' || name === 'music' ? 1 : 100), `${name} did nothing`);
    }
  });
  await context.close();
}

// The player's own levels in the browser: the import button on their page opens the file chooser,
// the chosen file joins the levels (kept in the browser), its tile's share button downloads it, its
// rename button opens the text entry the keyboard types into; a file too big for a level is
// refused unread, the screen saying why.
async function levelFileChecks(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  const seed = path.join(__dirname, '../../tests/fuzz/seeds/level_file/two-paths-crossings.level');
  // From the welcome menu through Play to the theme selection's last page, the player's levels.
  const toLevelsPage = async () => {
    await sleep(1200);
    await tap(page, ...PLAY);
    await sleep(1600);
    for (let i = 0; i < 4; ++i) {
      await tap(page, ...NEXT_THEME);
      await sleep(800);
    }
  };
  const choose = async (file) => {
    const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 5000 }), tap(page, ...LEVELS_IMPORT)]);
    await chooser.accept([file]);
  };
  await check('a level file chosen in the page joins the player\'s levels and is kept in the browser', async () => {
    await openGame(page, url);
    await toLevelsPage();
    await choose(seed);
    await page.waitForFunction(() => Module.levelImports.length === 1, { timeout: 5000 });
    assert.strictEqual(await page.evaluate(() => Module.levelImports[0]), '', 'the import was refused');
    assert.deepStrictEqual(await page.evaluate(() => Module.levelFileNames()), ['two-paths-two-bridges.level']);
    await page.waitForFunction(() => !Module.profileSaving(), { timeout: 5000 });
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.framesShown > 0, { timeout: 60000 });
    assert.deepStrictEqual(await page.evaluate(() => Module.levelFileNames()), ['two-paths-two-bridges.level'],
      'not there after a reload');
  });
  await check('its share button downloads the level file under the level\'s name', async () => {
    await toLevelsPage();
    await page.evaluate(() => {
      window.sharedBlobs = [];
      const make = URL.createObjectURL;
      URL.createObjectURL = (blob) => { window.sharedBlobs.push(blob); return make(blob); };
    });
    await tap(page, ...FIRST_TILE_SHARE);
    await page.waitForFunction(() => Module.levelDownloads.length === 1, { timeout: 5000 });
    const got = await page.evaluate(async () => ({ name: Module.levelDownloads[0], text: await window.sharedBlobs[0].text() }));
    assert.strictEqual(got.name, 'Two paths two bridges.level');
    const kept = await page.evaluate(() => Module.levelFileText('two-paths-two-bridges.level'));
    assert(/<name>Two paths &amp; two bridges<\/name>/.test(kept), `the kept file: ${kept.slice(0, 200)}`);
    assert.strictEqual(got.text, kept, 'the download is not the file kept');
  });
  await check('renamed with the real keyboard in the text entry, kept under its new name', async () => {
    await tap(page, ...FIRST_TILE_RENAME);
    await sleep(300);
    for (let i = 0; i < 17; ++i) await page.keyboard.press('Backspace'); // "Two paths & two bridges" -> "Two pa"
    await page.keyboard.type('ges 2');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => Module.levelFileNames().includes('two-pages-2.level'), { timeout: 5000 })
      .catch(async () => { throw new Error(`the levels are ${await page.evaluate(() => Module.levelFileNames())}`); });
    assert.deepStrictEqual(await page.evaluate(() => Module.levelFileNames()), ['two-pages-2.level']);
    assert(/<name>Two pages 2<\/name>/.test(await page.evaluate(() => Module.levelFileText('two-pages-2.level'))));
    await sleep(300);
  });
  await check('a file too big for a level is refused unread, and the screen says so', async () => {
    const big = path.join(os.tmpdir(), `big-${process.pid}.level`);
    fs.writeFileSync(big, ' '.repeat(70 * 1024));
    try {
      const before = await colours(page, NOTICE_EDGE);
      await choose(big);
      await page.waitForFunction(() => Module.levelImports.length === 1, { timeout: 5000 });
      assert(/over 64 KiB/.test(await page.evaluate(() => Module.levelImports[0])));
      assert.deepStrictEqual(await page.evaluate(() => Module.levelFileNames()), ['two-pages-2.level']);
      await sleep(300);
      const dark = (c) => c.every((v) => v < 70);
      const shown = await colours(page, NOTICE_EDGE);
      assert(!before.every(dark), `the screen was dark there already: ${JSON.stringify(before)}`);
      assert(shown.every(dark), `no notice over the levels: ${JSON.stringify(shown)}`);
      await sleep(4500);
      const after = await colours(page, NOTICE_EDGE);
      assert(after.every((c, i) => c.every((v, k) => Math.abs(v - before[i][k]) <= 24)),
        `the notice stays: ${JSON.stringify(after)}, before ${JSON.stringify(before)}`);
    } finally {
      fs.unlinkSync(big);
    }
  });
  await context.close();
}

// A visit, the network gone, a second visit: it starts and plays level 1. Then a new build on the
// server: the next visit gets it.
async function offlineChecks(browser, page, server) {
  await check('with the network gone a second visit starts and plays level 1', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    // The level the profile has reached was fetched behind the welcome menu.
    await page.waitForFunction(() => Module.laterBytes > 0, { timeout: 20000 });
    await sleep(1000);
    await server.close();
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.framesShown > 0, { timeout: 30000 });
    await sleep(1200);
    const [sky, play] = await colours(page, [[1000, 690], PLAY]);
    assert(isSky(sky) && isGreen(play), `not the welcome menu: sky ${sky}, Play ${play}`);
    const from = lines.length;
    for (const at of [PLAY, THEME_CARD]) {
      await tap(page, ...at);
      await sleep(1600);
    }
    await tap(page, ...LEVEL_ONE);
    await lineMatching(/LevelManager INIT/, from, 10000);
    await sleep(2500);
    const shot = lines.length;
    await tap(page, 300, 600);
    await lineMatching(/TOUCH POINT/, shot);
  });
  await check('a new build on the server is what the next visit gets', async () => {
    const assets = process.env.MARBLE_ASSETS || path.join(__dirname, '../../build/assets');
    const next = fs.mkdtempSync(path.join(os.tmpdir(), 'marble-site-'));
    try {
      execFileSync('python3', [path.join(__dirname, '../site.py'), 'finish', path.join(WEB_DIR, '../platform/web'), assets,
        next, '--build-id', 'next-build'], { stdio: 'ignore' });
      const again = await serve(next, server.port);
      try {
        await page.reload();
        await page.waitForFunction(() => window.PAGE && window.Module && Module.framesShown > 0, { timeout: 30000 });
        assert.strictEqual(await page.evaluate(() => PAGE.build), 'next-build');
        await page.waitForFunction(() => caches.has('marble-chain-next-build'), { timeout: 10000 });
      } finally {
        await again.close();
      }
    } finally {
      fs.rmSync(next, { recursive: true, force: true });
    }
  });
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log('skipped: no Chromium (install the chromium package or set CHROMIUM)');
    process.exit(77);
  }
  const server = await serve();
  const browser = await launch(chromium);
  const timer = setTimeout(() => { console.log('FAIL  the whole test took over 7 minutes'); process.exit(1); }, 420000);
  try {
    const page = await browser.newPage();
    const url = server.url + '#debug';
    await check('the first frame is shown', () => openGame(page, url, lines));
    await sleep(1200); // the welcome menu's own fade-in and animations settle

    let menu;
    await check('the picture is not blank', async () => {
      menu = await colours(page, grid());
      const distinct = new Set(menu.map((c) => c.map((v) => v >> 4).join(','))).size;
      assert(distinct >= 20, `only ${distinct} distinct colours over the canvas`);
    });
    await check('the welcome menu is shown: sky, hills and the green Play button', async () => {
      const [sky, hills, play] = await colours(page, [[1000, 690], [150, 90], PLAY]);
      assert(isSky(sky), `sky is ${sky}`);
      assert(isGreen(hills), `hills are ${hills}`);
      assert(isGreen(play), `Play button is ${play}`);
    });
    await check('no sound and no word about it before the first gesture', async () => {
      assert.strictEqual(await audioState(page), 'none');
      const said = lines.filter((l) => /audio/i.test(l));
      assert.deepStrictEqual(said, []);
    });

    // The sound switch is the first click: it starts the sound, and the menu's music, asked for
    // while the page was silent, is heard from then on. The music switch then stops it.
    const switches = [SOUND_SWITCH, MUSIC_SWITCH];
    let switchesOn, switchesOff;
    await check('the first click starts the sound: the menu music is heard', async () => {
      switchesOn = await colours(page, switches);
      const saves = await page.evaluate(() => Module.profileSaves);
      await tap(page, ...SOUND_SWITCH);
      await profileSaved(page, saves + 1);
      assert.strictEqual(await audioState(page), 'running');
      const level = await loudness(page);
      assert(level > 0.005, `the music is silent (rms ${level})`);
    });
    await check('the music switch stops the music; both switches are saved in the browser', async () => {
      const saves = await page.evaluate(() => Module.profileSaves);
      await tap(page, ...MUSIC_SWITCH);
      await profileSaved(page, saves + 1);
      const level = await loudness(page);
      assert(level < 1e-4, `music still heard (rms ${level})`);
      switchesOff = await colours(page, switches);
      assert.strictEqual(changed(switchesOn, switchesOff), 2, `switches look the same: ${switchesOn} / ${switchesOff}`);
      const text = await page.evaluate(() => Module.profileText());
      assert(/key="eweqq" value="false"/.test(text) && /key="fewwfw" value="false"/.test(text), `profile file: ${text}`);
    });

    await check('Play, a theme and level 1 lead into the game', async () => {
      let before = await colours(page, grid());
      for (const [x, y] of [PLAY, THEME_CARD]) {
        await tap(page, x, y);
        await sleep(1600); // the change's fade
        const after = await colours(page, grid());
        assert(changed(before, after) > 100, `the screen did not change after the tap at ${x},${y}`);
        before = after;
      }
      await tap(page, ...LEVEL_ONE);
      await lineMatching(/LevelManager INIT/);
      await sleep(2500); // the fade and the chain's roll-in
    });

    // Each tap must reach the game once, at the design point it was aimed at (within two page pixels).
    const fire = async (x, y, touch) => {
      const from = lines.length;
      await tap(page, x, y, { touch });
      await lineMatching(/TOUCH POINT/, from);
      await sleep(250);
      const touches = lines.slice(from).filter((l) => /TOUCH POINT/.test(l));
      assert.strictEqual(touches.length, 1, `tap at ${x},${y} arrived as ${touches.join(' / ')}`);
      const [, tx, ty] = touches[0].match(/TOUCH POINT\(([-\d.]+),([-\d.]+)\)/);
      assert(Math.abs(tx - x) <= 3 && Math.abs(ty - y) <= 3, `tap at ${x},${y} arrived at ${tx},${ty}`);
    };
    await check('shots are fired where the mouse and the finger tap', async () => {
      const before = await colours(page, grid());
      for (const [i, [x, y]] of SHOTS.entries()) await fire(x, y, i % 2 === 1);
      const after = await colours(page, grid());
      assert(changed(before, after) > 10, 'the board did not change under the shots');
    });
    await check('a hidden tab: silent within 100 ms, no frames, the pause panel on return', async () => {
      await page.evaluate(() => {
        window.hiddenAt = window.suspendedAt = undefined;
        document.addEventListener('visibilitychange', () => { if (document.hidden) window.hiddenAt = performance.now(); }, { once: true });
        Module.SDL2.audioContext.addEventListener('statechange', () => {
          if (Module.SDL2.audioContext.state === 'suspended') window.suspendedAt = performance.now();
        }, { once: true });
      });
      assert.strictEqual(await audioState(page), 'running');
      const before = await colours(page, grid());
      const from = lines.length;
      const other = await browser.newPage();
      await other.bringToFront();
      await sleep(300);
      const hidden = await page.evaluate(() => ({ state: document.visibilityState, silentAfter: window.suspendedAt - window.hiddenAt }));
      assert.strictEqual(hidden.state, 'hidden');
      assert(hidden.silentAfter >= 0 && hidden.silentAfter < 100, `sound suspended ${hidden.silentAfter} ms after hiding`);
      const away = await passes(page);
      await sleep(1000);
      assert.deepStrictEqual(await passes(page), away, 'the game ran while hidden');
      await page.bringToFront();
      await other.close();
      await sleep(600);
      await lineMatching(/pauseGame called/, from);
      assert.strictEqual(await audioState(page), 'running', 'the sound is back');
      assert(changed(before, await colours(page, grid())) > 100, 'no pause panel over the board');
      await page.keyboard.press('Escape'); // resume
      await sleep(300);
    });
    await check('a page of another shape shows the whole game area at 16:9, taps still on target', async () => {
      await page.setViewport({ width: 1000, height: 800, hasTouch: true });
      await sleep(300);
      const r = await canvasRect(page);
      assert(Math.abs(r.width - 1000) < 1 && Math.abs(r.height - 562.5) < 1, `canvas is ${r.width} x ${r.height}`);
      assert(Math.abs(r.top - 118.75) < 1 && Math.abs(r.left) < 1, `canvas is at ${r.left},${r.top}`);
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      assert.deepStrictEqual(size, [1000, 562], 'the drawing buffer follows the shown size');
      await fire(300, 600, false);
      await fire(1000, 150, true);
      await page.setViewport({ width: 1280, height: 720, hasTouch: true });
      await sleep(300);
    });

    await check('Escape is the back key: the level pauses under its overlay', async () => {
      const before = await colours(page, grid());
      const from = lines.length;
      await page.keyboard.press('Escape');
      await lineMatching(/pauseGame called/, from);
      await sleep(600);
      assert(changed(before, await colours(page, grid())) > 100, 'no pause overlay over the board');
    });
    await check('a paused level is a still picture: the game runs but draws nothing', async () => {
      await sleep(500);
      const a = await passes(page);
      await sleep(1000);
      const b = await passes(page);
      assert.strictEqual(b.drawn - a.drawn, 0, `${b.drawn - a.drawn} pictures drawn in a second of pause`);
      assert(b.unchanged - a.unchanged > 20, `only ${b.unchanged - a.unchanged} passes in a second`);
    });
    await check('a lost WebGL context comes back with the same picture', async () => {
      const before = await colours(page, grid());
      await page.evaluate(() => {
        const gl = Module.canvas.getContext('webgl2') || Module.canvas.getContext('webgl');
        window.testLoseContext = gl.getExtension('WEBGL_lose_context');
        window.testLoseContext.loseContext();
      });
      await sleep(500);
      assert(changed(before, await colours(page, grid())) > 100, 'the picture did not go with the context');
      await page.evaluate(() => window.testLoseContext.restoreContext());
      await page.waitForFunction(() => Module.contextRestores === 1, { timeout: 5000 });
      await sleep(1000);
      const after = await colours(page, grid());
      assert.strictEqual(changed(before, after, 8), 0, 'the picture after the restore differs');
    });
    let mutedProfile = '';
    await check('after a reload the profile still has sound and music off', async () => {
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.framesShown > 0, { timeout: 60000 });
      await sleep(1200);
      const text = await page.evaluate(() => Module.profileText());
      mutedProfile = text;
      assert(/key="eweqq" value="false"/.test(text) && /key="fewwfw" value="false"/.test(text),
        `profile file after the reload: ${text}`);
      const now = await colours(page, switches);
      assert.strictEqual(changed(now, switchesOff), 0, `switches show ${now}, off was ${switchesOff}`);
    });
    await check('the game stands still while its window is in the background and goes on after', async () => {
      const shown = () => page.evaluate(() => Module.framesShown);
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
      await sleep(200);
      const away = await shown();
      await sleep(800);
      assert.strictEqual(await shown(), away, 'frames went on in the background');
      await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
      await sleep(500);
      assert((await shown()) > away + 10, 'no frames after coming back');
    });
    await check('Escape on the menu opens the exit dialog, whose Exit leads back to the welcome menu', async () => {
      const menu = await colours(page, grid());
      await page.keyboard.press('Escape');
      await sleep(1200); // the dialog slides in
      assert(changed(menu, await colours(page, grid())) > 100, 'no exit dialog');
      await tap(page, ...EXIT_BUTTON);
      await sleep(1500); // the fade
      assert.notStrictEqual(await page.evaluate(() => Module.ended), true, 'the game ended');
      const [sky, play] = await colours(page, [[1000, 690], PLAY]);
      assert(isSky(sky) && isGreen(play), `not the welcome menu: sky ${sky}, Play ${play}`);
    });

    await check('the More games list shows the games and opens no store page', async () => {
      await tap(page, ...MORE);
      await sleep(1500); // the panel slides in
      await tap(page, 640, 670); // on the title: a click hides the focus ring the keys brought up
      await sleep(300);
      const from = lines.length;
      const list = await colours(page, grid());
      await tap(page, ...MORE_FIRST_ENTRY);
      await sleep(500);
      assert.deepStrictEqual(lines.slice(from).filter((l) => /showMoreGames|store page/.test(l)), []);
      assert.strictEqual(changed(list, await colours(page, grid())), 0, 'a tap on an entry changed the screen');
      await page.keyboard.press('Escape');
      await sleep(1500);
      const [sky, play] = await colours(page, [[1000, 690], PLAY]);
      assert(isSky(sky) && isGreen(play), `not back on the welcome menu: sky ${sky}, Play ${play}`);
    });

    await phoneChecks(browser, server.url);
    await levelFileChecks(browser, server.url + '#debug');
    await pauseSoundChecks(browser, server.url, mutedProfile);
    await compressionChecks(server);
    await fetchFailureChecks(browser, server.url);
    await check(`at most ${FIRST_MENU_BYTES / 1e6} MB before the welcome menu, cold, and ${SITE_BYTES / 1e6} MB in all`, async () => {
      const context = await browser.createBrowserContext();
      const cold = await context.newPage();
      await openGame(cold, server.url);
      const first = await bytesBeforeFirstFrame(cold);
      const all = siteBytes(), gzipOnly = siteBytes(WEB_DIR, ['.gz']);
      console.log(`      ${(first / 1e6).toFixed(2)} MB before the welcome menu; the whole site ${(all / 1e6).toFixed(2)} MB as ` +
        `served with brotli (${(gzipOnly / 1e6).toFixed(2)} MB with gzip only)`);
      assert(first <= FIRST_MENU_BYTES, `${first} bytes before the welcome menu`);
      assert(all <= SITE_BYTES, `${all} bytes in all`);
      await context.close();
    });
    await offlineChecks(browser, page, server);

    const errors = lines.filter((l) => /^page error|abort|exception/i.test(l));
    await check('no page errors', () => assert.deepStrictEqual(errors, []));
  } finally {
    clearTimeout(timer);
    await browser.close();
    await server.close().catch(() => {});
  }
  if (failures.length) {
    console.log(`${failures.length} failed: ${failures.join('; ')}`);
    process.exit(1);
  }
  console.log('all passed');
}

main().catch((e) => { console.error(e); process.exit(1); });
