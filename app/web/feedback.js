// The page's words over the stage: the line of the narrator's account of a
// tap (app/session/narrator.h) when the screen does not show what the tap
// did (a refused tap, a press counted, a tap while the game holds input, a
// tap on the advertisement), for as long as the account says (or until an
// account clears it: the player is elsewhere); while the game holds input
// for a while (an item flying in, a door opening) a small sign says so.
// Where each stands, its size and its line breaks are the game's layout's
// (platform/layout.h, Words), measured with the shipped font: main.js calls
// update() from its one frame loop with what the frame says, and this file
// only paints those boxes, as elements over the canvas.
'use strict';

window.TLFeedback = (function () {
  const BUSY_AFTER_MS = 250;  // a hold shorter than this shows no sign

  const style = document.createElement('style');
  style.textContent =
      '#feedback, #busy { position: fixed; box-sizing: border-box; display: flex;' +
      ' flex-direction: column; justify-content: center; text-align: center;' +
      ' font-family: "Atkinson Hyperlegible", sans-serif; font-kerning: none;' +
      ' white-space: nowrap; border-radius: 0.5em; pointer-events: none;' +
      ' z-index: 2; }' +
      '#feedback span, #busy span { display: block; }' +
      '#feedback { background: rgba(20, 24, 28, 0.88); color: #fff;' +
      ' box-shadow: 0 0 0 1px rgba(255, 255, 255, 0.45); }' +
      '#busy { background: rgba(255, 250, 235, 0.92); color: #333; box-shadow: 0 0 0 1px #8a7a55; }' +
      '#feedback[hidden], #busy[hidden] { display: none; }' +
      // held upright the page shows no game (page.css #upright): nothing to say over it
      '@media (max-aspect-ratio: 999/1000) { #feedback, #busy { display: none; } }';
  document.head.appendChild(style);
  const line = document.createElement('div');
  line.id = 'feedback';
  line.setAttribute('role', 'status');
  line.setAttribute('aria-live', 'polite');
  line.hidden = true;
  const busy = document.createElement('div');
  busy.id = 'busy';
  busy.hidden = true;
  document.body.appendChild(line);
  document.body.appendChild(busy);

  let hideAt = 0;
  let busySince = null;
  let lineWords = null;  // the layout of the line on show

  // `words` as the game's layout gives them (platform/layout.h, Words): the
  // box, the size and the lines, painted as they are (each line a block,
  // centred; the spaces between lines are only for the text read out).
  function place(el, words, toPage, stageW, stageH) {
    const stage = toPage([0, 0, stageW, stageH]);
    const sx = stage.width / stageW;
    const sy = stage.height / stageH;
    const px = Math.min(sx, sy);  // CSS px to a true unit
    const box = toPage([words.x, words.y, words.w, words.h]);
    el.style.left = box.left + 'px';
    el.style.top = box.top + 'px';
    el.style.width = box.width + 'px';
    el.style.height = box.height + 'px';
    el.style.padding = words.pad[1] * sy + 'px ' + words.pad[0] * sx + 'px';
    el.style.fontSize = words.size * px + 'px';
    el.style.lineHeight = words.size * 1.24 * px + 'px';
    const text = words.lines.join(' ');
    if (el.textContent === text && el.childElementCount === words.lines.length) return;
    el.textContent = '';
    words.lines.forEach((l, i) => {
      const span = document.createElement('span');
      span.textContent = i + 1 < words.lines.length ? l + ' ' : l;
      el.appendChild(span);
    });
  }

  // One frame at page time `now`: `said` (the frame's account, or null:
  // its line laid out in "band", "size", "lines", "pad"; or the line on
  // show laid out again, "moved"), `isBusy` (the
  // game holds input), `toPage`, which turns a stage rectangle [x, y, w, h]
  // into a page one, the stage's size and `busyWords`, where the layout
  // puts the busy sign on this screen.
  // A `said` that only moves the line on show ("moved": the screen under it
  // changed) keeps its time on show.
  function update(said, isBusy, now, toPage, stageW, stageH, busyWords) {
    const wordsOf = (s) => {
      const b = s.band;
      return { x: b[0], y: b[1], w: b[2], h: b[3], size: s.size, lines: s.lines, pad: s.pad };
    };
    if (said && said.moved) {
      if (!line.hidden) lineWords = wordsOf(said);
      said = null;
    }
    if (said && said.clears) line.hidden = true;
    if (said && !said.inSight && said.line && said.lines) {
      lineWords = wordsOf(said);
      place(line, lineWords, toPage, stageW, stageH);
      line.hidden = false;
      hideAt = now + said.showMs;
    } else if (!line.hidden && now >= hideAt) {
      line.hidden = true;
    }
    if (isBusy && busyWords) {
      if (busySince === null) busySince = now;
      if (busy.hidden && now - busySince >= BUSY_AFTER_MS) busy.hidden = false;
    } else {
      busySince = null;
      busy.hidden = true;
    }
    if (!busy.hidden) place(busy, busyWords, toPage, stageW, stageH);
    if (!line.hidden && lineWords) place(line, lineWords, toPage, stageW, stageH);
  }

  return { update: update };
})();
