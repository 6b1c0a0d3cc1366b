// The browser tests of what the canvas backend draws (app/web/canvas.js):
// the same picture at every pixel density, texts that keep to their boxes on
// every screen the four winning scripts pass, things drawn as their pictures
// and scenes as rooms, and the page held upright. run.mjs runs them with its
// own helpers:
//
//   drawingTests({ GamePage, winScript, playTo, check, FPS, SHOTS })
//
// TL_WALK=2 (or 1,3) walks only those levels' scripts in the text test.
//
// The texts are checked from what the backend laid out (TLCanvas.laidOut(),
// stage units: every text's lines, size, the box it must keep to, and every
// shape and plate drawn), not from pixels.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { ROOT, SITE, siteFile } from './common.mjs';

export const PHONE = { width: 844, height: 390 };
// The smallest text a phone reads, in CSS px at 844x390: every text, and the
// names of items and the codes on notes and walls.
const MIN_CSS = { text: 9.5, name: 12 };

const inside = (a, b, slack = 0.5) => a.x >= b.x - slack && a.y >= b.y - slack &&
  a.x + a.w <= b.x + b.w + slack && a.y + a.h <= b.y + b.h + slack;
const overlap = (a, b, slack = 0.5) => a.x + a.w > b.x + slack && b.x + b.w > a.x + slack &&
  a.y + a.h > b.y + slack && b.y + b.h > a.y + slack;
const round = (r) => [r.x, r.y, r.w, r.h].map((v) => Math.round(v)).join(',');

// What is wrong with the texts of one laid-out picture, each fault a line.
// A text must lie inside its box, its clip and the stage; not cut short (an
// ellipsis); at least the smallest size a phone reads at 844x390; over no
// other text; not under a shape drawn after it, and not across the edge of
// a shape drawn over the opaque picture that holds it. A text that a later
// opaque screen (a view, a dialog, a pop-up) or a shade over the whole stage
// covers, even in part, is hidden, not crossed.
export function textFaults(laid) {
  const faults = [];
  const stage = laid.stage;
  const cssPerUnit = PHONE.height / stage.h;
  const fillsStage = (s) => inside(stage, s);
  const screens = ['view', 'dialog', 'popup', 'panel', 'backdrop', 'room'];
  const hidden = (t) => laid.shapes.some((s) => s.i > t.i && overlap(s, t) &&
    (fillsStage(s) || (s.opaque && (screens.includes(s.kind) || s.w * s.h >= stage.w * stage.h / 8))));
  const seen = laid.texts.filter((t) => !hidden(t));
  // a shape is seen only inside its clip
  laid = { ...laid, shapes: laid.shapes.map((s) => {
    if (!s.clip) return s;
    const x = Math.max(s.x, s.clip.x);
    const y = Math.max(s.y, s.clip.y);
    const w = Math.min(s.x + s.w, s.clip.x + s.clip.w) - x;
    const h = Math.min(s.y + s.h, s.clip.y + s.clip.h) - y;
    return { ...s, x, y, w: Math.max(0, w), h: Math.max(0, h) };
  }).filter((s) => s.w > 0 && s.h > 0) };
  for (const t of seen) {
    const what = '"' + t.text + '" (' + round(t) + ')';
    if (!inside(t, t.box)) faults.push(what + ' leaves its box ' + round(t.box));
    if (t.clip && !inside(t, t.clip)) faults.push(what + ' is cut by its clip ' + round(t.clip));
    if (!inside(t, stage)) faults.push(what + ' leaves the stage');
    if (t.text.includes('\u2026')) faults.push(what + ' is cut short');
    const min = t.role ? MIN_CSS.name : MIN_CSS.text;
    if (t.size * cssPerUnit < min - 0.01)
      faults.push(what + ' is ' + (t.size * cssPerUnit).toFixed(1) + ' CSS px high at 844x390, under ' + min);
    let holder = -1;
    for (const s of laid.shapes)
      if (s.i <= t.i && ((s.opaque && inside(t, s)) || fillsStage(s))) holder = Math.max(holder, s.i);
    for (const s of laid.shapes) {
      if (s.i === t.i || !overlap(s, t) || fillsStage(s) || inside(t, s)) continue;
      if (s.i > t.i) faults.push(what + ' is partly under ' + (s.kind || 'a plate') + ' ' + round(s) + ' drawn after it');
      else if (s.i >= holder) faults.push(what + ' crosses the edge of ' + (s.kind || 'a plate') + ' ' + round(s));
    }
  }
  for (let a = 0; a < seen.length; a++) {
    for (let b = a + 1; b < seen.length; b++) {
      if (overlap(seen[a], seen[b])) faults.push('"' + seen[a].text + '" and "' + seen[b].text + '" overlap');
    }
  }
  return faults;
}

// The mean difference of two PNG screenshots' pixels, one downscaled by
// whole pixels to the other's size (0..255 per channel), and the share of
// pixels that differ by more than `far`.
function pngPixels(file) {
  const buf = fs.readFileSync(file);
  let pos = 8;
  let width = 0;
  let height = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 6 && data[9] !== 2)) throw new Error(file + ': not 8-bit RGB(A)');
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const channels = buf[8 + 8 + 9] === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  const prev = Buffer.alloc(stride);
  const line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    raw.copy(line, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = prev[x];
      const c = x >= channels ? prev[x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = v & 255;
    }
    line.copy(prev);
    for (let x = 0; x < width; x++)
      for (let k = 0; k < 3; k++) out[(y * width + x) * 3 + k] = line[x * channels + k];
  }
  return { width, height, rgb: out };
}

export function pictureDifference(smallFile, bigFile) {
  const a = pngPixels(smallFile);
  const b = pngPixels(bigFile);
  const f = b.width / a.width;
  if (!Number.isInteger(f) || b.height !== a.height * f) throw new Error('sizes do not scale: ' +
    a.width + 'x' + a.height + ' and ' + b.width + 'x' + b.height);
  let sum = 0;
  let far = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      let pixel = 0;
      for (let k = 0; k < 3; k++) {
        let v = 0;
        for (let dy = 0; dy < f; dy++)
          for (let dx = 0; dx < f; dx++) v += b.rgb[((y * f + dy) * b.width + x * f + dx) * 3 + k];
        pixel = Math.max(pixel, Math.abs(v / (f * f) - a.rgb[(y * a.width + x) * 3 + k]));
      }
      sum += pixel;
      if (pixel > 64) far++;
    }
  }
  const n = a.width * a.height;
  return { mean: sum / n, far: far / n };
}

// A small icon set in the page's own format, for the drawing tests: a few
// plain shapes under the names the asset library gives.
export function fixtureIcons(names) {
  const bodies = [
    '<circle cx="16" cy="16" r="13" fill="#e8543a"/>',
    '<rect x="4" y="6" width="24" height="20" rx="3" fill="#3a8ee8"/>',
    '<path d="M16 3 L29 28 H3 Z" fill="#4caf50"/>',
  ];
  const icons = {};
  names.forEach((n, i) => { icons[n] = { body: bodies[i % bodies.length] }; });
  return JSON.stringify({ prefix: 'fixture', width: 32, height: 32, icons });
}

// Until the web build writes the page's icon set, the page is served an
// empty one (a missing file is a console error that the tests refuse).
export async function serveIconsIfMissing(context, base) {
  if (fs.existsSync(path.join(SITE, 'icons.json'))) return;
  await context.route(siteFile(base, 'icons.json'), (route) => route.fulfill({
    body: JSON.stringify({ prefix: 'none', width: 32, height: 32, icons: {} }),
    contentType: 'application/json' }));
}

export function drawingTests({ GamePage, winScript, playTo, check, FPS, SHOTS }) {
  const browserOf = (context) => context.browser();
  const newContext = (context, viewport, dpr) => browserOf(context).newContext({
    viewport, deviceScaleFactor: dpr, hasTouch: true, isMobile: false });
  const laidOut = (game) => game.page.evaluate(() => new Promise((r) => requestAnimationFrame(() =>
    requestAnimationFrame(() => r(window.TLCanvas.laidOut())))));
  const record = (game) => game.page.evaluate(() => window.TLCanvas.record(true));

  // Opens the page at `viewport` and density `dpr` and plays level 1's
  // script to `until` (or the level choice when null).
  async function openAt(context, base, viewport, dpr, until) {
    const ctx = await newContext(context, viewport, dpr);
    await serveIconsIfMissing(ctx, base);
    const game = await new GamePage(ctx, base).open('ads=none');
    await record(game);
    if (until === 'level-choice') await game.toLevelChoice();
    else await playTo(game, winScript(1), until, FPS);
    return { ctx, game };
  }

  // Plays level n's winning script by touch at 844x390, density 3 (no ads:
  // the scripts' waits are the native driver's), and checks the texts of
  // every screen on the way; the faults, each with where it was first seen.
  async function walkFaults(context, base, n) {
    const ctx = await newContext(context, PHONE, 3);
    await serveIconsIfMissing(ctx, base);
    const game = await new GamePage(ctx, base).open("ads=none");
    await record(game);
    const faults = new Map();
    let where = 'start';
    let seen = '';
    const look = async () => {
      const laid = await laidOut(game);
      const key = laid ? JSON.stringify(laid.texts) : '';
      if (!laid || key === seen) return;
      seen = key;
      for (const f of textFaults(laid)) {
        const general = f.replace(/\(\d+,\d+,\d+,\d+\)/g, '').replace(/"\d+"/g, '"N"');
        if (!faults.has(general)) faults.set(general, 'level ' + n + ' ' + where + ': ' + f);
      }
    };
    const parts = winScript(n);
    for (const part of parts) {
      where = part.name;
      for (const command of part.commands) {
        await playTo(game, [{ name: 'one', commands: [command] }, { name: 'end', commands: [] }], 'end', FPS);
        where = part.name + ' after "' + command.join(' ') + '"';
        // screens at rest: after the script's waits (a tap's things still move)
        if (command[0] === 'wait' || command[0] === 'step') await look();
      }
    }
    game.noErrors();
    await ctx.close();
    return [...faults.values()];
  }

  return {
    // Every screen the four winning scripts pass, at 844x390 density 3 (the
    // layout is in stage units, the same at every size and density: see the
    // test above): each text inside its box, over no other, large enough.
    async 'texts fit on every screen of the win scripts'(context, base) {
      const levels = (process.env.TL_WALK || '1,2,3,4').split(',').map(Number);
      const faults = (await Promise.all(levels.map((n) => walkFaults(context, base, n)))).flat();
      check(faults.length === 0, faults.length + ' text faults:\n      ' + faults.join('\n      '));
    },

    // Things with an icon drawn as their picture, decoded once, beside a
    // label that fits; an icon the set lacks drawn as the stand-in with one
    // trace line; a room with its wall, floor and window. Hand-made commands
    // and a hand-made icon set.
    async 'pictures and rooms drawn from the icon set'(context, base) {
      const ctx = await newContext(context, PHONE, 3);
      await ctx.route(siteFile(base, 'icons.json'), (route) => route.fulfill({
        body: fixtureIcons(['old-key', 'candle', 'light-bulb']), contentType: 'application/json' }));
      const game = await new GamePage(ctx, base).open();
      const commands = [
        { op: 'room', x: 0, y: 0, w: 1280, h: 720, wall: '#3a6e5a', floor: '#6b4a2b', trim: '#e8e0c8',
          pattern: 'bricks', light: 'window', floor_y: 560, caption: 'the boat house' },
        { op: 'shape', x: 300, y: 200, w: 160, h: 160, kind: 'hotspot', icon: 'candle',
          caption: 'a candle on a shelf' },
        { op: 'shape', x: 600, y: 200, w: 70, h: 70, kind: 'item', icon: 'old-key', number: '23',
          caption: 'a small iron key' },
        { op: 'shape', x: 800, y: 200, w: 100, h: 120, kind: 'lamp', icon: 'light-bulb', caption: 'a lamp',
          mark: 'dark' },
        { op: 'shape', x: 300, y: 420, w: 160, h: 100, kind: 'hotspot', icon: 'no-such-icon',
          caption: 'a box' },
      ];
      const drawn = await game.page.evaluate(async (list) => {
        const c = document.createElement('canvas');
        c.width = 1280;
        c.height = 720;
        const g = c.getContext('2d');
        window.TLCanvas.record(true);
        const paint = () => {
          g.setTransform(1, 0, 0, 1, 0, 0);
          g.clearRect(0, 0, 1280, 720);
          window.TLCanvas.draw(g, list, { width: 1280, height: 720 });
        };
        for (let k = 0; k < 200 && window.TLCanvas.iconsReady() < 3; k++) {
          paint();
          await new Promise((r) => setTimeout(r, 10));
        }
        const ready = window.TLCanvas.iconsReady();
        paint();
        paint();
        const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
        return { ready, laid: window.TLCanvas.laidOut(), wall: at(40, 300), floor: at(40, 700),
                 key: at(635, 222), png: c.toDataURL('image/png') };
      }, commands);
      check(drawn.ready === 3, 'icons decoded: ' + drawn.ready);
      const pictured = drawn.laid.shapes.filter((s) => s.drawnIcon).map((s) => s.icon);
      check(JSON.stringify(pictured) === JSON.stringify(['candle', 'old-key', 'light-bulb']),
            'drawn as pictures: ' + JSON.stringify(pictured));
      check(drawn.laid.pictures.length === 3, 'pictures painted: ' + drawn.laid.pictures.length);
      const near = (a, hex) => a.every((v, k) => Math.abs(v - parseInt(hex.slice(1 + 2 * k, 3 + 2 * k), 16)) < 40);
      check(near(drawn.key, '#e8543a'), 'the key is not drawn as its picture: ' + drawn.key);
      check(near(drawn.wall, '#3a6e5a'), 'no wall: ' + drawn.wall);
      check(near(drawn.floor, '#6b4a2b'), 'no floor: ' + drawn.floor);
      const texts = drawn.laid.texts.map((t) => t.text);
      for (const t of ['the boat house', 'a candle on a shelf', 'a box'])
        check(texts.includes(t), '"' + t + '" not drawn: ' + JSON.stringify(texts));
      check(texts.some((t) => /key/.test(t)), 'the key has no label: ' + JSON.stringify(texts));
      const faults = textFaults(drawn.laid);
      check(faults.length === 0, faults.join('\n      '));
      const traces = game.logs.filter((l) => l.includes('no-such-icon'));
      check(traces.length === 1, 'trace lines for the missing icon: ' + JSON.stringify(traces));
      game.noErrors();
      fs.writeFileSync(path.join(SHOTS, 'icons-fixture.png'), Buffer.from(drawn.png.split(',')[1], 'base64'));
      await ctx.close();
    },

    // No icon set: the page plays all the same, and says so once.
    async 'no icon set: the page still plays'(context, base) {
      const ctx = await newContext(context, PHONE, 1);
      await ctx.route(siteFile(base, 'icons.json'), (route) => route.fulfill({ status: 404, body: 'not here' }));
      const game = await new GamePage(ctx, base).open();
      await game.toLevelChoice();
      const d = await game.dump();
      check(d.screen === 'a4', 'not on the level choice: ' + d.screen);
      check(game.logs.filter((l) => l.startsWith('trace: icons.json cannot be loaded')).length === 1,
            'no single trace line for the missing icons.json: ' + JSON.stringify(game.logs));
      check(game.errors.every((e) => e.includes('404')), 'console errors: ' + game.errors.join(' | '));
      await ctx.close();
    },

    // Held upright, a picture asks to turn the phone and takes the taps; on
    // its side the stage fills the window exactly, as before.
    async 'held upright asks to be turned'(context, base) {
      const ctx = await newContext(context, { width: 390, height: 844 }, 3);
      await serveIconsIfMissing(ctx, base);
      const game = await new GamePage(ctx, base).open();
      const state = () => game.page.evaluate(() => {
        const u = document.getElementById('upright');
        const c = document.getElementById('stage');
        const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
        return { shown: getComputedStyle(u).display !== 'none', onTop: top ? top.closest('#upright') !== null : false,
                 text: u.textContent.trim(), canvas: [c.style.width, c.style.height, c.width, c.height] };
      });
      const upright = await state();
      check(upright.shown && upright.onTop && /Turn your phone/.test(upright.text),
            'upright: ' + JSON.stringify(upright));
      await game.page.screenshot({ path: path.join(SHOTS, 'upright-390x844.png') });
      await game.page.setViewportSize(PHONE);
      await game.wait(100);
      const side = await state();
      check(!side.shown && !side.onTop, 'on its side the picture stays: ' + JSON.stringify(side));
      check(JSON.stringify(side.canvas) === JSON.stringify(['844px', '390px', 844 * 3, 390 * 3]),
            'the stage does not fill the window: ' + JSON.stringify(side.canvas));
      game.noErrors();
      await ctx.close();
    },

    // The README's pictures: a scene and a close-up at phone size (844x390,
    // density 3), saved at CSS size to keep them small.
    async 'README pictures'(context, base) {
      const { ctx, game } = await openAt(context, base, PHONE, 3, 'playing');
      await game.wait(400);
      await game.page.screenshot({ path: path.join(SHOTS, 'readme-scene.png'), scale: 'css' });
      await game.tap('level.Clip1.m1');
      await game.wait(400);
      await game.page.screenshot({ path: path.join(SHOTS, 'readme-close-up.png'), scale: 'css' });
      game.noErrors();
      await ctx.close();
    },

    // The level choice, a scene and a close-up at densities 1, 2 and 3 (844x390):
    // the same layout, and the same pixels scaled down; the layout the same
    // at 1280x720 too, in stage units.
    async 'same picture at densities 1, 2, 3'(context, base) {
      const screens = [
        { name: 'level-choice', until: 'level-choice' },
        { name: 'scene', until: 'playing' },
        { name: 'close-up', until: 'playing', then: 'level.Clip1.m1' },
      ];
      const faults = [];
      for (const screen of screens) {
        const runs = [];
        for (const [viewport, dpr] of [[PHONE, 1], [PHONE, 2], [PHONE, 3], [{ width: 1280, height: 720 }, 1]]) {
          const { ctx, game } = await openAt(context, base, viewport, dpr, screen.until);
          if (screen.then) {
            await game.tap(screen.then);
            await game.wait(300);
          }
          const laid = await laidOut(game);
          const file = path.join(SHOTS, 'density-' + screen.name + '-' + viewport.width + '-' + dpr + '.png');
          fs.mkdirSync(SHOTS, { recursive: true });
          await game.page.screenshot({ path: file });
          game.noErrors();
          runs.push({ viewport, dpr, laid, file });
          await ctx.close();
        }
        const key = (l) => JSON.stringify(l.texts.filter((t) => !/^\d+$/.test(t.text))
          .map((t) => [t.text, t.size, Math.round(t.x), Math.round(t.y)]));
        for (const r of runs.slice(1))
          if (key(r.laid) !== key(runs[0].laid))
            faults.push(screen.name + ': the layout at ' + r.viewport.width + ' density ' + r.dpr +
                        ' differs from density 1');
        for (const r of runs.slice(1, 3)) {
          const d = pictureDifference(runs[0].file, r.file);
          if (d.mean > 6 || d.far > 0.02)
            faults.push(screen.name + ': density ' + r.dpr + ' scaled down differs from density 1 (mean ' +
                        d.mean.toFixed(2) + ', ' + (d.far * 100).toFixed(2) + '% of pixels far off)');
        }
      }
      check(faults.length === 0, faults.join('\n      '));
    },
  };
}
