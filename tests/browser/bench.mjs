// Speed of the web page in headless Chromium (benchmarks, not tests: it
// prints figures and fails only when the page cannot be measured). Each
// figure comes with a baseline measured in the same run:
//   - load to the first drawn frame, against a page of the same server that
//     draws one canvas frame and nothing else (median of 7 loads each);
//   - one frame (the frame step plus drawing) of a busy screen at phone size
//     (844x390 CSS px, density 3), against drawing as many plain rectangles
//     on the same canvas; and one frame painted afresh (no kept picture to
//     copy: the list changes every frame);
//   - the same with every thing drawn as a picture of the icon set (icons
//     given to the screen's commands, as the asset library names them);
//   - the page's download (every file it loads), gzip-compressed, against the
//     same files uncompressed.
//
//   node tests/browser/bench.mjs
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { ROOT, SITE, browserArgs, findChromium, startLevel1, startServer } from './common.mjs';

const LOADS = 7;
const FRAMES = 400;

const BASELINE_PAGE = `<!DOCTYPE html><html><body style="margin:0">
<canvas id="c" width="1280" height="720"></canvas>
<script>requestAnimationFrame(() => {
  const ctx = document.getElementById('c').getContext('2d');
  ctx.fillStyle = '#345'; ctx.fillRect(0, 0, 1280, 720);
  ctx.fillStyle = '#fff'; ctx.fillText('frame', 10, 10);
  performance.mark('tl-first-frame');
});</script></body></html>`;

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function filesBelow(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...filesBelow(p));
    else out.push(p);
  }
  return out;
}

async function firstFrameMs(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('tl-first-frame').length > 0,
                             null, { timeout: 15000 });
  const ms = await page.evaluate(() => performance.getEntriesByName('tl-first-frame')[0].startTime);
  await page.close();
  return ms;
}

const { server, url } = await startServer();
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
                                        args: browserArgs() });
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.route(url + 'baseline.html',
                      (route) => route.fulfill({ body: BASELINE_PAGE, contentType: 'text/html' }));

  const load = [];
  const loadBase = [];
  for (let i = 0; i < LOADS; ++i) {
    load.push(await firstFrameMs(context, url));
    loadBase.push(await firstFrameMs(context, url + 'baseline.html'));
  }

  // The level in play (level 1's first scene with the inventory, the score,
  // the countdown and the buttons): the screen with the most clips drawn.
  const phone = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 });
  // a few icons of the set, for the commands given icons below
  const ICONS = ['old-key', 'candle', 'hammer', 'light-bulb', 'door', 'package', 'framed-picture', 'locked'];
  const set = JSON.parse(fs.readFileSync(path.join(ROOT,
    'app/web/icons/node_modules/@iconify-json/fluent-emoji-flat/icons.json'), 'utf8'));
  const subset = { prefix: set.prefix, width: set.width, height: set.height, icons: {} };
  for (const n of ICONS) subset.icons[n] = set.icons[n];
  const realIcons = fs.existsSync(path.join(SITE, 'icons.json')) ?
    JSON.parse(fs.readFileSync(path.join(SITE, 'icons.json'), 'utf8')) : { icons: {} };
  Object.assign(subset.icons, realIcons.icons);
  await phone.route(url + 'icons.json', (route) => route.fulfill({ body: JSON.stringify(subset),
                                                                   contentType: 'application/json' }));
  const page = await startLevel1(phone, url);
  const frame = await page.evaluate(async ([n, icons]) => {
    const step = window.Module.cwrap('tl_frame', 'string', ['number']);
    const canvas = document.getElementById('stage');
    const ctx = canvas.getContext('2d');
    const scale = () => ctx.setTransform(canvas.width / 1280, 0, 0, canvas.height / 720, 0, 0);
    let commands = [];
    let now = performance.now();  // the frames' times, 60 a second from now on
    const game = () => {
      const f = JSON.parse(step(now += 1000 / 60));
      commands = f.layout.boxes;
      scale();
      // as the page does: a canvas that still shows the kept picture is left
      if (!window.TLCanvas.isKept(ctx, f.layout)) window.TLCanvas.draw(ctx, f.layout);
      ctx.getImageData(0, 0, 1, 1);  // the drawing done, not only queued
    };
    // an unmatched "unclip" draws nothing but makes the list new
    let flip = false;
    const fresh = (withIcons) => {
      const f = JSON.parse(step(now += 1000 / 60));
      if (withIcons) {
        let k = 0;
        for (const c of f.layout.boxes) if (c.paint === 'shape') {
          c.paint = 'picture';
          c.icon = icons[k++ % icons.length];
        }
      }
      flip = !flip;
      if (flip) f.layout.boxes.push({ paint: 'unclip' });
      scale();
      window.TLCanvas.draw(ctx, f.layout);
      ctx.getImageData(0, 0, 1, 1);
    };
    const plain = () => {
      scale();
      ctx.fillStyle = '#567';
      for (const c of commands) ctx.fillRect(c.x || 0, c.y || 0, c.w || 1, c.h || 1);
      ctx.getImageData(0, 0, 1, 1);
    };
    for (let i = 0; i < 30; ++i) game();
    let t0 = performance.now();
    for (let i = 0; i < n; ++i) game();
    const gameMs = (performance.now() - t0) / n;
    for (let i = 0; i < 30; ++i) fresh(false);
    t0 = performance.now();
    for (let i = 0; i < n; ++i) fresh(false);
    const freshMs = (performance.now() - t0) / n;
    for (let i = 0; i < 60 && window.TLCanvas.iconsReady() < icons.length; ++i) {
      fresh(true);
      await new Promise((r) => setTimeout(r, 20));
    }
    t0 = performance.now();
    for (let i = 0; i < n; ++i) fresh(true);
    const picturedMs = (performance.now() - t0) / n;
    const iconsReady = window.TLCanvas.iconsReady();
    for (let i = 0; i < 30; ++i) plain();
    t0 = performance.now();
    for (let i = 0; i < n; ++i) plain();
    const plainMs = (performance.now() - t0) / n;
    return { gameMs, freshMs, picturedMs, iconsReady, plainMs, size: canvas.width + 'x' + canvas.height, commands: commands.length,
             screen: window.tobrinTest.dump().screen, label: window.tobrinTest.dump().level.label };
  }, [FRAMES, ICONS]);

  let gzip = 0;
  let raw = 0;
  for (const f of filesBelow(SITE)) {
    const bytes = fs.readFileSync(f);
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
  }

  const ms = (x) => x.toFixed(2) + ' ms';
  console.log('load to first drawn frame: ' + ms(median(load)) + ' (baseline page ' +
              ms(median(loadBase)) + ', ratio ' + (median(load) / median(loadBase)).toFixed(1) +
              ', target < 400 ms)');
  console.log('one frame of ' + frame.screen + '/' + frame.label + ' (' + frame.commands +
              ' draw commands, canvas ' + frame.size + '): ' + ms(frame.gameMs) +
              ' (baseline: as many plain rectangles ' + ms(frame.plainMs) + ', ratio ' +
              (frame.gameMs / frame.plainMs).toFixed(1) + ', target <= 1 ms); painted afresh every frame: ' +
              ms(frame.freshMs) + '; painted afresh with every thing as its picture (' + frame.iconsReady +
              ' icons decoded): ' + ms(frame.picturedMs));
  console.log('download, gzip: ' + (gzip / 1048576).toFixed(2) + ' MiB (baseline: uncompressed ' +
              (raw / 1048576).toFixed(2) + ' MiB, ratio ' + (gzip / raw).toFixed(2) +
              ', target <= 1 MB)');
} finally {
  await browser.close();
  server.kill();
}
