//# allFunctionsCalledOnLoad
// (the line above asks the browser to compile all of this file's functions
// as it loads the file, on a thread of its own, rather than each one on its
// first call, on the way to the game's first frame)
// The page's words over the stage: the line of the narrator's account of a
// tap (app/session/narrator.h) when the screen does not show what the tap
// did (a refused tap, a press counted, a tap while the game holds input, a
// tap on the advertisement), for as long as the account says (or until an
// account clears it: the player is elsewhere); while the game holds input
// for a while (an item flying in, a door opening) a small sign says so.
// Where each stands, its size and its line breaks are the game's layout's
// (platform/layout.h, Words), measured with the shipped font: main.js calls
// update() from its one frame loop with what the frame says and its placer
// of words, and this file only says when each shows (page.css .words is
// their common look).
'use strict';

window.TLFeedback = (function () {
  const BUSY_AFTER_MS = 250;  // a hold shorter than this shows no sign

  const style = document.createElement('style');
  style.textContent =
      '#feedback, #busy { border-radius: 0.5em; z-index: 2; }' +
      '#feedback { background: rgba(20, 24, 28, 0.88); color: #fff;' +
      ' box-shadow: 0 0 0 1px rgba(255, 255, 255, 0.45); }' +
      '#busy { background: rgba(255, 250, 235, 0.92); color: #333; box-shadow: 0 0 0 1px #8a7a55; }';
  document.head.appendChild(style);
  const line = document.createElement('div');
  line.id = 'feedback';
  line.className = 'words';
  line.setAttribute('role', 'status');
  line.setAttribute('aria-live', 'polite');
  line.hidden = true;
  const busy = document.createElement('div');
  busy.id = 'busy';
  busy.className = 'words';
  busy.hidden = true;
  document.body.appendChild(line);
  document.body.appendChild(busy);

  let hideAt = 0;
  let busySince = null;
  let lineWords = null;  // the layout of the line on show

  // One frame at page time `now`: `said` (the frame's account, or null:
  // its line laid out in "band", "size", "lines", "pad"; or the line on
  // show laid out again, "moved"), `isBusy` (the
  // game holds input), `place(element, words)`, which shows an element as
  // words the layout gives ({x, y, w, h, size, lines, pad}, stage units) and
  // `busyWords`, where the layout puts the busy sign on this screen.
  // A `said` that only moves the line on show ("moved": the screen under it
  // changed) keeps its time on show.
  function update(said, isBusy, now, place, busyWords) {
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
      place(line, lineWords);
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
    if (!busy.hidden) place(busy, busyWords);
    if (!line.hidden && lineWords) place(line, lineWords);
  }

  return { update: update };
})();
