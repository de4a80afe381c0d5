// The page in a real browser: headless Chromium loads the built game with the autopilot
// on level 1 and must see it won; a screenshot of the level with its HUD is kept; then
// the page is reloaded and the game must continue the saved game at level 2, which only
// the save stored in the browser can tell it. Last, in a landscape window, the canvas
// must keep its portrait shape, the sound must wait for the first touch, and holding a
// finger on the pad must walk the spy (letting go stops him).
//   node tools/web/browser_test.cjs URL OUTDIR
// Environment: VANTOR_PLAYWRIGHT (the playwright-core package folder), VANTOR_CHROMIUM
// (the browser; default: chromium on PATH), VANTOR_WEB_TEST_SECONDS (time limit of each
// page, default 300).
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: browser_test.cjs URL OUTDIR');
  process.exit(2);
}
const { chromium } = require(process.env.VANTOR_PLAYWRIGHT || 'playwright-core');
const limitMs = 1000 * Number(process.env.VANTOR_WEB_TEST_SECONDS || 300);

function findChromium() {
  if (process.env.VANTOR_CHROMIUM) return process.env.VANTOR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch (e) { /* next */ }
  }
  throw new Error('no chromium on PATH (set VANTOR_CHROMIUM)');
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

// Loads the page with these options and waits for the run to end; returns its console.
async function play(page, query, { screenshotAtFrame, screenshotFile } = {}) {
  const lines = [];
  const listener = (msg) => {
    lines.push(msg.text());
    console.log(`  page: ${msg.text()}`);
  };
  page.on('console', listener);
  const onError = (e) => {
    lines.push(`page error: ${e.message}`);
    console.log(`  page error: ${e.message}`);
  };
  const onFailed = (r) => console.log(`  page: ${r.url()} answered ${r.status()}`);
  page.on('pageerror', onError);
  page.on('response', (r) => { if (r.status() >= 400) onFailed(r); });
  const started = Date.now();
  await page.goto(url + query);
  if (screenshotAtFrame) {
    await page.waitForFunction((n) => window.Module && Module.vantorFrames >= n, screenshotAtFrame,
                               { timeout: limitMs, polling: 50 });
    await page.locator('#canvas').screenshot({ path: screenshotFile });
  }
  await page.waitForFunction(() => window.Module && Module.vantorExitCode !== undefined, null,
                             { timeout: Math.max(1000, limitMs - (Date.now() - started)), polling: 100 });
  // Every finished write has reached the browser's storage before the page goes.
  await page.waitForFunction(() => Module.vantorDataIdle(), null, { timeout: 30000, polling: 50 });
  const result = await page.evaluate(() => ({ code: Module.vantorExitCode, frames: Module.vantorFrames,
                                              copies: Module.vantorDataCopies(), ends: Module.vantorFrameEnds }));
  page.off('console', listener);
  page.off('pageerror', onError);
  result.lines = lines;
  result.seconds = (Date.now() - started) / 1000;
  return result;
}

// A landscape window: the canvas stays 9:16 and centred; the sound starts with the
// first touch; a finger held on the pad walks the spy and lifting it stops him.
async function touchThePad(page) {
  const lines = [];
  const listener = (msg) => lines.push(msg.text());
  page.on('console', listener);
  await page.setViewportSize({ width: 960, height: 600 });
  await page.goto(url + '?level=1&frames=3000&verbose');
  const waitFor = async (what, test) => {
    const until = Date.now() + 60000;
    while (Date.now() < until) {
      if (lines.some(test)) return true;
      await page.waitForTimeout(50);
    }
    console.log(`  no "${what}" on the console`);
    return false;
  };
  await waitFor('the main page', (l) => l === 'UI 进入状态：主界面');
  await page.waitForFunction(() => Module.vantorFrames >= 30, null, { timeout: 60000, polling: 50 });
  const box = await page.locator('#canvas').boundingBox();
  check(Math.abs(box.width / box.height - 9 / 16) < 0.01 && Math.abs(box.x + box.width / 2 - 480) < 2 &&
        box.height > 590, `the canvas keeps 9:16 in a 960×600 window (${box.width.toFixed(0)}×${box.height.toFixed(0)})`);
  const sound = () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  const before = await sound();
  check(before === 'suspended', `the sound waits for the first touch (${before})`);
  const cdp = await page.context().newCDPSession(page);
  const point = { x: box.x + box.width / 2, y: box.y + box.height * 0.75 };
  // A tap on the main page starts the level.
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  check(await waitFor('UI 进入状态：关卡开始', (l) => l === 'UI 进入状态：关卡开始'), 'a tap starts the level');
  const after = await sound();
  check(after === 'running', `the sound runs after the first touch (${after})`);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  check(await waitFor('Player进入状态：移动', (l) => l === 'Player进入状态：移动'), 'a finger held on the pad walks the spy');
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  check(await waitFor('Player进入状态：停止', (l) => l === 'Player进入状态：停止'), 'lifting the finger stops him');
  page.off('console', listener);
}

(async () => {
  fs.mkdirSync(outDir, { recursive: true });
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // No GPU here: WebGL 2 on the software rasteriser. The network flags keep the browser
    // from calling out (this machine's network is closed).
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--disable-quic', '--no-first-run'],
  });
  try {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
    const page = await context.newPage();
    const shot = path.join(outDir, 'level1.png');

    const first = await play(page, '?level=1&autoplay&autoplay-levels=1&frames=6000&seed=1',
                             { screenshotAtFrame: 150, screenshotFile: shot });
    const won = first.lines.find((l) => /^level 1 won /.test(l));
    check(!!won, `the autopilot wins level 1 in the page (${won || 'no "level 1 won" line'})`);
    check(first.code === 0, `the run ends with exit code 0 (got ${first.code})`);
    check(fs.existsSync(shot) && fs.statSync(shot).size > 10000, `a screenshot of the level: ${shot}`);
    check(first.copies > 0, `the data folder was stored in the browser (${first.copies} copies)`);
    const frameLine = first.lines.find((l) => l.startsWith('frame time:'));
    console.log(`  game ${frameLine || 'frame time: no line'} (the frame callback's own time)`);
    // From frame to frame on the page, past the level's loading: what the player sees.
    const gaps = first.ends.slice(61).map((t, i) => t - first.ends[60 + i]).sort((a, b) => a - b);
    if (gaps.length) {
      const at = (q) => gaps[Math.min(gaps.length - 1, Math.floor(gaps.length * q))].toFixed(1);
      console.log(`  page frame interval: median ${at(0.5)} ms, 95th percentile ${at(0.95)} ms over ${gaps.length} frames` +
                  ` (${(1000 / Number(at(0.5))).toFixed(0)} frames per second); the run took ${first.seconds.toFixed(1)} s`);
    }
    const errors = first.lines.filter((l) => /^(error|page error)|Uncaught|abort/i.test(l));
    check(errors.length === 0, `no errors on the console${errors.length ? ': ' + errors.join(' | ') : ''}`);

    // A reload keeps only what the browser stored: the home scene continues the save.
    const second = await play(page, '?frames=120&verbose');
    check(second.lines.includes('继续游戏'), 'after a reload the saved game continues');
    check(second.lines.some((l) => l.startsWith('加载：Level 2 ')), 'after a reload the game loads level 2');
    check(second.code === 0, `the second run ends with exit code 0 (got ${second.code})`);

    await touchThePad(page);
  } finally {
    await browser.close();
  }
  console.log(failures.length ? `browser test: ${failures.length} failed` : 'browser test: all passed');
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.error(`browser test: ${e.message}`);
  process.exit(1);
});
