// The web page in real Chromium: the system's own browser (Debian's chromium,
// found on PATH or named by TL_CHROMIUM), headless, driven by playwright-core,
// against the page in build/web/site served by scripts/serve.py.
//
//   node tests/browser/run.mjs [--only NAME] [--shots DIR] [--cpu-throttle N]
//   node tests/browser/run.mjs --unlabelled DIR [--per-level N]
//
// Screenshots go to build/web/browser-shots (or --shots DIR) for a person to
// look at; the tests themselves read the canvas's pixels and the texts drawn
// on it. Exit status 0 when every test passes. With --unlabelled no test
// runs: the screens of the four levels are written to DIR with every word
// covered, for readers to name what they see (tests/browser/unlabelled.mjs).
// --cpu-throttle N runs every page N times slower (Chromium's own CPU
// throttling), as on a busy or slow machine: the tests must pass so too.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';

import { ROOT, SITE, browserArgs, findChromium, siteFile, startServer } from './common.mjs';
import { drawingTests, serveIconsIfMissing } from './drawing.mjs';
import { unlabelledShots } from './unlabelled.mjs';
const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : undefined;
};
const SHOTS = path.resolve(option('--shots') || path.join(ROOT, 'build/web/browser-shots'));
fs.mkdirSync(SHOTS, { recursive: true });  // whichever test runs first, alone or not
const ONLY = option('--only');
const THROTTLE = Number(option('--cpu-throttle') || 1);
const STORE_1 = 'tobrin-lodge/Tobrin_Lodge_01.json';
const INTERSTITIAL = 'Advertisement (stand-in interstitial)';

// Records the texts of the last picture the canvas backend painted: a frame
// it copies from the picture it kept (nothing moved) leaves them as they are.
function recordDrawnText() {
  let pass = [];
  window.__shown = [];
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
    pass.push(String(text));
    if (window.__texts) window.__texts.push(String(text));
    return fillText.call(this, text, ...rest);
  };
  let backend;
  Object.defineProperty(window, 'TLCanvas', {
    configurable: true,
    get: () => backend,
    set: (value) => {
      const draw = value.draw;
      backend = { ...value, draw: (ctx, commands) => {
        pass = [];
        draw(ctx, commands);
        if (pass.length > 0) window.__shown = pass.slice();
      } };
    },
  });
}

// Where the page's own line #`id` (the notice, the partial-load line)
// stands: its font and size (CSS px), whether it lies on the stage, and the
// boxes of the frame's layout it covers (the room's, a view's ground and
// glows aside).
function ownLine(game, id) {
  return game.page.evaluate((id) => {
    const n = document.getElementById(id);
    const r = n.getBoundingClientRect();
    const c = document.getElementById('stage').getBoundingClientRect();
    const { width, height } = window.tobrinTest.stage();
    const sx = c.width / width;
    const sy = c.height / height;
    const under = window.tobrinTest.layout().boxes.filter((b) =>
      !['room', 'window', 'lamp', 'clip', 'unclip', 'glow'].includes(b.paint) &&
      !(b.w >= width - 1 && b.h >= height - 1) &&
      b.x * sx < r.right - 0.5 && r.left < (b.x + b.w) * sx - 0.5 &&
      b.y * sy < r.bottom - 0.5 && r.top < (b.y + b.h) * sy - 0.5);
    return { font: getComputedStyle(n).fontFamily, px: parseFloat(getComputedStyle(n).fontSize),
             inside: r.left >= c.left && r.top >= c.top && r.right <= c.right && r.bottom <= c.bottom,
             under: under.slice(0, 4).map((b) => b.paint + ' ' + (b.text || b.icon || b.look || '')) };
  }, id);
}

// Whether the text of a reading page is set in the shipped font, loaded.
function shippedFont(page) {
  return page.evaluate(async () => {
    await document.fonts.ready;
    const family = getComputedStyle(document.body).fontFamily;
    return family.startsWith('"Atkinson Hyperlegible"') &&
           [...document.fonts].some((f) => f.family.includes('Atkinson Hyperlegible') && f.status === 'loaded');
  });
}

class Failure extends Error {}
function check(ok, what) {
  if (!ok) throw new Failure(what);
}

// The asset library's pack `bytes` (the layout of platform/library_pack.h)
// with the body of symbol `name` given no frames, sealed again with a
// matching hash: a pack whose header and hash hold and one of whose bodies
// is bad.
function packWithNoFrames(bytes, name) {
  const pack = Buffer.from(bytes);
  const payload = pack.subarray(32);
  let at = 12;  // past the stage's size and frame rate
  const u32 = () => (at += 4, payload.readUInt32LE(at - 4));
  const str = () => payload.toString('utf8', at + 4, (at += 4 + payload.readUInt32LE(at)));
  str(), str(), str();
  for (let n = u32(); n > 0; --n) str();  // the sounds
  for (let n = u32(); n > 0; --n) str();  // the files
  let body = -1;
  for (let n = u32(); n > 0; --n) {
    const symbol = str();
    const offset = u32();
    at += 12;  // its body's size, its depth and clips
    if (symbol === name) body = offset;
  }
  check(body >= 0, 'no symbol ' + name + ' in the pack');
  payload.writeInt32LE(0, body + 8);  // after its place and its file
  pack.writeBigUInt64LE(packHash(payload), 24);
  return pack;
}

// The pack's hash of `bytes` (platform/library_pack.cpp, Hash).
function packHash(bytes) {
  const M = (1n << 64n) - 1n;
  const word = (i) => bytes.readBigUInt64LE(i);
  const folded = (x, y) => {
    const p = x * y;
    return (p & M) ^ (p >> 64n);
  };
  let h = 0x6a09e667f3bcc908n;
  const mix = (w) => {
    h ^= (w * 0x9e3779b97f4a7c15n) & M;
    h = ((((h << 31n) | (h >> 33n)) & M) * 0xbf58476d1ce4e5b9n) & M;
  };
  let i = 0;
  if (bytes.length >= 32) {
    let a = h, b = h ^ 0x243f6a8885a308d3n;
    for (; i + 32 <= bytes.length; i += 32) {
      a = folded(word(i) ^ 0xa0761d6478bd642fn, word(i + 8) ^ a);
      b = folded(word(i + 16) ^ 0xe7037ed1a0b428dbn, word(i + 24) ^ b);
    }
    h = a;
    mix(b);
  }
  for (; i + 8 <= bytes.length; i += 8) mix(word(i));
  let tail = 0n;
  for (let k = 0n; i < bytes.length; ++i, ++k) tail |= BigInt(bytes[i]) << (8n * k);
  mix(tail ^ ((BigInt(bytes.length) << 56n) & M));
  for (const m of [0xff51afd7ed558ccdn, 0xc4ceb9fe1a85ec53n, 1n]) {
    h ^= h >> 33n;
    h = (h * m) & M;
  }
  return h;
}

// ------------------------------------------------------------ a page

// How many pixels of what the stage shows (the game canvas on show and the
// ad stand-in's layer over it) differ from the last frame painted whole and
// afresh (no kept picture, no kept room) on a canvas of its own.
function unlikeAfresh(game) {
  return game.page.evaluate(() => {
    const pixels = (c) => c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    const a = pixels(window.tobrinTest.picture());
    const b = pixels(window.tobrinTest.afresh());
    let n = 0;
    for (let i = 0; i < a.length; i += 4)
      if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 6) ++n;
    return n;
  });
}

class GamePage {
  constructor(context, base) {
    this.context = context;
    this.base = base;
    this.errors = [];
    this.logs = [];
  }

  async open(query = '') {
    this.page = await this.context.newPage();
    this.page.on('console', (m) => {
      if (m.type() === 'error') this.errors.push(m.text());
      else this.logs.push(m.text());
    });
    this.page.on('pageerror', (e) => this.errors.push('page error: ' + e.message));
    await this.goto(query);
    return this;
  }

  async goto(query = '') {
    await this.page.goto(this.base + '?testhook' + (query ? '&' + query : ''));
    await this.ready();
  }

  async reload() {
    await this.page.reload();
    await this.ready();
  }

  async ready() {
    await this.page.waitForFunction(() => window.tobrinTest && window.tobrinTest.ready(), null,
                                    { timeout: 15000 });
  }

  dump() { return this.page.evaluate(() => window.tobrinTest.dump()); }

  // The page hidden or shown as the browser does it (document.hidden and a
  // visibilitychange event; frames go on, the page must not feed them while
  // hidden). Returns the page's time of the change (as the event is sent:
  // what the page does on it, a save, comes after) and, with `dump`, the
  // dump just after it, in the same task (no frame can run between them).
  setHidden(hidden, dump = false) {
    return this.page.evaluate(([h, d]) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                           get: () => (h ? 'hidden' : 'visible') });
      const at = performance.now();
      document.dispatchEvent(new Event('visibilitychange'));
      return { at, dump: d ? window.tobrinTest.dump() : null };
    }, [hidden, dump]);
  }

  // From now on window.__sounds lists what the page asks of its sound
  // player: { play: name } and { stop: true }.
  recordSounds() {
    return this.page.evaluate(() => {
      window.__sounds = [];
      const { play, stopAll } = TLSound;
      TLSound.play = (name, loops) => {
        window.__sounds.push({ play: name });
        return play(name, loops);
      };
      TLSound.stopAll = () => {
        window.__sounds.push({ stop: true });
        return stopAll();
      };
    });
  }

  sounds() { return this.page.evaluate(() => window.__sounds); }

  // Waits until the page draws `text` (on the canvas or over it, as the ad
  // stand-in is).
  // Waits until `text` is painted: since recordTexts() when that was called
  // (before the action that paints it, which may paint at once), else from now.
  async recordTexts() {
    await this.page.evaluate(() => { window.__texts = []; });
  }

  async waitForDrawn(text) {
    await this.page.evaluate(() => { if (!window.__texts) window.__texts = []; });
    await this.page.waitForFunction((t) => window.__texts.includes(t), text,
                                    { timeout: 15000, polling: 'raf' });
    await this.page.evaluate(() => { window.__texts = null; });
  }

  // Raw touch events, for more than one finger and for a finger held down:
  // `points` ({x, y, id}) are the fingers on the screen after a touchStart,
  // and the fingers lifted by a touchEnd.
  async touch(type, points) {
    if (!this.cdp) this.cdp = await this.context.newCDPSession(this.page);
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }

  async centre(clipPath) {
    const c = await this.page.evaluate((p) => window.tobrinTest.centre(p), clipPath);
    check(!c.error, 'no centre for ' + clipPath + ': ' + c.error);
    return c;
  }

  // A finger on the clip at PATH (touch events through the browser's input).
  async tap(clipPath) {
    const c = await this.centre(clipPath);
    await this.page.touchscreen.tap(c.x, c.y);
  }

  // Waits for `ms` of game time (the page runs on real time).
  async wait(ms) {
    const t0 = (await this.dump()).t;
    await this.page.waitForFunction((until) => window.tobrinTest.dump().t >= until, t0 + ms,
                                    { timeout: ms + 15000, polling: 20 });
  }

  // The texts on the canvas now (after a few frames), joined by spaces.
  async drawnText() {
    await this.page.evaluate(() => new Promise((r) => requestAnimationFrame(() =>
      requestAnimationFrame(() => requestAnimationFrame(r)))));
    return this.page.evaluate(() => window.__shown.join(' ').replace(/\s+/g, ' '));
  }

  // A screenshot for people, and a pixel check for the test: the canvas is
  // not one flat colour.
  async shot(name, captions) {
    await this.page.screenshot({ path: path.join(SHOTS, name + '.png') });
    const pixels = await this.page.evaluate(() => {
      const c = window.tobrinTest.picture();
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < data.length; i += 4 * 7) {
        const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      let top = 0;
      let all = 0;
      for (const n of counts.values()) { top = Math.max(top, n); all += n; }
      return { colours: counts.size, other: 1 - top / all };
    });
    check(pixels.colours >= 3 && pixels.other >= 0.0005,
          name + ': the canvas is blank (' + JSON.stringify(pixels) + ')');
    const text = await this.drawnText();
    for (const caption of captions)
      check(text.includes(caption), name + ': "' + caption + '" is not drawn; drawn: ' +
            text.slice(0, 400));
  }

  // From the loader through the play page and the instructions to the level
  // choice, and on to level n's start page.
  async toLevelChoice() {
    await this.wait(3000);
    await this.tap('play_btn');
    await this.wait(100);
    await this.tap('next_btns');
    await this.wait(100);
  }

  async toLevelStart(n) {
    await this.toLevelChoice();
    await this.tap('L' + n);
    await this.wait(200);
  }

  noErrors() {
    check(this.errors.length === 0, 'console errors: ' + this.errors.join(' | '));
  }
}

// The milestones of a level's winning script, each a list of its commands.
function winScript(level) {
  const text = fs.readFileSync(path.join(ROOT, 'tests/level' + level + '/win.script'), 'utf8');
  const parts = [{ name: 'start', commands: [] }];
  for (const raw of text.split('\n')) {
    const line = raw.trim();
    if (line.startsWith('#@')) parts.push({ name: line.slice(2).trim(), commands: [] });
    else if (line && !line.startsWith('#')) parts[parts.length - 1].commands.push(line.split(/\s+/));
  }
  return parts;
}

// Plays the script's commands by touch up to the milestone `until`
// (included); returns the dump there. `before(command)` runs before each
// command (the words of its line).
async function playTo(game, parts, until, fps, before) {
  for (const part of parts) {
    if (part.name === until) return game.dump();
    for (const command of part.commands) {
      if (before) await before(command);
      const [cmd, ...args] = command;
      if (cmd === 'tap' || cmd === 'press') {
        // A finger can only tap: a press in the script is a tap on a clip
        // that answers the press (an inventory slot).
        check(args.length === 1, 'the browser plays only taps at paths: ' + command.join(' '));
        await game.tap(args[0]);
      } else if (cmd === 'wait') {
        await game.wait(Number(args[0]));
      } else if (cmd === 'step') {
        await game.wait(Math.ceil(Number(args[0]) * 1000 / fps));
      } else if (cmd === 'key' && args[0] === 'back') {
        await game.page.keyboard.press('Escape');
      } else if (cmd !== 'dump' && cmd !== 'tree') {
        throw new Failure('not played in the browser: ' + command.join(' '));
      }
    }
  }
  throw new Failure('no milestone ' + until);
}

// The progress fields of a level in two dumps that must agree.
const PROGRESS = ['OBJECTTAKE_ARR', 'HIT_ARR', 'GAME_Arr', 'COMPLETE_ARR1', 'COMPLETE_ARR5'];
function sameProgress(before, after, what) {
  for (const field of PROGRESS)
    check(JSON.stringify(after.level[field]) === JSON.stringify(before.level[field]),
          what + ': ' + field + ' not restored: ' + JSON.stringify(before.level[field]) + ' -> ' +
          JSON.stringify(after.level[field]));
}

// Every key of the page's origin with its value.
const allStored = (page) => page.evaluate(() => {
  const out = {};
  for (let i = 0; i < localStorage.length; ++i) {
    const k = localStorage.key(i);
    out[k] = localStorage.getItem(k);
  }
  return out;
});

const FPS = JSON.parse(fs.readFileSync(path.join(ROOT, 'assets/shell/main.json'), 'utf8')).stage.fps;

// ------------------------------------------------------------ the tests

const tests = {
  // Loads with no console error; the loader, the level choice, a scene with a
  // zoom view open and the final page are drawn with their captions; level 1
  // is won by touch. The page is hidden for 2 s just after the end-of-level
  // interstitial appeared: as after the driver's away, wait and back, the
  // break ends while away and the final page shows on the return, with the
  // score of the hide and no music.
  async 'level 1 won by touch, hidden as its last ad shows, screens drawn'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.shot('1-loader', ['Loading']);
    const parts = winScript(1);
    let zoomShot = false;
    // the tap on the door, after which the ad break comes
    const doorTap = parts[parts.findIndex((p) => p.name === 'door-used') - 1].commands.at(-1).join(' ');
    await playTo(game, parts, 'door-used', FPS, async (command) => {
      // The first item put to use: its zoom view (the wall cabinet) is open.
      if (!zoomShot && command.join(' ') === 'press level.PAN_MC.CONT_MC.md23') {
        zoomShot = true;
        await game.shot('3-zoom-view', ['a lock with a small iron keyhole']);
      }
      // the ad's words are painted however soon after the tap it comes
      if (command.join(' ') === doorTap) await game.recordTexts();
    });
    check(zoomShot, 'the zoom view of the wall cabinet was not reached');
    await game.waitForDrawn(INTERSTITIAL);
    // Nothing of the page's own words over the full-page ad, for most of a
    // second (the door's account settles under it): neither that line nor
    // the busy sign (the ad is what holds the game).
    const over = await game.page.evaluate(() => new Promise((done) => {
      const seen = new Set();
      const t0 = performance.now();
      const look = () => {
        for (const id of ['feedback', 'busy']) {
          const el = document.getElementById(id);
          if (!el.hidden) seen.add(id + ': ' + el.textContent);
        }
        if (performance.now() - t0 < 800) requestAnimationFrame(look);
        else done([...seen]);
      };
      look();
    }));
    check(over.length === 0, 'words over the full-page ad: ' + JSON.stringify(over));
    await game.recordSounds();
    await game.setHidden(true);
    const away = await game.dump();
    await game.page.waitForTimeout(2000);
    await game.setHidden(false);
    const back = await game.dump();
    check(back.level && back.level.label === 'FinalPage',
          'not on the final page at the return: ' + JSON.stringify(back.level && back.level.label));
    await game.wait(1500);
    const dump = await game.dump();
    check(dump.level.Score === away.level.Score,
          'the score moved after the hide: ' + away.level.Score + ' -> ' + dump.level.Score);
    const music = (await game.sounds()).filter((e) => e.play === 'bgSound');
    check(music.length === 0, 'the music started again on the final page');
    check(dump.main.GAME_LEVEL1_END === true, 'GAME_LEVEL1_END is not set: ' + JSON.stringify(dump.main));
    await game.shot('4-final-page', ['Next level', 'Play again', 'total score']);
    game.noErrors();
  },

  async 'level choice drawn'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.toLevelChoice();
    const d = await game.dump();
    check(d.screen === 'a4', 'not on the level choice: ' + d.screen);
    await game.shot('2-level-choice', ['Choose a level']);
    game.noErrors();
  },

  // A reload in the middle of level 1: its start page offers Continue, which
  // brings the saved state back.
  async 'reload mid-level continues'(context, base) {
    const game = await new GamePage(context, base).open();
    const parts = winScript(1);
    const before = await playTo(game, parts, 'lock-5.3-open', FPS);
    await game.reload();
    await game.toLevelStart(1);
    const text = await game.drawnText();
    check(text.includes('Continue'), 'no Continue after the reload; drawn: ' + text.slice(0, 300));
    await game.tap('level.loadbtn');
    await game.wait(200);
    sameProgress(before, await game.dump(), 'after the reload');
    const stored = await game.page.evaluate((k) => localStorage.getItem(k), STORE_1);
    check(stored && stored.startsWith('{'), 'no record under ' + STORE_1);
    game.noErrors();
  },

  // The page hidden and shown: the app is away while hidden (the level's
  // timers stand still, no frame moves the game on) and the time spent hidden
  // reaches the game on the return; a pagehide after the hide sends the app
  // away no second time (one stop of the sounds) and the hidden time counts
  // from the first hide. The hint then opens the walkthrough in a new tab.
  async 'hidden time reaches the game, a double hide, hint opens a tab'(context, base) {
    const game = await new GamePage(context, base).open();
    await playTo(game, winScript(1), 'playing', FPS);
    await game.wait(1500);
    await game.recordSounds();
    const { at: hiddenAt, dump: away } = await game.setHidden(true, true);
    check(away.main.GAME_DEACTIVE === true, 'GAME_DEACTIVE not set when hidden');
    await game.page.waitForTimeout(1000);
    await game.page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide',
                                                                               { persisted: true })));
    await game.page.waitForTimeout(1500);
    const stillAway = await game.dump();
    const stops = (await game.sounds()).filter((e) => e.stop).length;
    check(stops === 1, 'the app was sent away ' + stops + ' times (stops of the sounds)');
    check(stillAway.t === away.t, 'the game ran on while hidden: ' + away.t + ' -> ' + stillAway.t);
    check(stillAway.level.TIMECNT === away.level.TIMECNT,
          'the countdown ran while hidden: ' + away.level.TIMECNT + ' -> ' + stillAway.level.TIMECNT);
    // read at the show itself: a frame after it would add its own time
    const { at: shownAt, dump: back } = await game.setHidden(false, true);
    const fed = back.t - away.t;
    const hidden = shownAt - hiddenAt;
    check(fed >= hidden - 20 && fed <= hidden + 40,
          'the return fed ' + fed + ' ms of the ' + Math.round(hidden) + ' ms hidden');
    check(back.main.GAME_DEACTIVE === false, 'GAME_DEACTIVE still set when shown');
    await game.wait(2500);
    const later = await game.dump();
    check(later.level.TIMECNT < back.level.TIMECNT,
          'the countdown did not go on (' + back.level.TIMECNT + ', ' + later.level.TIMECNT + ')');

    const popup = context.waitForEvent('page', { timeout: 10000 });
    await game.tap('level.HINT_BTN');
    const tab = await popup;
    await tab.waitForLoadState();
    const walkthrough1 = new URL('walkthrough/level1.html', base).href;
    check(tab.url() === walkthrough1, 'the hint opened ' + tab.url());
    check(await tab.evaluate(() => window.opener === null), 'the new tab has an opener');
    await tab.close();
    game.noErrors();
  },

  // The back key in level 1, the page hidden before the exit dialog's 700 ms
  // step and shown 2 s later: as after the driver's away, wait and back, the
  // dialog is up and the level runs behind it (the countdown goes on, the
  // music plays, the app is not left deactivated).
  async 'hidden while the exit dialog is due'(context, base) {
    const game = await new GamePage(context, base).open();
    await playTo(game, winScript(1), 'playing', FPS);
    await game.wait(1500);
    await game.recordSounds();
    await game.page.keyboard.press('Escape');
    await game.wait(300);
    await game.setHidden(true);
    await game.page.waitForTimeout(2000);
    await game.setHidden(false);
    const back = await game.dump();
    check(back.main.GAME_DEACTIVE === false, 'GAME_DEACTIVE set after the return');
    await game.wait(2500);
    const later = await game.dump();
    const dialog = await game.page.evaluate(() => window.tobrinTest.centre('ext_level.exNo'));
    check(!dialog.error, 'the exit dialog is not up: ' + dialog.error);
    check(later.main.GAME_DEACTIVE === false, 'GAME_DEACTIVE set again after the return');
    check(later.level.TIMECNT < back.level.TIMECNT,
          'the countdown stood still behind the dialog (' + back.level.TIMECNT + ', ' +
          later.level.TIMECNT + ')');
    const sounds = await game.sounds();
    const last = sounds[sounds.length - 1];
    check(last && last.play === 'bgSound', 'the music is not on: ' + JSON.stringify(sounds));
    game.noErrors();
  },

  // A window that is not 16:9, at three device pixels to the CSS pixel (see
  // CONTEXTS): the stage is stretched to it, and each tap lands on what it
  // aims at (x scaled by the width ratio, y by the height ratio), the
  // inventory at the bottom edge included.
  async 'taps land at another shape and density 3'(context, base) {
    const game = await new GamePage(context, base).open();
    const shape = await game.page.evaluate(() => {
      const c = window.tobrinTest.canvas();
      return { w: c.width, h: c.height, dpr: window.devicePixelRatio };
    });
    check(shape.dpr === 3 && shape.w === 2700 && shape.h === 2100,
          'not the window asked for: ' + JSON.stringify(shape));
    const d = await playTo(game, winScript(1), 'hotspot-1.2-unlocked', FPS);
    check(d.level.OBJECTTAKE_ARR[23][1] === 1 && d.level.COMPLETE_ARR1[1] === 1 &&
          d.level.HIT_ARR[9] === 1 && d.level.GAME_Arr.length === 0,
          'the taps did not play hotspot 1.1: ' + JSON.stringify(d.level));
    await game.shot('5-another-shape', []);
    game.noErrors();
  },

  // Game time keeps to wall time over several seconds (the clock neither
  // runs fast nor slow), and a frame stalled for 2 s moves the game on by a
  // quarter of a second.
  async 'game time against wall time, a stalled frame'(context, base) {
    const game = await new GamePage(context, base).open();
    const run = await game.page.evaluate(async () => {
      const t0 = window.tobrinTest.dump().t;
      const w0 = performance.now();
      await new Promise((r) => setTimeout(r, 5000));
      return { game: window.tobrinTest.dump().t - t0, wall: performance.now() - w0 };
    });
    // The frames' own time stamps, which the page feeds, may drift from the
    // page's clock by a little.
    check(run.game <= run.wall * 1.02 + 50 && run.game >= run.wall * 0.8,
          'game time ' + run.game + ' ms in ' + Math.round(run.wall) + ' ms of wall time');
    const stall = await game.page.evaluate(async () => {
      const frame = () => new Promise((r) => requestAnimationFrame(r));
      await frame();
      const t0 = window.tobrinTest.dump().t;
      const until = performance.now() + 2000;
      while (performance.now() < until) { /* the page stalls */ }
      // the page's next frame: it may come an animation frame after this one
      let t1 = t0;
      for (let k = 0; k < 5 && t1 === t0; ++k) {
        await frame();
        t1 = window.tobrinTest.dump().t;
      }
      return { game: t1 - t0, after: performance.now() - until };
    });
    check(stall.game >= 250 && stall.game <= 250 + stall.after + 40,
          'a 2 s stall moved the game on by ' + stall.game + ' ms');
    game.noErrors();
  },

  // Two fingers on the play page's button: the second finger's press is
  // ignored and its lift taps nothing; the first finger's lift taps.
  async 'two fingers'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.wait(3000);
    const before = await game.dump();
    const p = await game.centre('play_btn');
    const one = { x: p.x, y: p.y, id: 1 };
    const two = { x: p.x + 4, y: p.y + 4, id: 2 };
    await game.touch('touchStart', [one]);
    await game.touch('touchStart', [one, two]);
    await game.touch('touchEnd', [two]);  // on the button
    await game.wait(300);
    const held = await game.dump();
    check(held.screen === before.screen, 'the second finger\'s lift tapped: ' + before.screen +
          ' -> ' + held.screen);
    await game.touch('touchEnd', [one]);
    await game.wait(300);
    const after = await game.dump();
    check(after.screen !== before.screen, 'the first finger\'s lift did not tap');
    game.noErrors();
  },

  // A finger put down on the game before a full-screen ad appears (the back
  // key shows the interstitial) and lifted over the ad taps nothing under it;
  // nor does a tap on the ad (before the exit dialog comes up behind it),
  // which the page says is on the ad.
  async 'a press under an ad'(context, base) {
    const game = await new GamePage(context, base).open();
    await playTo(game, winScript(1), 'playing', FPS);
    await game.wait(1500);
    const p = await game.centre('level.RightBtn');
    const finger = { x: p.x, y: p.y, id: 1 };
    await game.touch('touchStart', [finger]);
    const key = (await game.dump()).t;
    await game.recordTexts();
    await game.page.keyboard.press('Escape');
    await game.waitForDrawn(INTERSTITIAL);
    await game.touch('touchEnd', [finger]);
    await game.wait(100);
    check((await game.dump()).level.CFRAME === 1, 'the lift under the ad reached the game');
    await game.page.touchscreen.tap(p.x, p.y);
    const tapped = await game.dump();
    check(tapped.t - key < 700, 'the exit dialog was due before the tap on the ad (' + (tapped.t - key) +
          ' ms after the key)');
    await game.wait(100);
    const d = await game.dump();
    check(d.level.CFRAME === 1, 'the tap on the ad reached the game: scene ' + d.level.CFRAME);
    // ... and says so, not as a tap on the game.
    const said = await game.page.evaluate(() => document.getElementById('feedback').textContent);
    check(said.startsWith('The advertisement covers the game'), 'the tap on the ad said: ' + said);
    game.noErrors();
  },

  // The browser's back button is the back key while the game runs: the exit
  // dialog opens, the page stays, and the next back opens it again; once the
  // game has closed, back leaves the page. Backspace is no back key (before
  // the loader has started the back key quits).
  async 'back button is the back key'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.page.keyboard.press('Backspace');
    await game.page.waitForTimeout(300);
    check(!(await game.dump()).quit, 'Backspace quit the game');
    await game.wait(3000);
    const gameUrl = game.page.url();
    for (let round = 1; round <= 2; ++round) {
      await game.page.goBack();
      await game.wait(400);
      const d = await game.dump();
      check(game.page.url() === gameUrl, 'back ' + round + ' left the page for ' + game.page.url());
      check(d.main.BackPressed === true, 'back ' + round + ' opened no exit dialog');
      await game.tap(round === 1 ? 'ext_level.exNo' : 'ext_level.exYes');
      if (round === 1) {
        await game.wait(300);  // in game time: frames may come slowly
        check((await game.dump()).main.BackPressed === false, 'no left the dialog up');
      }
    }
    await game.page.waitForFunction(() => document.getElementById('message').textContent
      .includes('The game has closed'), null, { timeout: 5000 });
    await game.page.goBack();
    check(game.page.url() !== gameUrl, 'back after the game closed stayed on the page');
    game.noErrors();
  },

  // The site's own pages: the privacy link of How to play opens the privacy
  // page; each level's walkthrough page is there, readable on a phone (one
  // column, no sideways scrolling) and names its level and its five scenes.
  async 'privacy and walkthrough pages on the site'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.wait(3000);
    await game.tap('play_btn');
    await game.wait(100);
    await game.shot('how-to-play', ['How to play', 'grows by 7', 'starts again from 480',
                                    'Fluent Emoji Flat by Microsoft (MIT licence)',
                                    'Game Icons by game-icons.net contributors (CC BY 3.0)']);
    const popup = context.waitForEvent('page', { timeout: 10000 });
    await game.tap('PrivacyClip');
    const tab = await popup;
    await tab.waitForLoadState();
    check(tab.url() === new URL('privacy.html', base).href, 'the privacy link opened ' + tab.url());
    const privacy = await tab.evaluate(() => document.body.innerText);
    check(/local storage/.test(privacy) && /sends nothing/.test(privacy),
          'the privacy page does not say what is stored: ' + privacy.slice(0, 200));
    check(await shippedFont(tab), 'the privacy page is not in the shipped font');
    await tab.close();
    game.noErrors();

    const phone = await context.browser().newContext({ viewport: { width: 360, height: 640 },
                                                       isMobile: true, hasTouch: true });
    try {
      const page = await phone.newPage();
      for (let level = 1; level <= 4; ++level) {
        const address = new URL('walkthrough/level' + level + '.html', base).href;
        const response = await page.goto(address);
        check(response.ok(), address + ': ' + response.status());
        const seen = await page.evaluate(() => ({
          heading: document.querySelector('h1').textContent,
          scenes: [...document.querySelectorAll('h2')].map((h) => h.textContent),
          steps: document.querySelectorAll('ol li').length,
          // The steps are numbered through the page, list after list.
          numbered: [...document.querySelectorAll('ol')].every((ol, i, all) =>
            ol.start === 1 + all.slice(0, i).reduce((n, o) => n + o.children.length, 0)),
          taps: [...document.querySelectorAll('li')].some((li) => /level\.|^>/.test(li.textContent)),
          wide: document.documentElement.scrollWidth > window.innerWidth,
          font: parseFloat(getComputedStyle(document.querySelector('li')).fontSize),
        }));
        check(await shippedFont(page), address + ': not in the shipped font');
        check(seen.heading.startsWith('Level ' + level + ':'), address + ': heading ' + seen.heading);
        // Sections by scene in the order of play: every scene, each as often as it is visited.
        check(seen.scenes.every((s) => /^Scene [1-5]: /.test(s)) &&
                  new Set(seen.scenes.map((s) => s.slice(0, 7))).size === 5,
              address + ': scenes ' + JSON.stringify(seen.scenes));
        check(seen.numbered, address + ': steps not numbered through the page');
        check(!seen.taps, address + ': a step shows the taps it stands for');
        check(seen.steps >= 5, address + ': ' + seen.steps + ' steps');
        check(!seen.wide, address + ': wider than a phone');
        check(seen.font >= 16, address + ': text of ' + seen.font + ' px');
        if (level === 1) {
          await page.screenshot({ path: path.join(SHOTS, 'walkthrough-1-phone.png') });
        }
      }
    } finally {
      await phone.close();
    }
  },

  async 'broken asset files named on the page'(context, base) {
    const cases = [
      { file: 'assets/level1/scene2.json', answer: { status: 404, body: 'not here' },
        expect: ['assets/level1/scene2.json', '404'] },
      { file: 'assets/shell/loader.json',
        answer: { status: 200, contentType: 'application/json',
                  body: '{ "symbols": { "Loader": { "frames": "many" } } }' },
        expect: ['assets/shell/loader.json', 'Loader'] },
    ];
    // the JSON files are fetched when the library's pack cannot be used
    const noPack = siteFile(base, 'assets.pack');
    await context.route(noPack, (route) => route.fulfill({ status: 404, body: 'not here' }));
    for (const c of cases) {
      await context.route(base + c.file, (route) => route.fulfill(c.answer));
      const page = await context.newPage();
      await page.goto(base);
      const box = page.locator('#message');
      await box.waitFor({ state: 'visible', timeout: 15000 });
      const text = await box.textContent();
      for (const e of c.expect) check(text.includes(e), c.file + ': the message lacks "' + e + '": ' + text);
      await page.close();
      await context.unroute(base + c.file);
    }
    await context.unroute(noPack);
  },

  // A frame that changes a few boxes (the countdown's tick) paints only
  // their parts, and the canvas then shows what a whole paint of it shows;
  // so it does when the parts come from their pictures kept from the tick
  // before.
  async 'a tick painted in parts looks as painted whole'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.toLevelStart(1);
    await game.tap('level.play_btn');
    await game.wait(1500);
    let checked = 0;
    for (let k = 0; k < 3; ++k) {
      await game.page.evaluate(() => window.tobrinTest.frames());
      const copied = await game.page.evaluate(() => window.TLCanvas.partsCopied());
      await game.wait(2300);  // two ticks: the second's parts from the first's
      const frames = await game.page.evaluate(() => window.tobrinTest.frames());
      const parts = frames.filter((f) => f.painted > 0 && f.painted < 0.1);
      check(parts.length > 1, 'not two frames painted in parts: ' +
            JSON.stringify(frames.filter((f) => f.painted > 0)));
      check(await game.page.evaluate(() => window.TLCanvas.partsCopied()) > copied,
            'no part of a tick copied from its kept picture');
      // the canvas as the parts left it, against the same frame painted whole
      const differing = await unlikeAfresh(game);
      check(differing === 0, differing + ' pixels differ from the frame painted whole');
      ++checked;
    }
    check(checked === 3, 'checked ' + checked + ' ticks');
    game.noErrors();
  },

  // A tick's part is copied from its picture kept from the tick before only
  // while the boxes painted under the one that changed in it stay the same.
  // Hand-made boxes: a counter (its plate, its digits) and a label over it.
  async 'a tick\'s part copied only while what lies under its change stays'(context, base) {
    const game = await new GamePage(context, base).open();
    const counter = (digits, look = 'text', farTint = '#335577') => ({ unit: [1, 1], boxes: [
      { paint: 'room', x: 0, y: 0, w: 640, h: 360, wall: '#3a6e5a', floor: '#6b4a2b', pattern: 'bricks',
        floor_y: 300 },
      { paint: 'shape', x: 400, y: 200, w: 80, h: 60, look: 'item', r: 8, tint: farTint },
      { paint: 'shape', x: 100, y: 20, w: 120, h: 48, look, r: 6 },
      { paint: 'text', x: 140, y: 28, w: 40, h: 28, base: 50, text: digits, size: 23, bold: 1, look: 'text' },
      { paint: 'plate', x: 60, y: 26, w: 52, h: 32, look: 'plate' },
      { paint: 'text', x: 64, y: 28, w: 44, h: 28, base: 50, text: 'time', size: 23, look: 'plate' },
    ] });
    const part = [84, 4, 152, 80], far = [384, 184, 112, 92];
    const cases = [
      { what: 'the digits', next: counter('476'), parts: [part], copied: true },
      { what: 'the digits and a box elsewhere', next: counter('476', 'text', '#775533'), parts: [part, far],
        copied: true },
      { what: 'the digits and the plate under them', next: counter('476', 'button'), parts: [part],
        copied: false },
      // as on a screen come back to, whose room's picture is another's
      { what: 'the digits, their part kept with no room picture', next: counter('476'), parts: [part],
        copied: true, noRoom: true },
      // the next tick's part a little narrower (its digits), or wider than
      // the kept picture's few pixels more on each side (8 on this canvas)
      { what: 'the digits in a narrower part', next: counter('476'), parts: [[86, 5, 146, 78]], keptAt: part,
        copied: true },
      { what: 'the digits in a part wider than the kept picture', next: counter('476'), parts: [[79, 4, 157, 80]],
        keptAt: part, copied: false },
    ];
    for (const c of cases) {
      const got = await game.page.evaluate(async ([first, second, next, parts, keptAt, noRoom]) => {
        const T = window.TLCanvas;
        // the game's own frames leave the backend alone meanwhile
        window.TLCanvas = { ...T, isKept: () => true, draw() {}, drawParts: () => null };
        const idle = async () => {
          for (let k = 0; k < 2; k++) await new Promise((r) => requestIdleCallback(r));
        };
        const canvas = () => {
          const e = document.createElement('canvas');
          e.width = 1280;
          e.height = 720;
          const g = e.getContext('2d', { alpha: false });
          g.setTransform(2, 0, 0, 2, 0, 0);
          return g;
        };
        await idle();  // the page's own pictures made first (they would push ours out)
        let g, copied, icons;
        do {  // again while the page decodes an icon (a kept part is for the icons decoded then)
          icons = T.iconsReady();
          g = canvas();
          T.forget();
          T.draw(g, first);
          if (!noRoom) {
            await idle();  // the room's picture made
            T.draw(g, first);
          }
          T.drawParts(g, second, { reach: 16, parts: [keptAt] });
          await idle();  // the part's picture made
          copied = T.partsCopied();
          T.drawParts(g, next, { reach: 16, parts });
        } while (T.iconsReady() !== icons);
        const a = g.getImageData(0, 0, 1280, 720).data;
        T.forget();
        const whole = canvas();
        T.draw(whole, next);
        const b = whole.getImageData(0, 0, 1280, 720).data;
        window.TLCanvas = T;
        let differing = 0;  // as unlikeAfresh() counts them
        for (let i = 0; i < a.length; i += 4)
          if (Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]) > 6) ++differing;
        return { copied: T.partsCopied() > copied, differing };
      }, [counter('478'), counter('477'), c.next, c.parts, c.keptAt || c.parts[0], !!c.noRoom]);
      check(got.copied === c.copied, c.what + ': the part ' + (got.copied ? 'was' : 'was not') +
            ' copied from its kept picture');
      check(got.differing === 0, c.what + ': ' + got.differing + ' pixels differ from a whole paint');
    }
    game.noErrors();
  },

  // A scene come back to is shown by making the game canvas that kept its
  // picture the visible one, with the parts changed since (the counters)
  // painted on it, and looks as painted afresh; so do its ticks painted in
  // parts over it.
  async 'a scene come back to looks as painted afresh'(context, base) {
    const game = await new GamePage(context, base).open();
    // until the page is idle: an idle callback asked for now runs after the
    // page's (its pictures of the room and the ticks' parts made)
    const idle = () => game.page.evaluate(() => new Promise((done) => requestIdleCallback(() => done())));
    // to the kitchen (which must look as painted afresh) and back to the
    // hall, the frames logged from the tap back
    const toKitchenAndBack = async (back) => {
      await idle();
      await game.tap('level.RightBtn');
      await game.wait(1500);
      const kitchen = await unlikeAfresh(game);
      check(kitchen === 0, kitchen + ' pixels of the kitchen differ from it painted afresh');
      await idle();
      await game.page.evaluate(() => window.tobrinTest.frames());
      await game.tap('level.LeftBtn');
      await game.wait(back);
    };
    await game.toLevelStart(1);
    await game.tap('level.play_btn');
    await game.wait(1500);
    await toKitchenAndBack(300);
    let frames = await game.page.evaluate(() => window.tobrinTest.frames());
    const shown = frames.filter((f) => f.shown);
    check(shown.length === 1 && shown[0].overKept && !frames.some((f) => f.painted >= 1),
          'the scene come back to not shown from the canvas that kept it: ' + JSON.stringify(frames));
    let differing = await unlikeAfresh(game);
    check(differing === 0, differing + ' pixels differ from the scene painted afresh');
    // again, the hall shown from its canvas, then a tick painted in parts
    // over it
    await toKitchenAndBack(1200);
    frames = await game.page.evaluate(() => window.tobrinTest.frames());
    const at = frames.findIndex((f) => f.shown);
    check(at >= 0 && frames[at].overKept && frames.slice(at + 1).some((f) => f.painted > 0 && f.painted < 1),
          'the hall not shown from its canvas and then ticked in parts: ' + JSON.stringify(frames));
    differing = await unlikeAfresh(game);
    check(differing === 0, differing + ' pixels differ from the ticked scene painted afresh');
    // a come-back's layout is sent as a patch of the one its canvas keeps:
    // the kitchen's is, the hall's no longer (the next scene was painted on
    // its canvas), so that the page asks for the hall's whole
    const sameLayout = async (what) => {
      const [made, sent] = await game.page.evaluate(() => [window.tobrinTest.layout(), window.tobrinTest.gameLayout()]);
      delete made.number;
      check(JSON.stringify(made) === JSON.stringify(sent), what + ': the page\'s layout is not the game\'s');
    };
    await game.tap('level.RightBtn');
    await game.wait(1500);
    await game.tap('level.RightBtn');
    await game.wait(1500);
    for (const [what, kept] of [['the kitchen', true], ['the hall', false]]) {
      await idle();
      await game.page.evaluate(() => window.tobrinTest.frames());
      await game.tap('level.LeftBtn');
      await game.wait(300);
      frames = await game.page.evaluate(() => window.tobrinTest.frames());
      const back = frames.find((f) => f.shown || f.painted > 0);
      check(back && back.overKept === kept, what + ' come back to ' + (kept ? 'not ' : '') + 'shown from its canvas: ' +
            JSON.stringify(frames));
      await sameLayout(what);
      differing = await unlikeAfresh(game);
      check(differing === 0, what + ': ' + differing + ' pixels differ from it painted afresh');
    }
    // turned upright and back: each canvas cleared by its new size, twice;
    // the screen is then painted afresh, not its parts over a blank canvas
    const size = game.page.viewportSize();
    await game.page.setViewportSize({ width: size.height, height: size.width });
    await game.page.waitForTimeout(400);
    await game.page.setViewportSize(size);
    await game.wait(600);
    differing = await unlikeAfresh(game);
    check(differing === 0, 'turned upright and back: ' + differing + ' pixels differ from it painted afresh');
    game.noErrors();
  },

  // A screen away (kept on the canvas not on show) is painted up to the
  // counters that ticked meanwhile, once the page is idle; come back to, it
  // looks as painted afresh however that went: painted (nothing to paint on
  // the come-back), a tick after it (that tick painted then), its canvas
  // refusing it (the game not told: the come-back paints the counters), a
  // close-up opened over the hall and closed.
  async 'a screen away brought up to its counters looks as painted afresh'(context, base) {
    const game = await new GamePage(context, base).open();
    const idle = () => game.page.evaluate(() => new Promise((done) => requestIdleCallback(() => done())));
    // the next tick painted in parts on the canvas on show
    const tick = () => game.page.evaluate(() => new Promise((done) => {
      const poll = () => {
        if (window.tobrinTest.frames().some((f) => f.painted > 0 && f.painted < 1)) done();
        else setTimeout(poll, 10);
      };
      poll();
    }));
    await game.toLevelStart(1);
    await game.tap('level.play_btn');
    await game.wait(1500);
    await game.page.evaluate(() => window.tobrinTest.aheads());
    const cases = [
      { what: 'painted', away: 'level.RightBtn', back: 'level.LeftBtn', ahead: true, nothing: true },
      { what: 'a tick after it', away: 'level.RightBtn', back: 'level.LeftBtn', ahead: true, tickAfter: true },
      { what: 'its canvas refusing it', away: 'level.RightBtn', back: 'level.LeftBtn', refuse: true },
      { what: 'a close-up', away: 'level.Clip1.m3', back: 'level.DownBtn' },
    ];
    for (const c of cases) {
      await idle();
      await game.tap(c.away);
      await game.wait(300);
      if (c.refuse) {
        // the canvas takes no parts over a kept picture while the page is idle
        await game.page.evaluate(() => {
          const T = window.TLCanvas, ric = window.requestIdleCallback;
          window.__restore = () => { window.TLCanvas = T; window.requestIdleCallback = ric; };
          let idling = false;
          window.requestIdleCallback = (f, o) => ric((d) => {
            idling = true;
            try { f(d); } finally { idling = false; }
          }, o);
          window.TLCanvas = { ...T, drawParts: (g, l, r) => idling && r && r.over !== undefined ? null : T.drawParts(g, l, r) };
        });
      }
      await tick();
      await idle();
      const aheads = await game.page.evaluate(() => window.tobrinTest.aheads());
      if (c.ahead) check(aheads.some((a) => a.painted > 0), c.what + ': the screen away not painted: ' + JSON.stringify(aheads));
      if (c.refuse) {
        check(aheads.length > 0 && aheads.every((a) => a.painted === null), c.what + ': ' + JSON.stringify(aheads));
        await game.page.evaluate(() => window.__restore());
      }
      if (c.tickAfter) {
        // idle callbacks held: the tick is not painted on the screen away
        await game.page.evaluate(() => {
          const ric = window.requestIdleCallback, held = [];
          window.requestIdleCallback = (f) => held.push(f);
          window.__restore = () => { window.requestIdleCallback = ric; for (const f of held) ric(f); };
        });
        await tick();
      }
      await game.page.evaluate(() => window.tobrinTest.frames());
      await game.tap(c.back);
      await game.wait(200);
      const frames = await game.page.evaluate(() => window.tobrinTest.frames());
      if (c.tickAfter) await game.page.evaluate(() => window.__restore());
      const back = frames.find((f) => f.shown);
      check(back && back.overKept, c.what + ': not shown from its canvas: ' + JSON.stringify(frames));
      if (c.nothing !== undefined || c.tickAfter || c.refuse)
        check((back.painted === 0) === !!c.nothing, c.what + ': come back to, painted ' + back.painted);
      const differing = await unlikeAfresh(game);
      check(differing === 0, c.what + ': ' + differing + ' pixels differ from it painted afresh');
    }
    game.noErrors();
  },

  // A canvas the browser hands back blank (its context lost and restored):
  // the game's canvases and the ad layer are painted again, whole.
  async 'canvases restored blank are painted again'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.toLevelStart(1);
    await game.tap('level.play_btn');
    await game.wait(1500);
    await game.page.evaluate(() => {
      for (const c of document.querySelectorAll('#stage canvas')) {
        c.width = c.width;  // cleared, as a restored context is
        c.dispatchEvent(new Event('contextrestored'));
      }
    });
    await game.wait(1200);  // a countdown tick or more
    const differing = await unlikeAfresh(game);
    check(differing === 0, differing + ' pixels differ from the screen painted afresh');
    game.noErrors();
  },

  // A canvas's picture is painted over for a screen come back to only while
  // it shows that screen as it would be painted now: for the same screen
  // number, transform, size and unit, and with every icon it shows (or the
  // icons decoded since it was painted).
  async 'a canvas\'s picture no longer fit for its screen is not used'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.toLevelStart(1);
    await game.tap('level.play_btn');
    await game.wait(1500);  // the hall's icons decoded
    const got = await game.page.evaluate(async () => {
      const T = window.TLCanvas;
      // the game's own frames leave the backend alone meanwhile
      window.TLCanvas = { ...T, isKept: () => true, draw() {}, drawParts: () => null };
      const canvas = (scale) => {
        const e = document.createElement('canvas');
        e.width = 1280;
        e.height = 720;
        const g = e.getContext('2d', { alpha: false });
        g.setTransform(scale, 0, 0, scale, 0, 0);
        return g;
      };
      const layout = (number, unit = [1, 1], more = []) => ({ unit, number, boxes: [
        { paint: 'shape', x: 100, y: 20, w: 120, h: 48, look: 'button', r: 6 }, ...more] });
      const over = { reach: 16, parts: [[90, 10, 140, 68]], over: 9001 };
      const cases = [
        { what: 'the same screen', paint: (g) => T.draw(g, layout(9001)), use: true },
        { what: 'another transform', paint: (g) => { T.draw(g, layout(9001)); g.setTransform(1, 0, 0, 1, 0, 0); },
          use: false },
        { what: 'another unit', paint: (g) => T.draw(g, layout(9001, [1, 1.25])), use: false },
        { what: 'another screen painted since', paint: (g) => { T.draw(g, layout(9001)); T.draw(g, layout(9002)); },
          use: false },
        { what: 'painted in parts since for it', paint: (g) => {
          T.draw(g, layout(9000));
          T.drawParts(g, layout(9001), { reach: 16, parts: [[90, 10, 140, 68]] });
        }, use: true },
      ];
      const out = [];
      for (const c of cases) {
        const g = canvas(2);
        c.paint(g);
        out.push({ what: c.what, want: c.use, used: T.drawParts(g, layout(9001), over) !== null });
      }
      // painted while an icon it shows was still decoding (an icon of the
      // page's screen in a tint of its own is decoded anew), and that icon
      // decoded since
      const shown = window.tobrinTest.layout().boxes.find((b) => b.paint === 'picture' && b.icon);
      const icon = [{ paint: 'picture', x: 300, y: 100, w: 80, h: 80, icon: shown && shown.icon, tint: '#123457' }];
      const g = canvas(2);
      const ready = T.iconsReady();
      T.draw(g, layout(9001, [1, 1], icon));
      for (let k = 0; k < 200 && T.iconsReady() === ready; k++) await new Promise((r) => setTimeout(r, 10));
      out.push({ what: 'an icon decoded since (' + (shown && shown.icon) + ', ' + ready + ' then ' + T.iconsReady() +
                 ' decoded)', want: false,
                 used: T.iconsReady() === ready || T.drawParts(g, layout(9001, [1, 1], icon), over) !== null });
      T.draw(g, layout(9001, [1, 1], icon));
      out.push({ what: 'painted again with the icon', want: true,
                 used: T.drawParts(g, layout(9001, [1, 1], icon), over) !== null });
      window.TLCanvas = T;
      return out;
    });
    const wrong = got.filter((c) => c.used !== c.want);
    check(wrong.length === 0, 'used against its screen\'s picture when it should not be, or not when it should: ' +
          JSON.stringify(wrong));
    game.noErrors();
  },

  // A pack that is damaged or missing costs nothing but a trace line: the
  // page loads the JSON files and plays.
  async 'a damaged or missing pack falls back to the JSON files'(context, base) {
    const pack = siteFile(base, 'assets.pack');
    const bytes = fs.readFileSync(path.join(SITE, 'assets.pack'));
    bytes[bytes.length - 1] ^= 1;
    const cases = [
      { answer: { status: 200, contentType: 'application/octet-stream', body: bytes },
        trace: 'is not used (damaged: its bytes do not match its hash)' },
      { answer: { status: 404, body: 'not here' }, trace: 'is not used (it cannot be loaded: HTTP 404)' },
    ];
    for (const c of cases) {
      await context.route(pack, (route) => route.fulfill(c.answer));
      const game = await new GamePage(context, base).open();
      await game.toLevelStart(1);
      check(game.logs.filter((l) => l.startsWith('trace: the asset library\'s pack assets.pack?v=') &&
                                    l.includes(c.trace)).length === 1,
            'no single trace line for the pack: ' + JSON.stringify(game.logs));
      if (c.answer.status === 200) game.noErrors();  // a 404 is reported as an error
      await game.page.close();
      await context.unroute(pack);
    }
  },

  // A pack whose hash holds but one of whose bodies is bad is found out by
  // the time the game could take the player's first input: by the start,
  // for a symbol the first screen reads, else once the first frame is
  // drawn. The page then starts again on the JSON files, with the trace line.
  async 'a pack with a bad body found after the start falls back to the JSON files'(context, base) {
    const pack = siteFile(base, 'assets.pack');
    const bytes = fs.readFileSync(path.join(SITE, 'assets.pack'));
    for (const symbol of ['Main', 'L4_Clip5_m1']) {
      const forged = packWithNoFrames(bytes, symbol);
      await context.route(pack, (route) => route.fulfill({ status: 200, contentType: 'application/octet-stream',
                                                           body: forged }));
      const game = await new GamePage(context, base).open();
      await game.toLevelStart(1);
      const trace = 'is not used (damaged: symbol \'' + symbol + '\' has no frames): the JSON files are loaded';
      check(game.logs.filter((l) => l.startsWith('trace: the asset library\'s pack assets.pack?v=') &&
                                    l.includes(trace)).length === 1,
            symbol + ': no single trace line for the pack: ' + JSON.stringify(game.logs));
      game.noErrors();
      await game.page.close();
      await context.unroute(pack);
    }
    // A first input before the page is ever idle: the library is read whole
    // and checked before the tap reaches the game.
    const forged = packWithNoFrames(bytes, 'L4_Clip5_m1');
    await context.route(pack, (route) => route.fulfill({ status: 200, contentType: 'application/octet-stream',
                                                         body: forged }));
    const page = await context.newPage();
    const logs = [];
    page.on('console', (m) => logs.push(m.text()));
    await page.addInitScript(() => { window.requestIdleCallback = () => 0; });
    await page.goto(base + '?testhook');
    await page.waitForFunction(() => performance.getEntriesByName('tl-first-frame').length > 0);
    const refused = () => logs.filter((l) => l.includes('is not used (damaged: symbol \'L4_Clip5_m1\' has no frames)'));
    check(refused().length === 0, 'the pack refused before any input: ' + JSON.stringify(logs));
    await page.mouse.click(20, 20);
    await page.waitForFunction(() => window.tobrinTest && window.tobrinTest.ready(), null, { timeout: 15000 });
    check(refused().length === 1, 'the tap did not have the pack refused: ' + JSON.stringify(logs));
    await page.close();
    await context.unroute(pack);
  },

  // A damaged record: no Continue, the value kept aside, the game goes on.
  async 'damaged record kept aside'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.page.evaluate((k) => localStorage.setItem(k, '{"CFRAME": [1, '), STORE_1);
    await game.reload();
    await game.toLevelStart(1);
    // The start page's Continue button shows its unusable look and does nothing.
    await game.tap('level.loadbtn');
    await game.wait(200);
    const still = await game.dump();
    check(still.level.label === 'StartPage', 'Continue worked for a damaged record: ' +
          still.level.label);
    const kept = await game.page.evaluate(() => {
      const out = {};
      for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        out[k] = localStorage.getItem(k);
      }
      return out;
    });
    check(kept[STORE_1 + '.bad-1'] === '{"CFRAME": [1, ', 'the damaged value is not kept aside: ' +
          JSON.stringify(kept));
    check(game.logs.some((l) => l.startsWith('trace: ') && l.includes('damaged')),
          'no trace line for the damaged record');
    await game.tap('level.play_btn');
    await game.wait(200);
    const playing = await game.dump();
    check(playing.level && playing.level.label !== 'StartPage', 'the level did not start');
    game.noErrors();
  },

  // The page says what a tap did when nothing in sight changes or the game
  // refuses it, for about two seconds, over none of the game's buttons; a
  // tap that shows its own effect gets no line; a fly-in shows the busy sign,
  // and a tap during it is said at once.
  async 'the page says what a refused tap did'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.toLevelStart(1);
    await game.tap('level.play_btn');
    await game.wait(300);
    const shown = () => game.page.evaluate(() => {
      const el = document.getElementById('feedback');
      const busy = document.getElementById('busy');
      const r = el.getBoundingClientRect();
      return { line: el.hidden ? '' : el.textContent, busy: !busy.hidden,
               box: { x: r.left, y: r.top, w: r.width, h: r.height } };
    });
    const waitFor = (what, ms) => game.page.waitForFunction(what, null, { timeout: ms, polling: 20 });
    // Taken: the item flies in (busy); a tap meanwhile is said at once.
    await game.tap('level.Clip1.obj23_0');
    await game.tap('level.RightBtn');
    await waitFor(() => document.getElementById('feedback').textContent ===
                        'A moment: the game is busy.', 300);
    await waitFor(() => !document.getElementById('busy').hidden, 2000);
    // the sign and the line: clear of the counters and of each other, their
    // words inside their boxes and the stage, never under 12 px, their lines
    // as high as the game laid them out (together the box's height inside
    // its padding)
    const signs = await game.page.evaluate(() => ['busy', 'feedback'].map((id) => {
      const el = document.getElementById(id);
      const r = el.getBoundingClientRect();
      const style = getComputedStyle(el);
      const lines = [...el.children].reduce((h, s) => h + s.getBoundingClientRect().height, 0);
      const inside = r.height - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
      return { id: id, shown: !el.hidden, fits: el.scrollHeight <= el.clientHeight + 1,
               lines: lines, inside: inside,
               px: parseFloat(el.style.fontSize), x: r.left, y: r.top, w: r.width, h: r.height,
               font: getComputedStyle(el).fontFamily,
               shipped: document.fonts.check('16px "Atkinson Hyperlegible"', el.textContent || 'a') };
    }));
    const canvasBox = await game.page.evaluate(() => {
      const r = document.querySelector('canvas').getBoundingClientRect();
      return { x: r.left, y: r.top, w: r.width, h: r.height };
    });
    for (const b of signs.filter((b) => b.shown)) {
      check(b.fits && b.px >= 12, b.id + ' words cut or small: ' + JSON.stringify(b));
      check(Math.abs(b.lines - b.inside) <= 1, b.id + ' lines not as high as laid out: ' + JSON.stringify(b));
      check(/^"?Atkinson Hyperlegible"?,/.test(b.font) && b.shipped,
            b.id + ' not in the shipped font: ' + JSON.stringify(b));
      check(b.y >= canvasBox.y - 1 && b.y + b.h <= canvasBox.y + canvasBox.h + 1,
            b.id + ' leaves the stage: ' + JSON.stringify(b));
      for (const clip of ['level.TimeTxt', 'level.Scoretxt']) {
        const c = await game.centre(clip);
        check(!(c.x >= b.x - 40 && c.x <= b.x + b.w + 40 && c.y >= b.y - 20 && c.y <= b.y + b.h + 20),
              b.id + ' lies over the counter ' + clip + ': ' + JSON.stringify(b));
      }
    }
    if (signs.every((b) => b.shown)) {
      const [a, b] = signs;
      check(a.x >= b.x + b.w || b.x >= a.x + a.w || a.y >= b.y + b.h || b.y >= a.y + a.h,
            'the busy sign and the line overlap: ' + JSON.stringify(signs));
    }
    check((await game.dump()).level.CFRAME === 1, 'the tap held reached the game');
    // The take shows itself: no line once the held tap's has gone.
    await waitFor(() => document.getElementById('feedback').hidden, 3500);
    check((await shown()).line === '', 'a line after a take: ' + (await shown()).line);
    // A lock tapped with nothing picked: refused, said on the page.
    await game.tap('level.Clip1.m3');
    await game.wait(600);
    await game.tap('level.Clip1.m3.m3_1.hitMc');
    await waitFor(() => !document.getElementById('feedback').hidden, 2000);
    const refused = await shown();
    check(refused.line === 'Nothing happens: pick an item you carry first, then tap here.',
          'the refused tap said: ' + refused.line);
    await game.page.screenshot({ path: path.join(SHOTS, '5-feedback-line.png') });
    // Clear of every button a finger can reach now.
    for (const clip of ['level.DownBtn', 'level.Clip1.m3.m3_1.hitMc', 'level.HOME_BTN',
                        'level.MUTE_BTN', 'level.HINT_BTN']) {
      const c = await game.centre(clip);
      const b = refused.box;
      check(!(c.x >= b.x && c.x <= b.x + b.w && c.y >= b.y && c.y <= b.y + b.h),
            'the line covers ' + clip + ': ' + JSON.stringify(b));
    }
    // The wrong item: refused too.
    await game.tap('level.PAN_MC.CONT_MC.md23');
    await game.wait(300);
    await game.tap('level.Clip1.m3.m3_1.hitMc');
    await waitFor(() => document.getElementById('feedback').textContent ===
                        'The small iron key does not fit here.', 2000);
    // About two seconds later it has gone.
    await waitFor(() => document.getElementById('feedback').hidden, 3500);
    game.noErrors();
  },
  // Two tabs of one browser: tab B waits on level 1's start page while tab A
  // is opened, plays to the 5.3 lock and is closed; then B is closed. B must
  // not write its old record back: Continue in a new tab brings A's
  // progress. B says the game is open elsewhere and takes no tap.
  async 'a tab left open does not undo another'(context, base) {
    const b = await new GamePage(context, base).open();
    await b.toLevelStart(1);
    const a = await new GamePage(context, base).open();
    const played = await playTo(a, winScript(1), 'lock-5.3-open', FPS);
    await a.page.close({ runBeforeUnload: true });
    // What a tab writes reaches the others a moment later.
    await b.page.waitForFunction((k) => localStorage.getItem(k) !== null, STORE_1);
    const saved = JSON.parse(await b.page.evaluate((k) => localStorage.getItem(k), STORE_1));
    check(saved.Score >= played.level.Score, 'tab A did not save: ' + JSON.stringify(saved));
    const said = await b.page.locator('#message').textContent();
    check(said.includes('open in another tab'), 'tab B does not say the game is open elsewhere: ' +
          JSON.stringify(said));
    const t = (await b.dump()).t;
    await b.tap('level.play_btn');
    await b.page.waitForTimeout(300);
    const stillB = await b.dump();
    check(stillB.t === t && stillB.level.label === 'StartPage', 'tab B still plays');
    await b.page.close({ runBeforeUnload: true });
    await new Promise((r) => setTimeout(r, 500));  // anything B wrote has landed

    const c = await new GamePage(context, base).open();
    await c.toLevelStart(1);
    await c.tap('level.loadbtn');
    await c.wait(200);
    const after = await c.dump();
    sameProgress(played, after, 'Continue after both tabs closed');
    check(after.level.Score >= played.level.Score, 'the score went back: ' + after.level.Score);
    for (const g of [a, b, c]) g.noErrors();
  },

  // The same rule when no storage event came (a tab frozen in the background
  // misses it): another tab's mark written from this page itself, which
  // tells this page nothing, and then a save. The save itself must find the
  // mark and write nothing; the page says why.
  async 'an older tab writes nothing at its save'(context, base) {
    const OWNER = 'tobrin-lodge.tab';
    const NEWER = 'tab-newer';
    const stored = (game) => game.page.evaluate(() => {
      const out = {};
      for (let i = 0; i < localStorage.length; ++i)
        out[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
      return out;
    });
    const toldElsewhere = (game) => game.page.waitForFunction(() => document.getElementById('message')
      .textContent.includes('open in another tab'), null, { timeout: 5000 }).catch(() => {});
    const pickUpAndGoHome = async (game) => {
      await game.tap('level.Clip1.obj23_0');
      await game.wait(1200);
      await game.tap('level.HOME_BTN');
      await game.wait(300);
      await game.tap('level.HomeMc.hmeYesBtn');
    };
    // Each case: how the page gets to the write, what the newer tab's
    // record is meanwhile, the write, and the trace of its refusal.
    const cases = [
      { what: 'a save (a pick-up, then home)', saved: false,
        write: pickUpAndGoHome, trace: 'not saved: ' + STORE_1 },
      { what: 'Play clearing the record read at start', saved: true,
        write: (game) => game.tap('level.play_btn'), trace: 'not removed: ' + STORE_1 },
    ];
    for (const c of cases) {
      const game = await new GamePage(context, base).open();
      await game.page.evaluate(() => localStorage.clear());
      await game.reload();
      await game.toLevelStart(1);
      if (c.saved) {  // a record of this page's own, read again at start
        await game.tap('level.play_btn');
        await game.wait(300);
        await pickUpAndGoHome(game);
        await game.wait(300);
        check((await stored(game))[STORE_1], c.what + ': no record saved first');
        await game.reload();
        await game.toLevelStart(1);
      } else {
        await game.tap('level.play_btn');
        await game.wait(300);
      }
      const before = await stored(game);
      check(before[OWNER] && before[OWNER] !== NEWER, c.what + ': the page keeps no mark');
      // The newer tab's mark and progress, written from this page itself:
      // no storage event tells this page.
      const newer = { ...before, [OWNER]: NEWER, [STORE_1]: '{"newer": "progress"}' };
      await game.page.evaluate((all) => {
        for (const [k, v] of Object.entries(all)) localStorage.setItem(k, v);
      }, newer);
      check(!(await game.page.locator('#message').textContent()).includes('open in another tab'),
            c.what + ': the page was told at the mark, not at the write');
      // once the page has stopped (inside the tap's call), nothing more is
      // painted or played: not even that tap's frame
      await game.page.evaluate(() => {
        window.afterStop = [];
        const stoppedNow = () => !document.getElementById('message').hidden;
        for (const n of ['draw', 'drawParts']) {
          const f = window.TLCanvas[n];
          window.TLCanvas[n] = function (...a) {
            if (stoppedNow()) window.afterStop.push(n);
            return f.apply(this, a);
          };
        }
        const play = window.TLSound.play;
        window.TLSound.play = function (...a) {
          if (stoppedNow()) window.afterStop.push('sound ' + a[0]);
          return play.apply(this, a);
        };
      });
      await c.write(game);
      await toldElsewhere(game);  // the page stops at the refusal: its game time stands still
      await game.page.waitForTimeout(300);
      const late = await game.page.evaluate(() => window.afterStop);
      check(late.length === 0, c.what + ': after the stop the page went on: ' + JSON.stringify(late));
      const after = await stored(game);
      const sorted = (o) => JSON.stringify(Object.keys(o).sort().map((k) => [k, o[k]]));
      check(sorted(after) === sorted(newer),
            c.what + ': the older tab wrote: ' + JSON.stringify(after));
      const said = await game.page.locator('#message').textContent();
      check(said.includes('open in another tab'), c.what +
            ': the page does not say the game is open elsewhere: ' + JSON.stringify(said));
      check(game.logs.some((l) => l.includes(c.trace)), c.what + ': no trace "' + c.trace + '"');
      game.noErrors();
      await game.page.close();
    }
  },

  // Storage that throws (a damaged profile, a blocking setting, a full
  // quota) costs the save, not the game: the page starts, says on the page
  // that progress will not be kept, and a level is played and saved without
  // an error. Each case on its own browser profile.
  async 'failing storage never stops the game'(context, base) {
    const fail = (what) => {
      const boom = () => { throw new DOMException('refused', what.name); };
      const proto = Storage.prototype;
      for (const m of what.methods) proto[m] = boom;
      if (what.length) Object.defineProperty(proto, 'length', { configurable: true, get: boom });
      if (what.storage) Object.defineProperty(window, 'localStorage', { configurable: true, get: boom });
    };
    const cases = [
      { name: 'SecurityError', storage: true, methods: [], notice: true, viewport: { width: 844, height: 390 } },
      { name: 'SecurityError', methods: ['getItem', 'setItem', 'removeItem', 'key'], length: true,
        notice: true, trace: 'cannot be read' },
      { name: 'SecurityError', methods: ['key'], length: true, notice: true, trace: 'cannot be read' },
      { name: 'SecurityError', methods: ['getItem'], record: true, notice: true,
        trace: 'cannot be read' },
      { name: 'QuotaExceededError', methods: ['setItem'], notice: true, trace: 'refuses writes' },
      // A record saved before; Play clears it.
      { name: 'SecurityError', methods: ['removeItem'], record: true, notice: false,
        trace: 'cannot remove ' + STORE_1 },
    ];
    for (const c of cases) {
      const what = c.name + ' from ' + [c.storage ? 'localStorage' : '', ...c.methods,
                                        c.length ? 'length' : ''].filter(Boolean).join(', ');
      const profile = await context.browser().newContext({ viewport: c.viewport || { width: 1280, height: 720 },
                                                           hasTouch: true });
      try {
        await profile.addInitScript(recordDrawnText);
        if (c.record) {
          const first = await new GamePage(profile, base).open();
          await first.toLevelStart(1);
          await first.tap('level.play_btn');
          await first.wait(200);
          await first.setHidden(true);
          check(await first.page.evaluate((k) => localStorage.getItem(k) !== null, STORE_1),
                what + ': no record saved to start with');
          await first.page.close();
        }
        await profile.addInitScript(fail, c);
        const game = await new GamePage(profile, base).open();
        await game.toLevelStart(1);
        await game.tap('level.play_btn');
        await game.wait(1500);
        const playing = await game.dump();
        check(playing.level.label !== 'StartPage' && playing.level.Score > 0,
              what + ': the level does not play: ' + JSON.stringify(playing.level.label));
        await game.setHidden(true);  // saves
        await game.setHidden(false);
        await game.wait(1100);
        const notice = await game.page.locator('#notice');
        check(await notice.isVisible() === c.notice, what + ': the notice is ' +
              (c.notice ? 'not shown' : 'shown: ' + await notice.textContent()));
        if (c.notice) {
          check((await notice.textContent()).includes('will not be saved'),
                what + ': the notice says ' + await notice.textContent());
          const over = await ownLine(game, 'notice');
          check(over.font.includes('Atkinson Hyperlegible') && over.px >= 12 && over.inside,
                what + ': the notice: ' + JSON.stringify(over));
          check(over.under.length === 0, what + ': the notice covers ' + over.under.join(', '));
          if (c.viewport) {
            // a full-page ad covers the screen the notice was laid out
            // over: it is not shown over the ad, and comes back after
            await game.recordTexts();
            await game.page.keyboard.press('Escape');
            await game.waitForDrawn(INTERSTITIAL);
            check(!(await notice.isVisible()), what + ': the notice is shown over the full-page ad');
            await game.page.waitForFunction(() => !document.getElementById('notice').hidden, null,
                                            { timeout: 8000, polling: 50 });
            const back = await ownLine(game, 'notice');
            check(back.under.length === 0 && back.inside,
                  what + ': after the ad, the notice: ' + JSON.stringify(back));
          }
          await game.page.screenshot({ path: path.join(SHOTS, 'storage-notice-' + (c.viewport || { width: 1280 }).width + '.png') });
        }
        if (c.trace)
          check(game.logs.some((l) => l.startsWith('trace: store: ') && l.includes(c.trace)),
                what + ': no trace line with "' + c.trace + '": ' + game.logs.join(' | '));
        // The save refused is said with its cause, and no line gives it
        // another: a storage that refuses is not a full one.
        if (c.notice)
          check(game.logs.some((l) => l.startsWith('trace: store: not saved: ')),
                what + ': no line says the save was refused: ' + game.logs.join(' | '));
        const full = game.logs.filter((l) => l.includes('No space left'));
        check(c.name === 'QuotaExceededError' || full.length === 0,
              what + ': a refused save is said to find the storage full: ' + full.join(' | '));
        game.noErrors();
      } finally {
        await profile.close();
      }
    }
  },

  // Damaged records kept aside: the copy is the stored value exactly (a NUL
  // and a lone surrogate included), the record's own key is gone, and a
  // store keeps its three newest copies only. A record cleared by Play
  // leaves no key behind.
  async 'kept-aside copies: exact, few, and the keys right'(context, base) {
    const damaged = '{"CFRAME": [1, \u0000 \ud800 "\udfff';
    const game = await new GamePage(context, base).open();
    await game.page.evaluate(([k, v]) => {
      for (let n = 1; n <= 5; ++n) localStorage.setItem(k + '.bad-' + n, 'copy ' + n);
      localStorage.setItem(k, v);
    }, [STORE_1, damaged]);
    await game.reload();
    await game.toLevelStart(1);
    const kept = await allStored(game.page);
    const copies = Object.keys(kept).filter((k) => k.startsWith(STORE_1 + '.bad-')).sort();
    check(JSON.stringify(copies) === JSON.stringify([1, 2, 3].map((n) => STORE_1 + '.bad-' + n)),
          'the copies kept: ' + JSON.stringify(copies));
    check(kept[STORE_1 + '.bad-1'] === 'copy 4' && kept[STORE_1 + '.bad-2'] === 'copy 5',
          'the older copies kept are not the newest: ' + JSON.stringify(kept));
    check(kept[STORE_1 + '.bad-3'] === damaged,
          'the copy is not the damaged value: ' + JSON.stringify(kept[STORE_1 + '.bad-3']));
    check(!(STORE_1 in kept), 'the damaged record is still under its own key');
    check(game.logs.some((l) => l.includes('kept as Tobrin_Lodge_01.json.bad-3')),
          'the trace does not name the copy: ' + game.logs.join(' | '));

    await game.tap('level.play_btn');
    await game.wait(200);
    await game.setHidden(true);
    check((await allStored(game.page))[STORE_1], 'no record saved');
    await game.reload();
    await game.toLevelStart(1);
    await game.tap('level.play_btn');
    await game.wait(200);
    const cleared = await allStored(game.page);
    check(!(STORE_1 in cleared), 'Play left the record\'s key: ' + JSON.stringify(cleared[STORE_1]));
    game.noErrors();
  },

  // A storage filled to its quota by kept-aside copies: the page drops the
  // older ones before it writes, and the next save fits again.
  async 'storage full of kept-aside copies makes room'(context, base) {
    const first = await new GamePage(context, base).open();
    const limit = await first.page.evaluate((k) => {
      for (let n = 1; n <= 6; ++n) localStorage.setItem(k + '.bad-' + n, n + 'x'.repeat(2000));
      let total = 0;
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        total += key.length + localStorage.getItem(key).length;
      }
      return total;
    }, STORE_1);
    await first.page.close();
    await context.addInitScript((quota) => {
      const set = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key, value) {
        let total = 0;
        for (let i = 0; i < this.length; ++i) {
          const k = this.key(i);
          if (k !== key) total += k.length + this.getItem(k).length;
        }
        if (total + key.length + String(value).length > quota)
          throw new DOMException('the quota is used up', 'QuotaExceededError');
        return set.call(this, key, value);
      };
    }, limit);
    const game = await new GamePage(context, base).open();
    check(!(await game.page.locator('#notice').isVisible()), 'the page says progress is not saved');
    const copies = Object.entries(await allStored(game.page))
      .filter(([k]) => k.startsWith(STORE_1 + '.bad-')).map(([k, v]) => k.slice(-5) + ':' + v[0]);
    check(JSON.stringify(copies.sort()) === '["bad-1:5","bad-2:6"]', 'the copies kept: ' + copies);
    await game.toLevelStart(1);
    await game.tap('level.play_btn');
    await game.wait(200);
    await game.setHidden(true);
    check((await allStored(game.page))[STORE_1], 'the save did not fit: ' + game.logs.join(' | '));
    game.noErrors();
  },

  // A page that cannot start says why, naming the file: each of the page's
  // own scripts missing or broken, the asset list malformed or unusable.
  async 'a page that cannot start names the file'(context, base) {
    const js = { status: 200, contentType: 'text/javascript' };
    const list = (body) => ({ status: 200, contentType: 'application/json', body });
    const cases = [
      ...['canvas.js', 'store.js', 'sound.js', 'main.js', 'tobrin-lodge-web.js'].map((file) => ({
        routes: { [file]: { status: 404, body: 'not here' } }, expect: [file + ' cannot be loaded'] })),
      // Served empty (200, no bytes), each is named by what it does not define.
      ...['canvas.js', 'store.js', 'sound.js', 'main.js', 'tobrin-lodge-web.js'].map((file) => ({
        routes: { [file]: { ...js, body: '' } }, expect: [file + ' is empty or cut short'] })),
      { routes: { 'canvas.js': { ...js, body: 'var TLCanvas = { draw: function () {} };' } },
        expect: ['canvas.js is empty or cut short: it does not define TLCanvas (draw, isKept)'] },
      { routes: { 'sound.js': { ...js, body: 'var TLSound = (function () {' } },
        expect: ['sound.js stopped with an error'] },
      { routes: { 'tobrin-lodge-web.wasm': { status: 404, body: 'not here' } },
        expect: ['tobrin-lodge-web.wasm cannot be loaded (HTTP 404)'] },
      // a font file that cannot be loaded is named
      { routes: { 'fonts/atkinson-hyperlegible-latin-700-normal.woff': { status: 404, body: 'not here' } },
        expect: ['fonts/atkinson-hyperlegible-latin-700-normal.woff (the page\'s font) cannot be loaded'] },
      { routes: { 'asset-files.json': list('{"shell/main.json": 1}') },
        expect: ['asset-files.json is not a list'] },
      { routes: { 'asset-files.json': list('["shell/main.json", 7]') },
        expect: ['asset-files.json: entry 2, 7, is not a file name'] },
      { routes: { 'asset-files.json': list('["shell/../../etc"]') },
        expect: ['asset-files.json: entry 1'] },
      { routes: { 'asset-files.json': list('["x.json", "x.json/y.json"]'),
                  'assets/x.json': list('{}'), 'assets/x.json/y.json': list('{}') },
        expect: ['assets/x.json/y.json: cannot be put in the page\'s file system'] },
    ];
    for (const c of cases) {
      // the asset list is read when the library's pack cannot be used
      if (Object.keys(c.routes)[0] === 'asset-files.json')
        c.routes['assets.pack'] = { status: 404, body: 'not here' };
      const routes = Object.entries(c.routes).map(([file, answer]) => [siteFile(base, file), answer]);
      for (const [file, answer] of routes) await context.route(file, (route) => route.fulfill(answer));
      const page = await context.newPage();
      await page.goto(base);
      const box = page.locator('#message');
      await box.waitFor({ state: 'visible', timeout: 15000 });
      const text = await box.textContent();
      for (const e of c.expect)
        check(text.includes(e), Object.keys(c.routes)[0] + ': the message lacks "' + e + '": ' + text);
      await page.close();
      for (const [file] of routes) await context.unroute(file);
    }
  },

  // An optional part of the page that fails is said in one line on the page
  // (not as "cannot run"), and the game plays on.
  async 'an optional part missing is said in one line and the game plays on'(context, base) {
    const cases = [
      { file: 'feedback.js', answer: { status: 404, body: 'not here' },
        expect: 'feedback.js cannot be loaded' },
      { file: 'feedback.js', answer: { status: 200, contentType: 'text/javascript', body: '' },
        expect: 'feedback.js is empty or cut short' },
      { file: 'icons.json', answer: { status: 404, body: 'not here' },
        expect: 'icons.json cannot be loaded' },
    ];
    for (const c of cases) {
      await context.route(siteFile(base, c.file), (route) => route.fulfill(c.answer));
      const game = await new GamePage(context, base).open();
      const line = game.page.locator('#partial');
      await line.waitFor({ state: 'visible', timeout: 15000 });
      const said = await line.textContent();
      check(said.startsWith('Playing without ') && said.includes(c.expect),
            c.file + ': the line says ' + JSON.stringify(said));
      // laid out by the game over the screen, as the notice is
      const over = await ownLine(game, 'partial');
      check(over.font.includes('Atkinson Hyperlegible') && over.px >= 12 && over.inside &&
            over.under.length === 0, c.file + ': the line: ' + JSON.stringify(over));
      check(await game.page.locator('#message').isHidden(), c.file + ': the page says it cannot run');
      await game.toLevelStart(1);
      check((await game.dump()).level, c.file + ': level 1 did not start');
      await game.page.close();
      await context.unroute(siteFile(base, c.file));
    }
    // With the storage notice on show too, at phone size: each line where
    // the game laid it out, clear of the other.
    const phone = await context.browser().newContext({ viewport: { width: 844, height: 390 }, hasTouch: true });
    try {
      await phone.route(siteFile(base, 'icons.json'), (route) => route.fulfill({ status: 404, body: 'not here' }));
      await phone.addInitScript(() => {
        Object.defineProperty(window, 'localStorage', { configurable: true,
                                                        get: () => { throw new DOMException('refused', 'SecurityError'); } });
      });
      const game = await new GamePage(phone, base).open();
      await game.toLevelStart(1);
      await game.tap('level.play_btn');
      await game.page.locator('#partial').waitFor({ state: 'visible', timeout: 15000 });
      await game.wait(300);
      const both = await game.page.evaluate(() => ['notice', 'partial'].map((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];
      }));
      const [n, p] = both;
      check(!(n[0] < p[2] && p[0] < n[2] && n[1] < p[3] && p[1] < n[3]),
            'the partial-load line and the notice lie on each other: ' + JSON.stringify(both));
      for (const id of ['notice', 'partial']) {
        const over = await ownLine(game, id);
        check(over.inside && over.under.length === 0, id + ' with both shown: ' + JSON.stringify(over));
      }
      await game.page.screenshot({ path: path.join(SHOTS, 'partial-and-notice-844.png') });
    } finally {
      await phone.close();
    }
  },

  // Two tabs opened at the same moment, many times over (half of the times
  // with their asset libraries held back and released at once): exactly one
  // plays, the one whose owner mark stands in the storage; the other says
  // that the game is open in another tab.
  async 'two tabs opened together: exactly one plays'(context, base) {
    const TRIALS = 24;
    const stoppedHere = () => {
      const box = document.getElementById('message');
      return !box.hidden && box.textContent.includes('open in another tab');
    };
    for (let trial = 0; trial < TRIALS; ++trial) {
      const together = trial % 2 === 1;
      const library = siteFile(base, 'assets.pack');
      if (together) {
        let held = [];
        await context.route(library, (route) => {
          held.push(route);
          if (held.length === 2) held.splice(0).forEach((r) => r.continue());
        });
      }
      const pages = await Promise.all([0, 1].map(() => context.newPage()));
      await Promise.all(pages.map((p) => p.goto(base + '?testhook')));
      // Each has started, or stopped.
      await Promise.all(pages.map((p) => p.waitForFunction(
        () => (window.tobrinTest && window.tobrinTest.tabMark() !== null) ||
              !document.getElementById('message').hidden, null, { timeout: 20000 })));
      // One has stopped (the other's mark has reached it), however slowly the
      // storage event comes; then a while for any other stop to come as well.
      await Promise.any(pages.map((p) => p.waitForFunction(stoppedHere, null, { timeout: 10000 })))
        .catch(() => {});  // none: said below
      await new Promise((r) => setTimeout(r, 700));  // every storage event has gone round
      const stopped = await Promise.all(pages.map((p) => p.evaluate(stoppedHere)));
      const marks = await Promise.all(pages.map((p) => p.evaluate(
        () => (window.tobrinTest ? window.tobrinTest.tabMark() : null))));
      const standing = await pages[0].evaluate(() => localStorage.getItem('tobrin-lodge.tab'));
      const what = 'trial ' + (trial + 1) + (together ? ' (asset libraries released at once)' : '');
      check(stopped.filter(Boolean).length === 1,
            what + ': ' + stopped.filter(Boolean).length + ' of the two tabs stopped');
      const playing = stopped.indexOf(false);
      check(marks[playing] === standing, what + ': the tab that plays is not the one whose mark ' +
            'stands (' + marks[playing] + ', ' + standing + ')');
      // Brought to the front (only the tab in front draws frames here), it plays on.
      await pages[playing].bringToFront();
      const t = (await pages[playing].evaluate(() => window.tobrinTest.dump())).t;
      const moved = await pages[playing].waitForFunction((t0) => window.tobrinTest.dump().t > t0, t,
                                                         { timeout: 5000, polling: 20 })
        .then(() => true, () => false);
      check(moved, what + ': the tab that plays does not move on');
      await Promise.all(pages.map((p) => p.close()));
      if (together) await context.unroute(library);
    }
  },
};

// The tick once more at a phone's shape and density (its parts fall on
// fractions of a CSS pixel there).
const PHONE_TICK = 'a tick painted in parts looks as painted whole, at 844x390 density 3';
tests[PHONE_TICK] = tests['a tick painted in parts looks as painted whole'];

// Tests that need a browser window of their own.
const CONTEXTS = {
  'taps land at another shape and density 3': { viewport: { width: 900, height: 700 },
                                                deviceScaleFactor: 3 },
  [PHONE_TICK]: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
};

Object.assign(tests, drawingTests({ GamePage, winScript, playTo, check, FPS, SHOTS }));

// ------------------------------------------------------------ run

const { server, url } = await startServer();
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
                                        args: browserArgs() });
if (THROTTLE > 1) {
  // every context the tests make, and every page (popups too) in it
  const newContext = browser.newContext.bind(browser);
  browser.newContext = async (options) => {
    const context = await newContext(options);
    context.on('page', (page) => context.newCDPSession(page)
      .then((cdp) => cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLE }))
      .catch(() => {}));  // a page closed at once
    return context;
  };
}
let failed = 0;
const UNLABELLED = option('--unlabelled');
try {
  if (UNLABELLED) {
    const n = await unlabelledShots({ browser, base: url, GamePage, winScript, playTo, FPS,
                                      outDir: path.resolve(UNLABELLED),
                                      perLevel: Number(option('--per-level') || 15) });
    console.log(n + ' label-free screenshots and captions.json in ' + path.resolve(UNLABELLED));
  }
  for (const [name, test] of Object.entries(UNLABELLED ? {} : tests)) {
    if (ONLY && !name.includes(ONLY)) continue;
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 },
                                               hasTouch: true, isMobile: false,
                                               ...CONTEXTS[name] });
    await context.addInitScript(recordDrawnText);
    await serveIconsIfMissing(context, url);
    const t0 = Date.now();
    try {
      await test(context, url);
      console.log('ok    ' + name + ' (' + ((Date.now() - t0) / 1000).toFixed(1) + ' s)');
    } catch (e) {
      ++failed;
      console.log('FAIL  ' + name + ': ' + (e instanceof Failure ? e.message : e.stack));
    } finally {
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.kill();
}
console.log(failed ? failed + ' browser test(s) failed' : 'browser tests: all passed');
process.exit(failed ? 1 : 0);
