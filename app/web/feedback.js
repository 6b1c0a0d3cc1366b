// The page's words over the stage: the line of the narrator's account of a
// tap (app/session/narrator.h) when the screen does not show what the tap
// did (a refused tap, a press counted, a tap while the game holds input, a
// tap on the advertisement), for as long as the account says (or until an
// account clears it: the player is elsewhere), in the band of the stage the
// frame names; while the game holds input for a while (an item flying
// in, a door opening) a small sign says so. main.js calls update() from its
// one frame loop with what the frame says; this file only shows it, as
// elements over the canvas.
'use strict';

window.TLFeedback = (function () {
  const BUSY_AFTER_MS = 250;  // a hold shorter than this shows no sign

  const style = document.createElement('style');
  style.textContent =
      '#feedback, #busy { position: fixed; box-sizing: border-box; display: flex;' +
      ' align-items: center; justify-content: center; text-align: center; padding: 0.2em 0.6em;' +
      ' font-family: sans-serif; line-height: 1.25; border-radius: 0.5em; pointer-events: none;' +
      ' z-index: 2; }' +
      '#feedback { background: rgba(20, 24, 28, 0.88); color: #fff; }' +
      '#busy { background: rgba(255, 250, 235, 0.92); color: #333; border: 1px solid #8a7a55; }' +
      '#feedback[hidden], #busy[hidden] { display: none; }';
  document.head.appendChild(style);
  const line = document.createElement('div');
  line.id = 'feedback';
  line.setAttribute('role', 'status');
  line.setAttribute('aria-live', 'polite');
  line.hidden = true;
  const busy = document.createElement('div');
  busy.id = 'busy';
  busy.textContent = 'A moment…';
  busy.hidden = true;
  document.body.appendChild(line);
  document.body.appendChild(busy);

  let hideAt = 0;
  let busySince = null;
  let lineBand = null;  // the band of the line on show

  // `box`: a page rectangle {left, top, width, height} in CSS pixels; `top`:
  // the stage's top on the page. The words are never under 12 px; a line
  // that needs more lines than the box holds grows it upwards, never past
  // the stage's top.
  function place(el, box, top) {
    el.style.left = box.left + 'px';
    el.style.width = box.width + 'px';
    el.style.fontSize = Math.max(12, Math.min(22, box.height / 3.2)) + 'px';
    el.style.top = box.top + 'px';
    el.style.height = box.height + 'px';
    const bottom = box.top + box.height;
    const need = Math.min(el.scrollHeight, bottom - top);
    if (need > box.height) {
      el.style.top = bottom - need + 'px';
      el.style.height = need + 'px';
    }
  }

  // One frame at page time `now`: `said` (the frame's account, or null),
  // `isBusy` (the game holds input), `toPage`, which turns a stage rectangle
  // [x, y, w, h] into a page one, the stage's size and `band`, the layout's
  // strip over nothing of the screen's top layer: the busy sign stands at
  // its right end, clear of the counters, and the line beside it.
  function update(said, isBusy, now, toPage, stageW, stageH, band) {
    const top = toPage([0, 0, stageW, stageH]).top;
    const busyW = Math.min(stageW * 0.17, (band ? band[2] : stageW) / 3);
    const busyBox = band ? [band[0] + band[2] - busyW, band[1], busyW, band[3]]
                         : [stageW * 0.6, stageH * 0.015, stageW * 0.17, stageH * 0.065];
    if (said && said.clears) line.hidden = true;
    if (said && !said.inSight && said.line) {
      line.textContent = said.line;
      lineBand = said.band;
      line.hidden = false;
      hideAt = now + said.showMs;
    } else if (!line.hidden && now >= hideAt) {
      line.hidden = true;
    }
    if (isBusy) {
      if (busySince === null) busySince = now;
      if (busy.hidden && now - busySince >= BUSY_AFTER_MS) busy.hidden = false;
    } else {
      busySince = null;
      busy.hidden = true;
    }
    if (!busy.hidden) place(busy, toPage(busyBox), top);
    if (!line.hidden && lineBand) {
      const b = lineBand;
      const lineBox = busy.hidden ? b : [b[0], b[1], Math.max(b[2] - busyW - 8, b[2] / 2), b[3]];
      place(line, toPage(lineBox), top);
    }
  }

  return { update: update };
})();
