// The golden plays inside headless Chromium: web/golden's page runs golden-check, the game's code as
// the browser build compiles it with the plays of tests/golden packed in, and every play must come
// to the end recorded for it (score, frames, state hash), as in the desktop and phone builds.
'use strict';
const fs = require('fs');
const path = require('path');
const { findChromium, serve, launch } = require('./browser');

const GOLDEN_PAGE_DIR = path.resolve(process.env.MARBLE_GOLDEN_PAGE_DIR ||
  path.join(__dirname, '../../build-web/web/golden'));
// Seven plays of thousands of frames each, in WebAssembly on a shared machine.
const TIMEOUT = 20 * 60 * 1000;

async function main() {
  if (!fs.existsSync(path.join(GOLDEN_PAGE_DIR, 'golden-check.js'))) {
    console.log(`web.golden skipped: no ${GOLDEN_PAGE_DIR}/golden-check.js (web/build.sh makes it)`);
    return 77;
  }
  const server = await serve(GOLDEN_PAGE_DIR);
  const browser = await launch(findChromium(), { protocolTimeout: TIMEOUT });
  try {
    const page = await browser.newPage();
    page.on('console', (m) => console.log(m.text()));
    page.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    await page.goto(new URL('golden.html', server.url).href, { timeout: TIMEOUT });
    const end = await (await page.waitForFunction(() => window.goldenEnd, { timeout: TIMEOUT, polling: 1000 })).jsonValue();
    if (end.abort !== undefined) console.log(`golden-check stopped in the browser: ${end.abort}`);
    return end.status === 0 ? 0 : 1;
  } finally {
    await browser.close();
    await server.close();
  }
}

main().then((status) => process.exit(status), (e) => {
  console.log(`web.golden: ${e.stack || e}`);
  process.exit(1);
});
