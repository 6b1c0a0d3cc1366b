// The web page in real Chromium: the system's own browser (Debian's chromium,
// found on PATH or named by TL_CHROMIUM), headless, driven by playwright-core,
// against the page in build/web/site served by scripts/serve.py.
//
//   node tests/browser/run.mjs [--only NAME] [--shots DIR]
//
// Screenshots go to build/web/browser-shots (or --shots DIR) for a person to
// look at; the tests themselves read the canvas's pixels and the texts drawn
// on it. Exit status 0 when every test passes.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';

import { ROOT, browserArgs, findChromium, startServer } from './common.mjs';
const argv = process.argv.slice(2);
const option = (name) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : undefined;
};
const SHOTS = path.resolve(option('--shots') || path.join(ROOT, 'build/web/browser-shots'));
const ONLY = option('--only');
const WALKTHROUGH_1 = 'https://tobrin-lodge.example/walkthrough/1';
const STORE_1 = 'tobrin-lodge/Tobrin_Lodge_01.json';

// Records the texts of the last picture the canvas backend painted: a frame
// it copies from the picture it kept (nothing moved) leaves them as they are.
function recordDrawnText() {
  let pass = [];
  window.__shown = [];
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
    pass.push(String(text));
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

class Failure extends Error {}
function check(ok, what) {
  if (!ok) throw new Failure(what);
}

// ------------------------------------------------------------ a page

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
    fs.mkdirSync(SHOTS, { recursive: true });
    await this.page.screenshot({ path: path.join(SHOTS, name + '.png') });
    const pixels = await this.page.evaluate(() => {
      const c = document.getElementById('stage');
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

const FPS = JSON.parse(fs.readFileSync(path.join(ROOT, 'assets/shell/main.json'), 'utf8')).stage.fps;

// ------------------------------------------------------------ the tests

const tests = {
  // Loads with no console error; the loader, the level choice, a scene with a
  // zoom view open and the final page are drawn with their captions; level 1
  // is won by touch.
  async 'level 1 won by touch, screens drawn'(context, base) {
    const game = await new GamePage(context, base).open();
    await game.shot('1-loader', ['Loading']);
    const parts = winScript(1);
    let zoomShot = false;
    const dump = await playTo(game, parts, 'final-page', FPS, async (command) => {
      // The first item put to use: its zoom view (the wall cabinet) is open.
      if (!zoomShot && command.join(' ') === 'press level.PAN_MC.CONT_MC.md23') {
        zoomShot = true;
        await game.shot('3-zoom-view', ['a lock with a small iron keyhole']);
      }
    });
    check(zoomShot, 'the zoom view of the wall cabinet was not reached');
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
    const after = await game.dump();
    for (const field of ['OBJECTTAKE_ARR', 'HIT_ARR', 'GAME_Arr', 'COMPLETE_ARR1', 'COMPLETE_ARR5'])
      check(JSON.stringify(after.level[field]) === JSON.stringify(before.level[field]),
            field + ' not restored: ' + JSON.stringify(before.level[field]) + ' -> ' +
            JSON.stringify(after.level[field]));
    const stored = await game.page.evaluate((k) => localStorage.getItem(k), STORE_1);
    check(stored && stored.startsWith('{'), 'no record under ' + STORE_1);
    game.noErrors();
  },

  // The page hidden and shown: the level's timers stop and go on; the hint
  // opens the walkthrough in a new tab.
  async 'hidden page pauses, hint opens a tab'(context, base) {
    await context.route('https://tobrin-lodge.example/**',
                        (route) => route.fulfill({ body: 'walkthrough', contentType: 'text/plain' }));
    const game = await new GamePage(context, base).open();
    await playTo(game, winScript(1), 'playing', FPS);
    const setHidden = (hidden) => game.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true,
                                                             get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await game.wait(1500);
    const running = await game.dump();
    await setHidden(true);
    const away = await game.dump();
    check(away.main.GAME_DEACTIVE === true, 'GAME_DEACTIVE not set when hidden');
    await game.wait(2500);
    const stillAway = await game.dump();
    check(stillAway.level.TIMECNT === away.level.TIMECNT,
          'the countdown ran while hidden: ' + away.level.TIMECNT + ' -> ' + stillAway.level.TIMECNT);
    await setHidden(false);
    await game.wait(2500);
    const back = await game.dump();
    check(back.main.GAME_DEACTIVE === false, 'GAME_DEACTIVE still set when shown');
    check(back.level.TIMECNT !== stillAway.level.TIMECNT,
          'the countdown did not go on (' + running.level.TIMECNT + ', ' + back.level.TIMECNT + ')');

    const popup = context.waitForEvent('page', { timeout: 10000 });
    await game.tap('level.HINT_BTN');
    const tab = await popup;
    await tab.waitForLoadState();
    check(tab.url() === WALKTHROUGH_1, 'the hint opened ' + tab.url());
    check(await tab.evaluate(() => window.opener === null), 'the new tab has an opener');
    await tab.close();
    game.noErrors();
  },

  // A missing or damaged asset file: a message on the page that names it
  // (and the symbol), not a blank canvas.
  async 'broken asset files named on the page'(context, base) {
    const cases = [
      { file: 'assets/level1/scene2.json', answer: { status: 404, body: 'not here' },
        expect: ['assets/level1/scene2.json', '404'] },
      { file: 'assets/shell/loader.json',
        answer: { status: 200, contentType: 'application/json',
                  body: '{ "symbols": { "Loader": { "frames": "many" } } }' },
        expect: ['assets/shell/loader.json', 'Loader'] },
    ];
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
  // tap that shows its own effect gets no line; a fly-in shows the busy sign.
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
    // Taken: the item flies in (busy), and the take shows itself (no line).
    await game.tap('level.Clip1.obj23_0');
    await waitFor(() => !document.getElementById('busy').hidden, 2000);
    await game.wait(1200);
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
};

// ------------------------------------------------------------ run

const { server, url } = await startServer();
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
                                        args: browserArgs() });
let failed = 0;
try {
  for (const [name, test] of Object.entries(tests)) {
    if (ONLY && !name.includes(ONLY)) continue;
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 },
                                               hasTouch: true, isMobile: false });
    await context.addInitScript(recordDrawnText);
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
