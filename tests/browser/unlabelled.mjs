// Label-free screenshots, for readers who have never seen the game to name
// what they see: every screen the four winning scripts pass (and the shell's
// dialogs) at 844x390, density 3, with every word the canvas paints covered
// by a grey box where it stands, and a captions.json naming the room objects
// and the controls of each screenshot, in reading order with a rough place.
// run.mjs runs it for `--unlabelled DIR`:
//
//   node tests/browser/run.mjs --unlabelled DIR [--per-level N]
//
// A screen is taken the first time its look is seen at rest (after a wait
// in the script): the caption of the room or dialog in front, with the
// captions of what stands on it. Of a level, each scene's first look and the
// final page are kept, and others up to N screens (15 by default), spread
// over the level's walk; the shell's screens are all kept.
import fs from 'node:fs';
import path from 'node:path';

import { PHONE, serveIconsIfMissing } from './drawing.mjs';

// In the page: every text the canvas paints becomes a grey box of its size.
function coverWords() {
  const proto = CanvasRenderingContext2D.prototype;
  const fillText = proto.fillText;
  proto.fillText = function (text, x, y, maxWidth) {
    const m = this.measureText(String(text));
    let left = m.actualBoundingBoxLeft;
    let right = m.actualBoundingBoxRight;
    if (maxWidth !== undefined && left + right > maxWidth) {
      const k = maxWidth / (left + right);
      left *= k;
      right *= k;
    }
    const top = m.actualBoundingBoxAscent;
    const bottom = m.actualBoundingBoxDescent;
    if (!(left + right > 0)) return fillText.call(this, '', x, y);
    this.save();
    this.fillStyle = '#8d8d8d';
    this.fillRect(x - left - 2, y - top - 2, left + right + 4, top + bottom + 4);
    this.restore();
    return fillText.call(this, '', x, y);
  };
  proto.strokeText = function () {};
  const style = document.createElement('style');
  style.textContent = '#message, #notice { display: none !important; }' +
    ' .tl-covered { background: #8d8d8d; color: transparent !important;' +
    ' -webkit-box-decoration-break: clone; box-decoration-break: clone; }' +
    // The lines the page writes as spans, each time it writes them anew.
    ' #feedback span, #busy span { background: #8d8d8d; color: transparent !important; }';
  document.addEventListener('DOMContentLoaded', () => document.head.appendChild(style));
  // The page's own lines over the canvas (the feedback line, the busy sign):
  // their words in grey boxes too, each time their text is set anew.
  const coverLine = (el) => {
    if (!el || (el.childNodes.length === 1 && el.firstChild.className === 'tl-covered')) return;
    const words = document.createElement('span');
    words.className = 'tl-covered';
    words.textContent = el.textContent;
    el.replaceChildren(words);
  };
  new MutationObserver(() => {
    coverLine(document.getElementById('feedback'));
    coverLine(document.getElementById('busy'));
  }).observe(document.documentElement, { childList: true, subtree: true, characterData: true });
}

const OBJECT_KINDS = ['item', 'note'];
const SCREEN_KINDS = ['view', 'dialog', 'popup', 'ad'];
const STAGE = { w: 1280, h: 720 };
// A screen over what lies under it: a room, a view, a dialog, a pop-up, an
// ad, or a note being read (an eighth of the stage or more).
const isScreen = (c) => c.op === 'room' || SCREEN_KINDS.includes(c.kind) ||
  (c.kind === 'note' && c.w * c.h >= STAGE.w * STAGE.h / 8);

// Whether `a` hides most of `b` (half its area or more).
const hides = (a, b) => {
  const w = Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y);
  return w > 0 && h > 0 && w * h >= 0.5 * b.w * b.h;
};

// What the screen shows: the captioned commands not mostly hidden by a room
// or a screen (a view, a dialog, a pop-up, an ad, a note read) drawn after
// them, each an object (it has a place in its room, or is an item or a note)
// or a control.
export function screenContents(commands) {
  const seen = [];
  commands.forEach((c, i) => {
    if (!['shape', 'label', 'room'].includes(c.op) || !c.caption) return;
    const covered = commands.slice(i + 1).some((d) =>
      isScreen(d) && d.w * d.h > c.w * c.h && hides(d, c));
    if (!covered) seen.push({ ...c, i });
  });
  const front = [...seen].reverse().find(isScreen);
  const describe = (c) => {
    const x = (c.x + c.w / 2) * PHONE.width / STAGE.w;
    const y = (c.y + c.h / 2) * PHONE.height / STAGE.h;
    const across = x < PHONE.width / 3 ? 'left' : x < PHONE.width * 2 / 3 ? 'centre' : 'right';
    const down = y < PHONE.height / 3 ? 'top' : y < PHONE.height * 2 / 3 ? 'middle' : 'bottom';
    return { caption: c.caption, kind: c.kind || '', at: down + ' ' + across,
             x: Math.round(x), y: Math.round(y), in: c.place ? 'room' : 'inventory' };
  };
  const things = seen.filter((c) => c !== front && c.op !== 'room');
  const inReadingOrder = (list) => list.map(describe)
    .sort((a, b) => Math.floor(a.y / 65) - Math.floor(b.y / 65) || a.x - b.x);
  return {
    screen: front ? front.caption : '',
    scene: !!front && front.op === 'room' && front.kind === 'backdrop' && front.w >= STAGE.w,
    objects: inReadingOrder(things.filter((c) => c.place || OBJECT_KINDS.includes(c.kind))),
    controls: inReadingOrder(things.filter((c) => !(c.place || OBJECT_KINDS.includes(c.kind)))),
  };
}

export async function unlabelledShots({ browser, base, GamePage, winScript, playTo, FPS, outDir, perLevel }) {
  fs.mkdirSync(outDir, { recursive: true });
  for (const f of fs.readdirSync(outDir)) if (f.endsWith('.png')) fs.rmSync(path.join(outDir, f));
  const captions = {};
  const open = async () => {
    const ctx = await browser.newContext({ viewport: PHONE, deviceScaleFactor: 3, hasTouch: true, isMobile: false });
    await ctx.addInitScript(coverWords);
    await serveIconsIfMissing(ctx, base);
    const game = await new GamePage(ctx, base).open('ads=none');
    return { ctx, game };
  };
  const settle = (game) => game.page.evaluate(() => new Promise((r) => requestAnimationFrame(() =>
    requestAnimationFrame(() => requestAnimationFrame(r)))));
  const contents = async (game) => {
    await settle(game);
    return screenContents(await game.page.evaluate(() => window.tobrinTest.draw()));
  };
  const take = async (game, name, what) => {
    const file = name + '.png';
    await game.page.screenshot({ path: path.join(outDir, file) });
    captions[file] = what;
  };

  // The shell: the loader, the title, the instructions, the level choice,
  // the three yes/no questions, a level's start page.
  {
    const { ctx, game } = await open();
    const shell = [];
    const snap = async (label) => shell.push([label, await contents(game)]) && take(game, 'shell-' +
      String(shell.length).padStart(2, '0') + '-' + label, { level: 0, ...shell[shell.length - 1][1] });
    await snap('loader');
    await game.wait(3000);
    await snap('title');
    await game.tap('play_btn');
    await game.wait(300);
    await snap('instructions');
    await game.tap('next_btns');
    await game.wait(300);
    await snap('level-choice');
    await game.page.keyboard.press('Escape');
    await game.wait(600);
    await snap('exit-question');
    await game.tap('ext_level.exNo');
    await game.wait(300);
    await game.tap('L2');
    await game.wait(300);
    if ((await contents(game)).screen !== shell[3][1].screen) {
      await snap('unlock-question');
      await game.tap('level_ad.levelNo');
      await game.wait(300);
    }
    await game.tap('L1');
    await game.wait(300);
    await snap('level-start');
    await game.tap('level.play_btn');
    await game.wait(300);
    await game.tap('level.HOME_BTN');
    await game.wait(300);
    await snap('leave-question');
    await ctx.close();
  }

  // The levels, each by its winning script, side by side.
  const level = async (n) => {
    const { ctx, game } = await open();
    const seen = new Map();  // what a screen shows -> its first shot
    const scenes = new Set();
    const shots = [];
    const must = new Set();  // each scene's first look, the final page
    const look = async (where, last) => {
      const what = await contents(game);
      // the inventory changes on many screens: what stands in the room tells them apart
      const key = [what.screen, ...what.objects.filter((o) => o.in === 'room'), ...what.controls]
        .map((o) => o.caption || o).join(' / ');
      if (seen.has(key)) {
        if (last) must.add(seen.get(key));
        return;
      }
      const tmp = 'L' + n + '-' + String(shots.length + 1).padStart(3, '0');
      seen.set(key, tmp);
      await take(game, tmp, { level: n, where, ...what });
      shots.push(tmp);
      if (last || (what.scene && !scenes.has(what.screen))) must.add(tmp);
      if (what.scene) scenes.add(what.screen);
    };
    for (const part of winScript(n)) {
      for (const command of part.commands) {
        await playTo(game, [{ name: 'one', commands: [command] }, { name: 'end', commands: [] }], 'end', FPS);
        if (command[0] === 'wait' || command[0] === 'step') await look(part.name);
      }
    }
    await game.wait(2000);
    await look('final page', true);
    await ctx.close();
    // keep each scene's first look and the final page, and as many others as
    // make `perLevel`, spread evenly over the walk
    const keep = new Set(must);
    const rest = shots.filter((t) => !must.has(t));
    const k = Math.min(Math.max(0, perLevel - keep.size), rest.length);
    for (let i = 0; i < k; i++) keep.add(rest[Math.round((i + 0.5) * rest.length / k - 0.5)]);
    let m = 0;
    for (const tmp of shots) {
      const from = path.join(outDir, tmp + '.png');
      const what = captions[tmp + '.png'];
      delete captions[tmp + '.png'];
      if (!keep.has(tmp)) {
        fs.rmSync(from);
        continue;
      }
      const name = 'level' + n + '-' + String(++m).padStart(2, '0') + '.png';
      fs.renameSync(from, path.join(outDir, name));
      captions[name] = what;
    }
  };
  await Promise.all([1, 2, 3, 4].map(level));
  const sorted = Object.fromEntries(Object.keys(captions).sort().map((k) => [k, captions[k]]));
  fs.writeFileSync(path.join(outDir, 'captions.json'), JSON.stringify(sorted, null, 1) + '\n');
  return Object.keys(captions).length;
}
