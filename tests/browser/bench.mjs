// Speed of the web page in headless Chromium (benchmarks, not tests: it
// prints figures and fails only when the page cannot be measured). Each
// figure comes with a baseline measured in the same run, min/median/max over
// --runs runs (default 7):
//   - load to the first drawn frame from an empty cache, against a bare page
//     fetched from the same server that draws one canvas frame, with the
//     page's marks on the way (its program up, the library read, main.js
//     running, the game started); the bytes of a first load, and of a
//     reload of the unchanged site, counted in loads of their own;
//   - at phone size (844x390 CSS px, density 3, a 2532x1170 canvas), in level
//     1's first scene: a countdown tick (every frame that paints while the
//     counters change, their time and the share of the canvas they paint)
//     and a screen change by the Right and Left arrows (its paints, the time
//     of the first, which paints the whole canvas), each against painting as
//     many plain rectangles as the frame's layout has boxes on the same canvas;
//     a frame that changes nothing;
//   - tap to changed canvas: from the finger's lift on the arrow to the end
//     of the first frame that changes what the stage shows (paints, or makes
//     the game canvas that keeps the screen come back to the visible one and
//     paints its changed parts), against a bare page of the same server
//     that paints its canvas anew on each tap; the first tap, to a screen not
//     shown before, is given apart too;
//   - where a tick's and a screen change's time goes: the program's frame
//     and its JSON, the JSON's parse, the painting.
// The page's own frames are timed through its test hook (tobrinTest.frames):
// the game's frame step, the JSON and the painting, with the painting
// finished (a pixel read back).
//
//   node tests/browser/bench.mjs [--runs N] [--json FILE]
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';

import { SITE, browserArgs, findChromium, startLevel1, startServer } from './common.mjs';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : fallback;
};
const RUNS = Math.max(5, Number(option('--runs', '7')));
const JSON_OUT = option('--json', null);

// The bare page: one canvas frame at load; on each tap (a finger's lift) the
// whole canvas painted anew at once, in the event, as the game's page paints
// a tap's frame.
const BARE = 'bench-bare-page.html';
const BARE_PAGE = `<!DOCTYPE html><html><body style="margin:0">
<canvas id="c" style="width:100vw;height:100vh;display:block"></canvas>
<script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const ctx = c.getContext('2d');
let n = 0;
function paint() {
  ctx.fillStyle = n++ % 2 ? '#345' : '#543';
  ctx.fillRect(0, 0, c.width, c.height);
  ctx.fillStyle = '#fff';
  ctx.fillText('frame ' + n, 10, 10);
  ctx.getImageData(0, 0, 1, 1);
}
requestAnimationFrame(() => { paint(); performance.mark('tl-first-frame'); });
addEventListener('pointerup', () => {
  paint();
  window.painted = performance.now();
});
</script></body></html>`;

const stats = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return { min: s[0], median: s[Math.floor(s.length / 2)], max: s[s.length - 1], n: s.length };
};
const fmt = (st, unit = ' ms', digits = 2) => st.n === 0 ? 'none' :
  st.median.toFixed(digits) + unit + ' (' + st.min.toFixed(digits) + '-' + st.max.toFixed(digits) + ')';

// Loads `url` in a fresh context (an empty cache): the time of its first
// drawn frame, with the page's marks on the way. With `counted`, the bytes
// it took, with the site files it fetched, and those of a reload. Timed
// loads are not counted: the browser's network agent that counts the bytes
// slows each request a page makes (the game's page makes 13, the bare one 1).
async function load(browser, url, counted) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  let bytes = 0;
  const urls = [];
  if (counted) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    cdp.on('Network.responseReceived', (e) => urls.push(e.response.url));
  }
  const firstFrame = async () => {
    await page.waitForFunction(() => performance.getEntriesByName('tl-first-frame').length > 0,
                               null, { timeout: 20000 });
    await page.waitForTimeout(300);  // what waits for the first frame comes in too
    return page.evaluate((names) => names.map((n) => {
      const e = performance.getEntriesByName(n)[0];
      return e ? e.startTime : null;
    }), STEPS);
  };
  await page.goto(url);
  const steps = await firstFrame();
  const ms = steps[steps.length - 1];
  const first = bytes;
  const fetched = [...urls];
  let reload = null;
  if (counted) {
    bytes = 0;
    await page.reload();
    await firstFrame();
    reload = bytes;
  }
  await context.close();
  return { ms, steps, first, reload, fetched };
}

// The page's marks on the way to its first frame (the bare page has only the
// last), in order.
const STEPS = ['tl-program-up', 'tl-library-read', 'tl-main-up', 'tl-game-started', 'tl-first-frame'];

// The site's files that `urls` name: their bytes as they are and as their
// gzip copies beside them.
function siteBytes(base, urls) {
  let raw = 0;
  let gz = 0;
  for (const u of new Set(urls)) {
    if (!u.startsWith(base)) continue;
    let name = decodeURIComponent(new URL(u).pathname).slice(1) || 'index.html';
    const file = path.join(SITE, name);
    if (!fs.existsSync(file)) continue;
    const size = fs.statSync(file).size;
    raw += size;
    gz += fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size : size;
  }
  return { raw, gz };
}

// Paints `n` plain rectangles on the page's canvas at its scale, the painting
// finished: ms per paint, the mean of each of `batches` batches of 50 (the
// page's clock is too coarse for one).
function plainRectangles(page, n, batches) {
  return page.evaluate(([n, batches]) => {
    const canvas = window.tobrinTest.canvas();
    const ctx = canvas.getContext('2d');
    const out = [];
    for (let b = 0; b < batches; ++b) {
      const t0 = performance.now();
      for (let k = 0; k < 50; ++k) {
        ctx.setTransform(canvas.width / 1280, 0, 0, canvas.height / 720, 0, 0);
        ctx.fillStyle = k % 2 ? '#567' : '#765';
        for (let i = 0; i < n; ++i) ctx.fillRect((i * 97) % 1200, (i * 53) % 660, 80, 60);
        ctx.getImageData(0, 0, 1, 1);
      }
      out.push((performance.now() - t0) / 50);
    }
    return out;
  }, [n, batches]);
}

// Whether frame `f` changed what the stage shows: it painted, or showed
// another game canvas.
const changes = (f) => f.painted > 0 || f.shown;

// Frames that change what is shown in runs that follow one another within
// `gap` ms: one run per change shown.
function paintRuns(frames, gap) {
  const runs = [];
  let last = -Infinity;
  for (const f of frames) {
    if (!changes(f)) continue;
    if (f.t - last > gap) runs.push([]);
    runs[runs.length - 1].push(f);
    last = f.t;
  }
  return runs;
}

const { server, url } = await startServer();
const bareFile = path.join(SITE, BARE);
fs.writeFileSync(bareFile, BARE_PAGE);
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
                                        args: browserArgs() });
const out = {};
try {
  // ---------------------------------------------------------------- load
  const game = [];
  const bare = [];
  const counted = [];
  for (let i = 0; i < RUNS; ++i) {
    game.push(await load(browser, url, false));
    bare.push(await load(browser, url + BARE, false));
    counted.push(await load(browser, url, true));
  }
  const files = siteBytes(url, counted[0].fetched);
  out.load = { game: stats(game.map((r) => r.ms)), bare: stats(bare.map((r) => r.ms)),
               steps: STEPS.map((name, k) => ({ name, ...stats(game.map((r) => r.steps[k])) })) };
  out.bytes = { first: stats(counted.map((r) => r.first)), reload: stats(counted.map((r) => r.reload)),
                files: new Set(counted[0].fetched).size, raw: files.raw, gz: files.gz };

  // ---------------------------------------------------------------- play
  const phone = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 });
  const page = await startLevel1(phone, url);
  const size = await page.evaluate(() => {
    const c = window.tobrinTest.canvas();
    return c.width + 'x' + c.height;
  });
  await page.waitForTimeout(1000);  // the pictures decoded
  await page.evaluate(() => window.tobrinTest.frames());
  await page.waitForTimeout(1000 * (RUNS + 1));
  const idle = await page.evaluate(() => window.tobrinTest.frames());
  const ticks = paintRuns(idle, 200).filter((run) => run.length > 0);
  const boxes = Math.max(...idle.map((f) => f.boxes));
  // where a run's time went: the program's frame and JSON, the parse, the painting
  const split = (frames) => ({ step: stats(frames.map((f) => f.step)), parse: stats(frames.map((f) => f.parse)),
                               paint: stats(frames.map((f) => f.ms - f.step - f.parse)) });
  out.tick = {
    split: split(ticks.flat()),
    paints: stats(ticks.map((run) => run.length)),
    ms: stats(ticks.map((run) => run.reduce((a, f) => a + f.ms, 0))),
    share: stats(ticks.map((run) => Math.max(...run.map((f) => f.painted)))),
    idle: stats(idle.filter((f) => !changes(f)).map((f) => f.ms)),
    perSecond: ticks.length / ((idle[idle.length - 1].t - idle[0].t) / 1000),
  };

  // A screen change and the tap that makes it: Right, then Left, ...
  const change = { paints: [], first: [], tap: [], frames: [] };
  for (let i = 0; i < RUNS; ++i) {
    const arrow = i % 2 === 0 ? 'level.RightBtn' : 'level.LeftBtn';
    const c = await page.evaluate((p) => window.tobrinTest.centre(p), arrow);
    if (c.error) throw new Error(arrow + ': ' + c.error);
    await page.evaluate(() => {
      window.tobrinTest.frames();
      addEventListener('pointerup', () => { window.liftedAt = performance.now(); },
                       { capture: true, once: true });
    });
    await page.mouse.click(c.x, c.y);
    await page.waitForTimeout(700);
    const [frames, lifted] = await page.evaluate(() => [window.tobrinTest.frames(), window.liftedAt]);
    const after = paintRuns(frames.filter((f) => f.t >= lifted), 150)[0] || [];
    if (after.length === 0) throw new Error(arrow + ' changed nothing on the canvas');
    change.paints.push(after.length);
    change.first.push(after[0].ms);
    change.frames.push(after[0]);
    change.tap.push(after[0].t + after[0].ms - lifted);
  }
  out.change = { paints: stats(change.paints), first: stats(change.first), tap: stats(change.tap),
                 split: split(change.frames), firstTap: change.tap[0] };
  out.plain = stats(await plainRectangles(page, boxes, RUNS));
  out.phone = { size, boxes, screen: (await page.evaluate(() => window.tobrinTest.dump().level.label)) };

  const barePage = await phone.newPage();
  await barePage.goto(url + BARE);
  await barePage.waitForFunction(() => performance.getEntriesByName('tl-first-frame').length > 0);
  const bareTap = [];
  for (let i = 0; i < RUNS; ++i) {
    await barePage.evaluate(() => {
      window.painted = null;
      addEventListener('pointerup', () => { window.liftedAt = performance.now(); },
                       { capture: true, once: true });
    });
    await barePage.mouse.click(400, 200);
    await barePage.waitForFunction(() => window.painted !== null);
    bareTap.push(await barePage.evaluate(() => window.painted - window.liftedAt));
    await barePage.waitForTimeout(100);
  }
  out.bareTap = stats(bareTap);
  await phone.close();
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(bareFile, { force: true });
}

const ratio = (a, b) => (a.median / b.median).toFixed(1);
const KiB = (n) => (n / 1024).toFixed(0) + ' KiB';
console.log('page: load to the first drawn frame, empty cache: ' + fmt(out.load.game) +
            '; bare page of the same server ' + fmt(out.load.bare) + '; ratio ' +
            ratio(out.load.game, out.load.bare) + ' (budget 3)');
console.log('page: on the way to the first frame, ms from the navigation: ' +
            out.load.steps.map((s) => s.name.slice(3) + ' ' + s.median.toFixed(1)).join(', '));
console.log('page: first load ' + KiB(out.bytes.first.median) + ' over the wire (' + out.bytes.files +
            ' files; ' + KiB(out.bytes.gz) + ' as the site\'s gzip copies, ' + KiB(out.bytes.raw) +
            ' uncompressed); reload of the unchanged site ' + KiB(out.bytes.reload.median) + ', ' +
            (100 * out.bytes.reload.median / out.bytes.first.median).toFixed(0) + '% (budget 5%)');
console.log('page: countdown tick at ' + out.phone.size + ' (' + out.phone.boxes + ' boxes): ' +
            fmt(out.tick.ms) + ' in ' + fmt(out.tick.paints, ' paints', 0) + ', painting ' +
            fmt(out.tick.share, '', 2) + ' of the canvas, ' + out.tick.perSecond.toFixed(1) +
            ' ticks a second; ' + 'plain rectangles ' + fmt(out.plain) + '; ratio ' +
            ratio(out.tick.ms, out.plain) + ' (budget 1 ms, 5% of the canvas)');
console.log('page: screen change (Right/Left arrow): ' + fmt(out.change.paints, ' paints', 0) +
            ', the first (the whole canvas painted, or the kept one shown) ' + fmt(out.change.first) + '; plain rectangles ' +
            fmt(out.plain) + '; ratio ' + ratio(out.change.first, out.plain) + ' (budget: painted once)');
const parts = (sp) => 'the program\'s frame and JSON ' + fmt(sp.step) + ', the parse ' + fmt(sp.parse) +
  ', the painting ' + fmt(sp.paint);
console.log('page: where the time goes: a tick: ' + parts(out.tick.split) + '; a screen change\'s first paint: ' +
            parts(out.change.split));
console.log('page: a frame that changes nothing: ' + fmt(out.tick.idle, ' ms', 3));
console.log('page: tap to changed canvas: ' + fmt(out.change.tap) + '; bare page ' + fmt(out.bareTap) +
            '; ratio ' + ratio(out.change.tap, out.bareTap) + ' (budget 1.5); the first tap, to a screen ' +
            'not shown before, ' + out.change.firstTap.toFixed(2) + ' ms');
if (JSON_OUT) fs.writeFileSync(JSON_OUT, JSON.stringify(out, null, 1));
