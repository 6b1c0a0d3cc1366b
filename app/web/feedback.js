// The page's words over the stage: after a tap that changes nothing in sight
// or that the game refuses (a wrong item, a target tapped with nothing
// picked), the line the terminal prints for it shows for about two seconds
// in a strip of the stage that no button lies under; while the game holds
// input (an item flying in, a door opening) a small sign says the game is
// busy. The line and the busy flag come from the game (tl_feedback in
// app/web/main.cpp); this file only shows them, as elements over the canvas.
'use strict';

(function () {
  const SHOW_MS = 2000;      // how long a line stays
  const BUSY_AFTER_MS = 250;  // a hold shorter than this shows no sign

  const canvas = document.getElementById('stage');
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

  let api = null;
  let hideAt = 0;
  let busySince = null;

  // The game's functions, once its program runs and the page has started
  // the game (the stage has a size then).
  function connect() {
    const M = window.Module;
    if (!M || !M.calledRun || !M._tl_feedback || !M.cwrap || M._tl_stage_width() <= 0) return null;
    return {
      note: M.cwrap('tl_feedback', 'string', []),
      tap: M._tl_feedback_tap,
      width: M._tl_stage_width(),
      height: M._tl_stage_height(),
    };
  }

  // A stage rectangle [x, y, w, h] in page pixels (the stage fills the canvas).
  function place(el, band) {
    const r = canvas.getBoundingClientRect();
    const sx = r.width / api.width;
    const sy = r.height / api.height;
    el.style.left = (r.left + band[0] * sx) + 'px';
    el.style.top = (r.top + band[1] * sy) + 'px';
    el.style.width = (band[2] * sx) + 'px';
    el.style.height = (band[3] * sy) + 'px';
    el.style.fontSize = Math.max(11, Math.min(22, band[3] * sy / 3.2)) + 'px';
  }

  // Before the game's own handler (the capture phase on the window): the
  // game notes what lies under the finger before the press reaches it.
  window.addEventListener('pointerdown', (e) => {
    if (!api || e.target !== canvas || !e.isPrimary) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    const r = canvas.getBoundingClientRect();
    api.tap((e.clientX - r.left) * api.width / r.width, (e.clientY - r.top) * api.height / r.height);
  }, true);

  function tick(now) {
    requestAnimationFrame(tick);
    if (!api) api = connect();
    if (api) {
      const note = JSON.parse(api.note());
      if (note.line) {
        line.textContent = note.line;
        place(line, note.band);
        line.hidden = false;
        hideAt = now + SHOW_MS;
      } else if (!line.hidden && now >= hideAt) {
        line.hidden = true;
      }
      if (note.busy) {
        if (busySince === null) busySince = now;
        if (busy.hidden && now - busySince >= BUSY_AFTER_MS) {
          place(busy, [api.width * 0.6, api.height * 0.015, api.width * 0.17, api.height * 0.065]);
          busy.hidden = false;
        }
      } else {
        busySince = null;
        busy.hidden = true;
      }
    }
  }
  requestAnimationFrame(tick);
  if (window.TLPage) TLPage.done('feedback.js');
})();
