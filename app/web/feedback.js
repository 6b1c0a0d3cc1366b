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

  // `box`: a page rectangle {left, top, width, height} in CSS pixels.
  function place(el, box) {
    el.style.left = box.left + 'px';
    el.style.top = box.top + 'px';
    el.style.width = box.width + 'px';
    el.style.height = box.height + 'px';
    el.style.fontSize = Math.max(11, Math.min(22, box.height / 3.2)) + 'px';
  }

  // One frame at page time `now`: `said` (the frame's account, or null),
  // `isBusy` (the game holds input), `toPage`, which turns a stage rectangle
  // [x, y, w, h] into a page one, and the stage's size.
  function update(said, isBusy, now, toPage, stageW, stageH) {
    if (said && said.clears) line.hidden = true;
    if (said && !said.inSight && said.line) {
      line.textContent = said.line;
      place(line, toPage(said.band));
      line.hidden = false;
      hideAt = now + said.showMs;
    } else if (!line.hidden && now >= hideAt) {
      line.hidden = true;
    }
    if (isBusy) {
      if (busySince === null) busySince = now;
      if (busy.hidden && now - busySince >= BUSY_AFTER_MS) {
        place(busy, toPage([stageW * 0.6, stageH * 0.015, stageW * 0.17, stageH * 0.065]));
        busy.hidden = false;
      }
    } else {
      busySince = null;
      busy.hidden = true;
    }
  }

  return { update: update };
})();
