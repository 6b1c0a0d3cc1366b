// The browser tests of what the canvas backend paints (app/web/canvas.js):
// the layout the game made (platform/layout.h, the frame's "layout") painted
// as it says, in the shipped font, on every screen the four winning scripts
// pass; the same layout at every pixel density and as the native driver's
// `layout` command makes it; pictures and rooms; the page held upright.
// run.mjs runs them with its own helpers:
//
//   drawingTests({ GamePage, winScript, playTo, check, FPS, SHOTS })
//
// TL_WALK=2 (or 1,3) walks only those levels' scripts.
//
// What is painted is read from the canvas calls as they happen (the 2D
// context's fillText and drawImage wrapped, recordCanvasCalls()), and set
// against the boxes of the layout the backend was given in that same call.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';

import { ROOT, SITE, siteFile } from './common.mjs';

export const PHONE = { width: 844, height: 390 };
// Wraps the page's 2D contexts (an init script): each TLCanvas.draw() call
// keeps, as window.__painted, the texts and pictures it painted on the canvas
// it was given (a copy of the kept picture, a canvas as large as the one
// drawn on, is no picture; nor is what is drawn on a canvas of its own, as a
// picture made at the size it is shown) with the layout it was given, once it
// painted any.
export function recordCanvasCalls() {
  const proto = CanvasRenderingContext2D.prototype;
  let pass = null;
  let target = null;  // the canvas of the pass
  const fillText = proto.fillText;
  proto.fillText = function (text, x, y, ...rest) {
    if (pass && this.canvas === target) {
      const m = this.getTransform();
      pass.texts.push({ text: String(text), font: this.font, kerning: this.fontKerning,
                        x: m.a * x + m.c * y + m.e, y: m.b * x + m.d * y + m.f, a: m.a, d: m.d });
    }
    return fillText.call(this, text, x, y, ...rest);
  };
  const drawImage = proto.drawImage;
  proto.drawImage = function (img, ...args) {
    const copy = img && img.width === this.canvas.width && img.height === this.canvas.height;
    if (pass && this.canvas === target && !copy && args.length >= 4) {
      const [dx, dy, dw, dh] = args.length === 4 ? args : args.slice(4);
      const m = this.getTransform();
      pass.pictures.push({ x: m.a * dx + m.e, y: m.d * dy + m.f, w: m.a * dw, h: m.d * dh });
    }
    return drawImage.call(this, img, ...args);
  };
  let backend;
  Object.defineProperty(window, 'TLCanvas', {
    configurable: true,
    get: () => backend,
    set: (value) => {
      const draw = value.draw;
      backend = { ...value, draw: (ctx, layout, ...rest) => {
        pass = { texts: [], pictures: [], layout, canvas: [ctx.canvas.width, ctx.canvas.height] };
        target = ctx.canvas;
        const mine = pass;
        try {
          return draw(ctx, layout, ...rest);
        } finally {
          pass = null;
          target = null;
          if (mine.texts.length + mine.pictures.length > 0) window.__painted = mine;
        }
      } };
    },
  });
}

// What the page painted differs from the layout it was given, each fault a
// line: every text box painted once, as it says (its line, at its anchor,
// at its size and weight, in the shipped font, at the layout's one scale,
// kerning off), no text painted that the layout has not; every picture
// painted in a picture box. `stage`: the stage's size in stage units.
export function paintFaults(painted, stage) {
  const faults = [];
  const layout = painted.layout;
  const [cw, ch] = painted.canvas;
  const fx = cw / stage.width;
  const fy = ch / stage.height;
  const [kx, ky] = layout.unit;
  const near = (a, b, slack = 0.75) => Math.abs(a - b) <= slack;
  const left = painted.texts.slice();
  for (const b of layout.boxes.filter((x) => x.paint === 'text')) {
    const what = '"' + b.text + '" at ' + Math.round(b.x) + ',' + Math.round(b.base);
    const k = left.findIndex((t) => t.text === b.text && near(t.x, b.x * fx) && near(t.y, b.base * fy));
    if (k < 0) {
      const other = left.find((t) => t.text === b.text);
      faults.push(what + ' is not painted there' + (other ? ' (painted at ' + Math.round(other.x / fx) + ',' +
                                                           Math.round(other.y / fy) + ')' : ''));
      continue;
    }
    const t = left.splice(k, 1)[0];
    if (!near(t.a, kx * fx, 1e-3) || !near(t.d, ky * fy, 1e-3))
      faults.push(what + ' is drawn at scale ' + t.a.toFixed(3) + ' x ' + t.d.toFixed(3) + ', not ' +
                  (kx * fx).toFixed(3) + ' x ' + (ky * fy).toFixed(3));
    const size = new RegExp('(^|\\s)' + b.size + 'px');
    if (!size.test(t.font) || /bold|700/.test(t.font) !== !!b.bold || !t.font.includes('Atkinson Hyperlegible'))
      faults.push(what + ' is painted in "' + t.font + '", not ' + (b.bold ? 'bold ' : '') + b.size +
                  'px Atkinson Hyperlegible');
    if (t.kerning !== 'none') faults.push(what + ' is painted with kerning ' + t.kerning);
  }
  for (const t of left) faults.push('"' + t.text + '" is painted but not in the layout');
  const pictures = layout.boxes.filter((x) => x.paint === 'picture');
  for (const p of painted.pictures) {
    const box = pictures.find((b) => p.x >= b.x * fx - 1 && p.y >= b.y * fy - 1 &&
      p.x + p.w <= (b.x + b.w) * fx + 1 && p.y + p.h <= (b.y + b.h) * fy + 1 &&
      (near(p.w, b.w * fx, 1) || near(p.h, b.h * fy, 1)));
    if (!box) faults.push('a picture painted at ' + [p.x / fx, p.y / fy, p.w / fx, p.h / fy].map(Math.round) +
                          ' is in no picture box of the layout');
  }
  return faults;
}

// In the page: the shipped font is the one in use, and its texts are as
// wide there as the layout measured them. Each fault a line.
export async function fontFaults(page, painted) {
  return page.evaluate((layout) => {
    const faults = [];
    const family = 'Atkinson Hyperlegible';
    const faces = [...document.fonts].filter((f) => f.family.replace(/"/g, '') === family);
    for (const w of ['400', '700'])
      if (!faces.some((f) => f.weight === w && f.status === 'loaded')) faults.push('no loaded ' + family + ' ' + w);
    const c = document.createElement('canvas').getContext('2d');
    c.fontKerning = 'none';
    for (const b of layout.boxes.filter((x) => x.paint === 'text')) {
      c.font = (b.bold ? 'bold ' : '') + b.size + 'px ' + window.TLCanvas.FONT;
      const w = c.measureText(b.text).width;
      if (Math.abs(w - b.w / layout.unit[0]) > 0.5)
        faults.push('"' + b.text + '" is ' + w.toFixed(2) + ' wide in the page, ' + (b.w / layout.unit[0]).toFixed(2) +
                    ' in the layout');
    }
    return faults;
  }, painted.layout);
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

// The native driver's layout of the screen level 1's script reaches at
// milestone `until` (then `more` commands), for a view of `view`.
function nativeLayout(winScript, until, more, view) {
  const lines = [];
  for (const part of winScript(1)) {
    if (part.name === until) break;
    for (const c of part.commands) lines.push(c.join(' '));
  }
  lines.push(...more, 'layout ' + view.width + ' ' + view.height);
  const driver = path.join(ROOT, 'build/normal/tobrin-lodge');
  const run = spawnSync(driver, ['--ads', 'none'], { input: lines.join('\n') + '\n', encoding: 'utf8' });
  if (run.status !== 0) throw new Error(driver + ' failed: ' + run.stderr);
  return JSON.parse(run.stdout.trim().split('\n').pop());
}

// A layout's boxes as they must agree wherever it is made: texts that are
// numbers alone (the counters, which tick on) left out.
function layoutKey(layout) {
  return JSON.stringify(layout.boxes.filter((b) => !(b.paint === 'text' && /^\d+$/.test(b.text)))
    .map((b) => [b.paint, b.text || b.icon || b.look || '', ...[b.x, b.y, b.w, b.h].map(Math.round)]));
}

export function drawingTests({ GamePage, winScript, playTo, check, FPS, SHOTS }) {
  const browserOf = (context) => context.browser();
  const newContext = async (context, viewport, dpr) => {
    const ctx = await browserOf(context).newContext({ viewport, deviceScaleFactor: dpr, hasTouch: true,
                                                      isMobile: false });
    await ctx.addInitScript(recordCanvasCalls);
    return ctx;
  };
  // The last picture painted, after two more frames (a frame that changes
  // nothing paints nothing new).
  const painted = (game) => game.page.evaluate(() => new Promise((r) => requestAnimationFrame(() =>
    requestAnimationFrame(() => r(window.__painted || null)))));
  const stageOf = (game) => game.page.evaluate(() => window.tobrinTest.stage());

  // Opens the page at `viewport` and density `dpr` and plays level 1's
  // script to `until` (or the level choice when null).
  async function openAt(context, base, viewport, dpr, until) {
    const ctx = await newContext(context, viewport, dpr);
    await serveIconsIfMissing(ctx, base);
    const game = await new GamePage(ctx, base).open('ads=none');
    if (until === 'level-choice') await game.toLevelChoice();
    else await playTo(game, winScript(1), until, FPS);
    return { ctx, game };
  }

  // Plays level n's winning script by touch at 844x390, density 3 (no ads:
  // the scripts' waits are the native driver's), and sets what every screen
  // at rest painted against its layout; the faults, each with where it was
  // first seen.
  async function walkFaults(context, base, n) {
    const ctx = await newContext(context, PHONE, 3);
    await serveIconsIfMissing(ctx, base);
    const game = await new GamePage(ctx, base).open('ads=none');
    const stage = await stageOf(game);
    const faults = new Map();
    let where = 'start';
    let seen = '';
    let screens = 0;
    const note = (f) => {
      const general = f.replace(/\d+(\.\d+)?/g, 'N');
      if (!faults.has(general)) faults.set(general, 'level ' + n + ' ' + where + ': ' + f);
    };
    const look = async () => {
      const p = await painted(game);
      const key = p ? JSON.stringify(p.layout.boxes) : '';
      if (!p || key === seen) return;
      seen = key;
      screens++;
      for (const f of paintFaults(p, stage)) note(f);
      for (const f of await fontFaults(game.page, p)) note(f);
    };
    for (const part of winScript(n)) {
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
    if (screens < 10) faults.set('few', 'level ' + n + ': only ' + screens + ' screens painted');
    return [...faults.values()];
  }

  return {
    // Every screen the four winning scripts pass, at 844x390 density 3: what
    // the canvas painted, call by call, is the layout it was given, in the
    // shipped font (the layout itself is checked natively, tests/render).
    async 'painted as laid out on every screen of the win scripts'(context, base) {
      const levels = (process.env.TL_WALK || '1,2,3,4').split(',').map(Number);
      const faults = (await Promise.all(levels.map((n) => walkFaults(context, base, n)))).flat();
      check(faults.length === 0, faults.length + ' faults:\n      ' + faults.join('\n      '));
    },

    // Pictures decoded once and painted in their boxes, a tinted one in its
    // colour; an icon the set lacks painted as nothing but its box, with one
    // trace line; a room with its wall, floor and window. Hand-made boxes and
    // a hand-made icon set.
    async 'pictures and rooms painted from the icon set'(context, base) {
      const ctx = await newContext(context, PHONE, 3);
      await ctx.route(siteFile(base, 'icons.json'), (route) => route.fulfill({
        body: fixtureIcons(['old-key', 'candle', 'light-bulb']), contentType: 'application/json' }));
      const game = await new GamePage(ctx, base).open();
      const layout = { unit: [0.82, 1], boxes: [
        { paint: 'room', x: 0, y: 0, w: 1280, h: 720, wall: '#3a6e5a', floor: '#6b4a2b', trim: '#e8e0c8',
          pattern: 'bricks', floor_y: 560 },
        { paint: 'window', x: 900, y: 100, w: 200, h: 170, trim: '#e8e0c8' },
        { paint: 'picture', x: 300, y: 200, w: 131.2, h: 160, icon: 'candle' },
        { paint: 'shape', x: 600, y: 200, w: 70, h: 70, look: 'item', r: 10 },
        { paint: 'picture', x: 606, y: 206, w: 47.6, h: 58, icon: 'old-key' },
        { paint: 'picture', x: 800, y: 200, w: 82, h: 100, icon: 'light-bulb', alpha: 0.45 },
        { paint: 'picture', x: 300, y: 420, w: 82, h: 100, icon: 'no-such-icon' },
        { paint: 'plate', x: 280, y: 370, w: 180, h: 36, look: 'plate' },
        { paint: 'text', x: 290, y: 372, w: 160, h: 32, base: 396, text: 'a candle on a shelf', size: 24,
          role: 'caption', look: 'plate' },
      ] };
      const drawn = await game.page.evaluate(async (layout) => {
        const c = document.createElement('canvas');
        c.width = 1280;
        c.height = 720;
        const g = c.getContext('2d');
        const paint = () => {
          g.setTransform(1, 0, 0, 1, 0, 0);
          g.clearRect(0, 0, 1280, 720);
          window.TLCanvas.draw(g, layout);
        };
        for (let k = 0; k < 200 && window.TLCanvas.iconsReady() < 3; k++) {
          paint();
          await new Promise((r) => setTimeout(r, 10));
        }
        const ready = window.TLCanvas.iconsReady();
        paint();
        const mine = window.__painted;
        paint();
        const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
        return { ready, painted: mine, wall: at(40, 300), floor: at(40, 700), key: at(630, 235),
                 sky: at(950, 130), png: c.toDataURL('image/png') };
      }, layout);
      check(drawn.ready === 3, 'icons decoded: ' + drawn.ready);
      check(drawn.painted && drawn.painted.pictures.length === 3,
            'pictures painted: ' + (drawn.painted ? drawn.painted.pictures.length : 'none'));
      const near = (a, hex) => a.every((v, k) => Math.abs(v - parseInt(hex.slice(1 + 2 * k, 3 + 2 * k), 16)) < 40);
      check(near(drawn.key, '#e8543a'), 'the key is not painted as its picture: ' + drawn.key);
      check(near(drawn.wall, '#3a6e5a'), 'no wall: ' + drawn.wall);
      check(near(drawn.floor, '#6b4a2b'), 'no floor: ' + drawn.floor);
      check(near(drawn.sky, '#9fc9ea'), 'no window: ' + drawn.sky);
      const faults = paintFaults(drawn.painted, { width: 1280, height: 720 });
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

    // The page's words over the stage are painted as the game laid them
    // out (844x390, density 3, by touch): the long line said for a tap on
    // the full-page advertisement (it was cut at the foot of the screen
    // when the page grew its box), each of its lines one line on the
    // screen, inside its box and the stage, at 12 px or more.
    async 'the feedback line painted in the lines the layout gives'(context, base) {
      const ctx = await newContext(context, PHONE, 3);
      await serveIconsIfMissing(ctx, base);
      const game = await new GamePage(ctx, base).open();
      await game.toLevelChoice();
      await game.tap('L2');
      await game.wait(300);
      await game.tap('level_ad.levelYes');
      await game.wait(300);
      await game.page.touchscreen.tap(PHONE.width * 0.45, PHONE.height * 0.6);
      await game.page.waitForFunction(() => !document.getElementById('feedback').hidden, null,
                                      { timeout: 3000, polling: 20 });
      const shown = await game.page.evaluate(() => {
        const el = document.getElementById('feedback');
        const r = el.getBoundingClientRect();
        const c = document.getElementById('stage').getBoundingClientRect();
        return { text: el.textContent, px: parseFloat(el.style.fontSize),
                 box: [r.left, r.top, r.right, r.bottom], stage: [c.left, c.top, c.right, c.bottom],
                 lines: [...el.children].map((s) => {
                   const q = s.getBoundingClientRect();
                   return { text: s.textContent, rows: s.getClientRects().length,
                            at: [q.left, q.top, q.right, q.bottom] };
                 }) };
      });
      await game.page.screenshot({ path: path.join(SHOTS, 'feedback-over-the-ad.png') });
      // clear of the ad's words and close button (the ad's ground aside)
      const overAd = await game.page.evaluate((box) => {
        const c = document.getElementById('stage').getBoundingClientRect();
        const { width, height } = window.tobrinTest.stage();
        const sx = c.width / width;
        const sy = c.height / height;
        return (window.tobrinTest.ads() || []).filter((b) => b.look !== 'ad-full' &&
          c.left + b.x * sx < box[2] && box[0] < c.left + (b.x + b.w) * sx &&
          c.top + b.y * sy < box[3] && box[1] < c.top + (b.y + b.h) * sy).map((b) => b.text || b.look);
      }, shown.box);
      check(overAd.length === 0, 'the line lies over the ad\'s ' + overAd.join(', '));
      check(shown.text === 'The advertisement covers the game until it ends, or until its close ' +
                          'button (top right) is tapped.', 'the line said: ' + shown.text);
      check(shown.px >= 12 && shown.lines.length >= 2, 'the line: ' + JSON.stringify(shown));
      const inside = (a, b) => a[0] >= b[0] - 1 && a[1] >= b[1] - 1 && a[2] <= b[2] + 1 && a[3] <= b[3] + 1;
      check(inside(shown.box, shown.stage), 'the line leaves the stage: ' + JSON.stringify(shown));
      for (const l of shown.lines)
        check(l.rows === 1 && inside(l.at, shown.box),
              'the line "' + l.text + '" is not one line inside its box: ' + JSON.stringify(shown));
      game.noErrors();
      await ctx.close();
    },

    // The ad stand-in at 844x390, density 3 (where the stage is stretched
    // across): its words in the shipped font, at one scale across and up,
    // 12 CSS px or more (the banner's were 9.8, every ad's a fifth wider
    // than tall); a full-page ad opaque, nothing of the scene readable
    // through it, its close box square on the screen.
    async 'the ad stand-in painted unstretched, opaque, its close box square'(context, base) {
      // each case: the way to the screen before the ad, then what shows it
      const ads = [
        { what: 'the banner', text: 'Advertisement (stand-in banner)', full: false,
          to: () => {}, show: (game) => game.toLevelChoice() },
        { what: 'a rewarded video', text: 'Advertisement (stand-in rewarded video)', full: true,
          to: async (game) => {
            await game.toLevelChoice();
            await game.tap('L2');
            await game.wait(300);
          },
          show: (game) => game.tap('level_ad.levelYes'), countsDown: true },
        { what: 'an interstitial', text: 'Advertisement (stand-in interstitial)', full: true,
          to: async (game) => {
            await playTo(game, winScript(1), 'playing', FPS);
            await game.wait(1500);
          },
          show: (game) => game.page.keyboard.press('Escape') },
      ];
      const faults = [];
      for (const ad of ads) {
        const ctx = await newContext(context, PHONE, 3);
        await serveIconsIfMissing(ctx, base);
        await ctx.addInitScript(() => {
          window.__adTexts = [];
          const fillText = CanvasRenderingContext2D.prototype.fillText;
          CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
            if (/stand-in|^ends in|^ending$/.test(String(text))) {
              // where on the page, in device pixels (the canvas painted on may lie anywhere on it)
              const m = this.getTransform(), at = this.canvas.getBoundingClientRect(), px = devicePixelRatio;
              window.__adTexts.push({ text: String(text), font: this.font, a: m.a, d: m.d, e: m.e + at.left * px,
                                      f: m.f + at.top * px,
                                      ads: window.tobrinTest ? window.tobrinTest.ads() : null });
            }
            return fillText.call(this, text, ...rest);
          };
        });
        const game = await new GamePage(ctx, base).open();
        await ad.to(game);
        await game.page.evaluate(() => { window.__adTexts = []; });
        await ad.show(game);
        await game.page.waitForFunction((t) => window.__adTexts.some((x) => x.text === t), ad.text,
                                        { timeout: 8000, polling: 20 });
        if (ad.countsDown) {
          // its time left painted anew as it changes, while the frames in
          // between do not bring the ad's boxes again
          await game.page.evaluate(() => window.tobrinTest.frames());
          const timesLeft = () => [...new Set(window.__adTexts.map((x) => x.text).filter((t) => /^ends in|^ending$/.test(t)))];
          await game.page.waitForFunction(`(${timesLeft})().length >= 2`, null, { timeout: 4000, polling: 20 })
            .catch(() => {});
          const run = await game.page.evaluate(`({ frames: window.tobrinTest.frames(), left: (${timesLeft})() })`);
          const brought = run.frames.filter((f) => f.ads).length;
          if (run.left.length < 2) faults.push(ad.what + ': its time left is only painted as ' + JSON.stringify(run.left));
          if (brought > run.left.length)
            faults.push(ad.what + ': ' + brought + ' of ' + run.frames.length + ' frames brought its boxes while its ' +
                        'time left was painted as ' + JSON.stringify(run.left));
        }
        const seen = await game.page.evaluate(() => {
          const c = window.tobrinTest.picture();
          const g = c.getContext('2d');
          const { width, height } = c;
          // the full-page ad's lower part, under its words (the scene's
          // labels and pictures lie there)
          const low = g.getImageData(0, Math.round(height * 0.62), width, Math.round(height * 0.35)).data;
          const colours = new Set();
          for (let k = 0; k < low.length; k += 4) colours.add((low[k] << 16) | (low[k + 1] << 8) | low[k + 2]);
          // the close box: the light pixels of the top right quarter
          const qx = Math.round(width * 0.75);
          const top = g.getImageData(qx, 0, width - qx, Math.round(height / 3));
          let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
          for (let y = 0; y < top.height; y++) {
            for (let x = 0; x < top.width; x++) {
              const k = (y * top.width + x) * 4;
              if (top.data[k] > 200 && top.data[k + 1] > 200 && top.data[k + 2] > 200) {
                x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
              }
            }
          }
          const stage = window.tobrinTest.stage();
          return { texts: window.__adTexts, colours: colours.size, close: [x1 - x0 + 1, y1 - y0 + 1],
                   scale: [width / stage.width, height / stage.height] };
        });
        await game.page.screenshot({ path: path.join(SHOTS, 'ad-' + ad.what.replace(/ /g, '-') + '.png') });
        for (const t of seen.texts) {
          const size = parseFloat(/(\d+(\.\d+)?)px/.exec(t.font)[1]);
          const where = ad.what + ': "' + t.text + '" ';
          if (!t.font.includes('Atkinson Hyperlegible')) faults.push(where + 'is painted in ' + t.font);
          if (Math.abs(t.a - t.d) > 1e-3 * t.d)
            faults.push(where + 'is stretched: ' + (t.a / 3).toFixed(3) + ' across, ' + (t.d / 3).toFixed(3) + ' up');
          if (size * Math.min(t.a, t.d) / 3 < 12)
            faults.push(where + 'is ' + (size * Math.min(t.a, t.d) / 3).toFixed(1) + ' px high');
          // painted where and as large as the game laid it out
          const laid = (t.ads || []).find((b) => b.paint === 'text' && b.text === t.text);
          if (!laid)
            faults.push(where + 'is not in the frame\'s ad boxes');
          else if (Math.abs(t.e - laid.x * seen.scale[0]) > 0.5 || Math.abs(t.f - laid.base * seen.scale[1]) > 0.5 ||
                   Math.abs(size - laid.size) > 1e-6)
            faults.push(where + 'is painted at ' + [t.e, t.f, size].map((v) => v.toFixed(1)).join(', ') +
                        ', laid out at ' + [laid.x * seen.scale[0], laid.base * seen.scale[1], laid.size]
                          .map((v) => v.toFixed(1)).join(', '));
        }
        if (ad.full) {
          if (seen.colours !== 1)
            faults.push(ad.what + ': ' + seen.colours + ' colours show under its words (the screen beneath)');
          if (Math.abs(seen.close[0] - seen.close[1]) > 2)
            faults.push(ad.what + ': its close box is ' + seen.close.map((v) => (v / 3).toFixed(1)).join('x') + ' px');
        }
        game.noErrors();
        await ctx.close();
      }
      check(faults.length === 0, faults.join('\n      '));
    },

    // Held upright, a picture asks to turn the phone and takes the taps; on
    // its side the stage fills the window exactly, as before.
    async 'held upright asks to be turned'(context, base) {
      const ctx = await newContext(context, { width: 390, height: 844 }, 3);
      await serveIconsIfMissing(ctx, base);
      const game = await new GamePage(ctx, base).open();
      const state = () => game.page.evaluate(() => {
        const u = document.getElementById('upright');
        const c = window.tobrinTest.canvas();
        const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2);
        // the words of its request by the line they stand on
        const lines = new Map();
        const words = u.querySelector('p').firstChild;
        for (const m of words.textContent.matchAll(/\S+/g)) {
          const r = document.createRange();
          r.setStart(words, m.index);
          r.setEnd(words, m.index + m[0].length);
          const y = Math.round(r.getBoundingClientRect().top);
          lines.set(y, (lines.get(y) || []).concat(m[0]));
        }
        return { shown: getComputedStyle(u).display !== 'none', onTop: top ? top.closest('#upright') !== null : false,
                 text: u.textContent.trim(), canvas: [c.style.width, c.style.height, c.width, c.height],
                 lines: [...lines.values()].map((l) => l.join(' ')) };
      });
      const upright = await state();
      check(upright.shown && upright.onTop && /Turn your phone/.test(upright.text),
            'upright: ' + JSON.stringify(upright));
      check(upright.lines.every((l) => l.includes(' ')), 'a word alone on its line: ' + JSON.stringify(upright.lines));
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

    // Upright the game cannot be seen: the app is away, so the countdown
    // and the score stand still until the phone is turned back.
    async 'held upright the game stands still'(context, base) {
      const { ctx, game } = await openAt(context, base, PHONE, 1, 'playing');
      const counters = async () => {
        const { level } = await game.dump();
        return { time: level.TIMECNT, score: level.Score };
      };
      const before = await counters();
      await game.page.setViewportSize({ width: 390, height: 844 });
      await game.page.waitForTimeout(3500);
      await game.page.setViewportSize(PHONE);
      const after = await counters();
      // one tick may fall due as the phone turns
      check(before.time - after.time <= 1, 'the countdown ran upright: ' + JSON.stringify([before, after]));
      await game.page.waitForTimeout(2500);
      const later = await counters();
      check(later.time < after.time, 'the countdown stopped for good: ' + JSON.stringify([after, later]));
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

    // The level choice, a scene and a close-up at densities 1, 2 and 3
    // (844x390) and at 1280x720: painted as laid out, in the shipped font;
    // the layout the same at every density and the same as the native
    // driver's `layout` for that view; the pixels the same scaled down.
    async 'same layout at densities 1, 2, 3 and natively'(context, base) {
      const screens = [
        { name: 'level-choice', until: 'level-choice', native: ['playing', ['wait 3000', 'tap play_btn', 'step 1',
                                                                          'tap next_btns', 'step 1']] },
        { name: 'scene', until: 'playing', native: ['playing', ['wait 400']] },
        { name: 'close-up', until: 'playing', then: 'level.Clip1.m1',
          native: ['playing', ['tap level.Clip1.m1', 'wait 300']] },
      ];
      const faults = [];
      for (const screen of screens) {
        const runs = [];
        for (const [viewport, dpr] of [[PHONE, 1], [PHONE, 2], [PHONE, 3], [{ width: 1280, height: 720 }, 1]]) {
          const { ctx, game } = await openAt(context, base, viewport, dpr, screen.until);
          if (screen.then) await game.tap(screen.then);
          await game.wait(400);
          const p = await painted(game);
          const where = screen.name + ' at ' + viewport.width + 'x' + viewport.height + ' density ' + dpr + ': ';
          for (const f of paintFaults(p, await stageOf(game))) faults.push(where + f);
          for (const f of await fontFaults(game.page, p)) faults.push(where + f);
          const file = path.join(SHOTS, 'density-' + screen.name + '-' + viewport.width + '-' + dpr + '.png');
          fs.mkdirSync(SHOTS, { recursive: true });
          await game.page.screenshot({ path: file });
          game.noErrors();
          runs.push({ viewport, dpr, layout: p.layout, file });
          await ctx.close();
        }
        for (const r of runs) {
          const prefix = screen.until === 'level-choice' ? [] : screen.native[1];
          const native = screen.until === 'level-choice'
            ? nativeLayout(() => [{ name: 'start', commands: [] }, { name: 'x', commands: [] }], 'x', screen.native[1], r.viewport)
            : nativeLayout(winScript, screen.native[0], prefix, r.viewport);
          if (layoutKey(native) !== layoutKey(r.layout))
            faults.push(screen.name + ': the layout at ' + r.viewport.width + ' density ' + r.dpr +
                        ' is not the native driver\'s');
        }
        for (const r of runs.slice(1, 3)) {
          if (layoutKey(r.layout) !== layoutKey(runs[0].layout))
            faults.push(screen.name + ': the layout at density ' + r.dpr + ' differs from density 1');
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
