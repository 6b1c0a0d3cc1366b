//# allFunctionsCalledOnLoad
// (the line above asks the browser to compile all of this file's functions
// as it loads the file, on a thread of its own, rather than each one on its
// first call, on the way to the game's first frame)
// The page: loads the game's program and asset library, then runs the game
// on the page's clock, draws every frame on the canvas, and turns pointer,
// key and page events into the platform calls the game answers
// (app/web/main.cpp). Every file it loads lies beside index.html.
//
// Query: ?ads=fill|nofill|none picks the ad stand-in's behaviour (fill by
// default); ?testhook adds window.tobrinTest for the browser tests.
'use strict';

(function () {
  // index.html names the page's scripts that could not be loaded or run, or
  // were served empty or cut short.
  if (window.TLPage && window.TLPage.broken.length > 0) {
    TLPage.done('main.js');
    return;
  }
  const params = new URLSearchParams(location.search);
  const ADS_MODES = ['fill', 'nofill', 'none'];
  const adsMode = ADS_MODES.includes(params.get('ads')) ? params.get('ads') : 'fill';
  const ASSETS = '/assets';
  const DATA = '/data';

  // The stage: the box that takes the input, over the window, holding the
  // game's canvases and the ad stand-in's layer above them. One game canvas
  // is visible, showing the screen; the other keeps the picture of the
  // screen shown before it, so that a screen come back to is shown by making
  // its canvas the visible one and painting the parts changed since (no
  // copy). A game canvas is always painted whole and opaque (on black): it
  // needs no alpha of its own, and the page's compositor no blending. The ad
  // layer is only as large as the ad stand-in's boxes.
  const stage = document.getElementById('stage');
  const SCREENS = 2;
  const screens = [];
  for (let i = 0; i < SCREENS; i++) {
    const c = document.createElement('canvas');
    c.style.visibility = i === 0 ? 'visible' : 'hidden';
    stage.appendChild(c);
    // the layout last painted on it, and its number
    screens.push({ canvas: c, ctx: c.getContext('2d', { alpha: false }), layout: null, number: undefined });
  }
  let shown = 0;  // the index of the visible game canvas
  // What the canvases keep painted is forgotten (their pictures, rooms and
  // parts): the next frame is painted whole.
  function forgetPictures() {
    window.TLCanvas.forget();
    for (const s of screens) painting(s, null);
  }
  // a canvas whose context the browser dropped comes back blank
  for (const s of screens) s.canvas.addEventListener('contextrestored', () => forgetPictures());
  const adLayer = document.createElement('canvas');
  adLayer.className = 'ads';
  adLayer.hidden = true;
  stage.appendChild(adLayer);
  const adCtx = adLayer.getContext('2d');
  // (and so does the ad layer: painted again at the next frame)
  adLayer.addEventListener('contextrestored', () => { adsPainted = ''; });
  let adAt = [0, 0];  // the ad layer's place on the game canvas, in its pixels
  let canvasW = 1;  // the game canvases' size, in device pixels
  let canvasH = 1;
  let stageCss = 1;  // the stage's width in CSS pixels
  const messageBox = document.getElementById('message');
  const noticeLine = document.getElementById('notice');
  const partialLine = document.getElementById('partial');
  // Held upright, as page.css decides it (its --upright, set where it shows
  // the picture that asks to turn the phone).
  const root = document.documentElement;
  const upright = () => getComputedStyle(root).getPropertyValue('--upright').trim() === '1';
  let wasUpright = upright();
  const seen = () => !document.hidden && !upright();

  let api = null;
  let stageW = 0;
  let stageH = 0;
  let stopped = false;
  let firstDrawn = false;
  let dpr = 0;
  let ads = [];  // the ad stand-in's boxes, as the last frame that sent them laid them out
  let adsPainted = '';  // the unit the ad layer shows them at; '' when it is to be painted
  let tabMark = null;  // this tab's owner mark in the storage (app/web/store.js)
  let frameLog = null;  // for the test hook's frames()
  let aheadLog = null;  // for the test hook's aheads()
  let lastFrame = null;  // for the test hook's afresh()
  let shownLayout = null;  // the last frame's layout
  // Whether the game plays on a library from its pack not yet read whole and
  // checked (the program does that once the first frame is drawn, or at the
  // first input), and whether it is being started again on the JSON files
  // because the pack was found bad then.
  let packUnchecked = false;
  let restarting = false;

  function showMessage(text) {
    messageBox.textContent = text;
    messageBox.hidden = false;
  }

  // The game stops here for good: no more frames, input or sound, and the
  // back button leaves the page again.
  function halt(text) {
    stopped = true;
    if (window.TLSound) TLSound.stopAll();
    showMessage(text);
    dropBackEntry();
  }

  function fail(text) {
    halt('Tobrin Lodge cannot run.\n\n' + text);
  }

  // The page's own lines: the notice that progress will not be kept, and
  // the line naming the parts of the page it plays without (index.html's
  // TLPage.partMissing). The game lays each out over each screen where it
  // covers nothing the player sees (the frame's "notice" and "partial"; null
  // while a full-page ad covers the screen), and the page shows it there, in
  // the box, size and lines it is given; it takes no taps.
  // Each by its name in the frame and in the program's calls (api.notice,
  // api.partial).
  const ownLines = { notice: { element: noticeLine, text: '' }, partial: { element: partialLine, text: '' } };
  function sayOwn(name, text) {
    const line = ownLines[name];
    line.text = text || '';
    if (!line.text) placeWords(line.element, null);
    if (api) {
      api[name](line.text);
      askFrame();
    }
  }
  if (window.TLPage) {
    TLPage.onPartMissing = (text) => sayOwn('partial', text);
    if (TLPage.missing.length > 0) sayOwn('partial', TLPage.missing.join(' '));
  }
  // Shows element `el` as `words` laid out by the game (platform/layout.h,
  // Words: its box, size and lines, over the stage), or hides it for none:
  // each line a block, centred (the spaces between lines are only for the
  // text read out). The one placer of the page's words over the stage: its
  // own lines here, and feedback.js's.
  function placeWords(el, words) {
    el.hidden = !words;
    if (el.hidden) return;
    const box = toPage([words.x, words.y, words.w, words.h]);
    const r = stage.getBoundingClientRect();
    const px = Math.min(r.width / stageW, r.height / stageH);  // CSS px to a true unit
    const st = el.style;
    st.left = box.left + 'px';
    st.top = box.top + 'px';
    st.width = box.width + 'px';
    st.height = box.height + 'px';
    st.padding = words.pad[1] * r.height / stageH + 'px ' + words.pad[0] * r.width / stageW + 'px';
    st.fontSize = words.size * px + 'px';
    // a line's height over its text's size, as the game lays lines out
    st.lineHeight = words.size * shownLayout.line * px + 'px';
    const text = (l, i) => (i + 1 < words.lines.length ? l + ' ' : l);
    const spans = el.children;
    if (spans.length === words.lines.length && words.lines.every((l, i) => spans[i].textContent === text(l, i)))
      return;
    el.textContent = '';
    words.lines.forEach((l, i) => {
      const span = document.createElement('span');
      span.textContent = text(l, i);
      el.appendChild(span);
    });
  }

  // ------------------------------------------------------------ canvas size

  // The canvases fill the window at the device's own pixel density; the
  // stage is scaled to them exactly (exact fit), from the top-left corner. A
  // canvas given a new size is cleared, and its picture no longer used (it
  // was kept for another size); one of the same size is left as it is.
  function resize() {
    adsPainted = '';
    dpr = window.devicePixelRatio || 1;
    const w = window.innerWidth;
    const h = window.innerHeight;
    stage.style.width = w + 'px';
    stage.style.height = h + 'px';
    const cw = Math.max(1, Math.round(w * dpr));
    const ch = Math.max(1, Math.round(h * dpr));
    let cleared = false;
    for (const s of screens) {
      s.canvas.style.width = w + 'px';
      s.canvas.style.height = h + 'px';
      if (s.canvas.width !== cw || s.canvas.height !== ch) {
        s.canvas.width = cw;
        s.canvas.height = ch;
        cleared = true;
      }
    }
    // a canvas given a new size is blank: no picture of it is kept (back at
    // the old size its record would match a cleared canvas again)
    if (cleared) forgetPictures();
    canvasW = cw;
    canvasH = ch;
    stageCss = w;
    // the game lays the screen out for the view's own proportions
    if (api) api.view(w, h);
  }

  function toStage(e) {
    const r = stage.getBoundingClientRect();
    return { x: (e.clientX - r.left) * stageW / r.width, y: (e.clientY - r.top) * stageH / r.height };
  }

  // A stage rectangle [x, y, w, h] on the page, in CSS pixels.
  function toPage(box) {
    const r = stage.getBoundingClientRect();
    const sx = r.width / stageW;
    const sy = r.height / stageH;
    return { left: r.left + box[0] * sx, top: r.top + box[1] * sy, width: box[2] * sx,
             height: box[3] * sy };
  }

  // ------------------------------------------------------------ ad stand-in

  // The ad stand-in's boxes as the game lays them out over the stage
  // (platform/layout_ad.h), painted in order over the screen by the canvas
  // backend, on a layer of their own above the game's canvases: its banner (a
  // see-through strip: taps go through it to the game, as the stand-in has no
  // ad to open) or a full-page ad (opaque, with its close button, which
  // takes every tap while it is on show). The frame sends them ("ads") only
  // when they change; the layer is painted again only then, or for another
  // canvas size or unit. The layer covers the boxes' paint (their rectangles
  // grown by AD_REACH stage units) and no more. Returns the share of the
  // canvas painted.
  const AD_REACH = 16;
  function drawAds(layout) {
    const unit = layout && layout.unit;
    adsPainted = String(unit);
    if (ads.length === 0) {
      adLayer.hidden = true;
      return 0;
    }
    const sx = canvasW / stageW;
    const sy = canvasH / stageH;
    let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
    for (const b of ads) {
      x0 = Math.min(x0, b.x - AD_REACH);
      y0 = Math.min(y0, b.y - AD_REACH);
      x1 = Math.max(x1, b.x + b.w + AD_REACH);
      y1 = Math.max(y1, b.y + b.h + AD_REACH);
    }
    x0 = Math.max(0, Math.floor(x0 * sx));
    y0 = Math.max(0, Math.floor(y0 * sy));
    const w = Math.max(1, Math.min(canvasW, Math.ceil(x1 * sx)) - x0);
    const h = Math.max(1, Math.min(canvasH, Math.ceil(y1 * sy)) - y0);
    if (adLayer.width !== w || adLayer.height !== h) {
      adLayer.width = w;
      adLayer.height = h;
    } else {
      adCtx.setTransform(1, 0, 0, 1, 0, 0);
      adCtx.clearRect(0, 0, w, h);
    }
    adAt = [x0, y0];
    const css = stageCss / canvasW;  // CSS px to a canvas pixel
    const st = adLayer.style;
    st.left = x0 * css + 'px';
    st.top = y0 * css + 'px';
    st.width = w * css + 'px';
    st.height = h * css + 'px';
    adLayer.hidden = false;
    adCtx.setTransform(sx, 0, 0, sy, -x0, -y0);
    window.TLCanvas.paintOver(adCtx, { unit, boxes: ads });
    return (w * h) / (canvasW * canvasH);
  }

  // ------------------------------------------------------------ drawing

  // Most frames change nothing on the screen: when the game's picture is the
  // one the visible canvas shows, it is left as it is. A frame that changes
  // a few boxes (a counter's tick, a switch) paints only the parts the game
  // names on it. A screen come back to whose picture the other canvas keeps
  // (the game names it, and the parts changed since: the frame's
  // "repaint"'s "over") is shown by making that canvas the visible one and
  // painting those parts on it (overKept). Any other change paints the whole,
  // once: the screen the visible canvas shows, painted again or changed in
  // parts the game names (its icons decoded since), on that canvas; another
  // screen on the other canvas, which is then made the visible one, so that
  // the picture of the screen shown until then is kept. The ad stand-in's layer
  // is painted only when its boxes change. Returns the share of the canvas
  // painted; `shownNow` tells whether another canvas was made visible.
  let overKept = false;
  let shownNow = false;
  function fit(s) {
    s.ctx.setTransform(canvasW / stageW, 0, 0, canvasH / stageH, 0, 0);
    return s.ctx;
  }
  function show(i) {
    if (i === shown) return;
    screens[i].canvas.style.visibility = 'visible';
    screens[shown].canvas.style.visibility = 'hidden';
    shown = i;
    shownNow = true;
  }
  function painting(s, layout) {
    s.layout = layout || null;
    s.number = layout ? layout.number : undefined;
  }
  function partsShare(parts) {
    let area = 0;
    for (const p of parts) area += p[2] * p[3];
    return area / (canvasW * canvasH);
  }
  function draw(frame) {
    overKept = false;
    shownNow = false;
    if ((window.devicePixelRatio || 1) !== dpr) resize();
    const layout = frame.layout;
    const repaint = frame.repaint;
    let painted = frame.ads !== undefined || adsPainted !== String(layout && layout.unit) ? drawAds(layout) : 0;
    const now = screens[shown];
    if (window.TLCanvas.isKept(fit(now), layout)) return painted;
    if (repaint && repaint.over !== undefined) {
      for (let i = 0; i < SCREENS; i++) {
        const parts = window.TLCanvas.drawParts(fit(screens[i]), layout, repaint);
        if (parts) {
          painting(screens[i], layout);
          show(i);
          overKept = true;
          return painted + partsShare(parts);
        }
      }
    } else {
      const parts = window.TLCanvas.drawParts(now.ctx, layout, repaint);
      if (parts) {
        painting(now, layout);
        return painted + partsShare(parts);
      }
    }
    // the screen on show painted again, or changed where the game named parts
    // of it (which could not be painted in parts here: icons decoded since)
    // (the first frame too: it is painted where it is shown, and the other
    // canvas, which the browser makes room for on its first use, is not
    // touched before it)
    const same = layout && layout.number !== undefined && layout.number === now.number ||
                 !!repaint && repaint.over === undefined && Array.isArray(repaint.parts) ||
                 !firstDrawn;
    const next = same ? shown : (shown + 1) % SCREENS;
    const ctx = fit(screens[next]);
    ctx.save();
    window.TLCanvas.draw(ctx, layout);
    ctx.restore();
    painting(screens[next], layout);
    show(next);
    return painted + 1;
  }

  // ------------------------------------------------------------ services

  // The services' news: sounds to start or stop, addresses to open (only
  // http and https ones come through), trace lines. A page that has stopped
  // (the call that brought them may have stopped it: another tab took the
  // game at its save) plays and opens nothing; their trace lines are still
  // written.
  function handle(events) {
    if (typeof events === 'string') events = JSON.parse(events);
    if (!events || !events.sounds) return;
    if (!stopped) {
      for (const s of events.sounds) {
        if (s.stop) TLSound.stopAll();
        else TLSound.play(s.name, s.loops);
      }
      for (const url of events.opened) {
        window.open(url, '_blank', 'noopener,noreferrer');
      }
    }
    for (const line of events.trace) console.log('trace: ' + line);
  }

  // ------------------------------------------------------------ the clock

  // The program feeds the real time between frames to the game's clock (a
  // stalled frame moves it on by a quarter of a second at most): the page's
  // clock when the frame runs. (An animation frame's own time stamp is when
  // the display's frame began, which may lie up to a display frame before
  // the timer that asked for it: a game fed that stamp would find its work
  // not yet due, and ask for a frame again at once.)
  // A frame that throws stops the page with a message, never in silence.
  //
  // A frame is drawn when the game has work due (a frame step, a timer: the
  // frame's "due"), on the next animation frame after a call from the page
  // (shown, resized, online), and at once inside a player's gesture (a tap,
  // the back key): in between nothing can change, and the display is left
  // idle. A gesture's frame is not left waiting for the next display frame:
  // the canvas shows its answer on the first display frame after it.
  let frameAsked = false;
  let sleeper = null;  // the timer of the next frame due
  function askFrame() {
    if (sleeper !== null) clearTimeout(sleeper);
    sleeper = null;
    if (frameAsked || stopped) return;
    frameAsked = true;
    requestAnimationFrame(tick);
  }
  // After a frame begun at performance.now() `began` whose game has work due
  // in `due` ms.
  function frameDue(began, due) {
    if (!(due >= 0)) {
      askFrame();
      return;
    }
    // a millisecond on: the game's clock counts whole ones
    sleeper = setTimeout(askFrame, Math.max(0, began + due + 1 - performance.now()));
  }
  // What a call from the page caused, and a frame to show it.
  function input(events) {
    handle(events);
    askFrame();
  }
  // What the player's gesture caused, drawn at once: `events`, the news of
  // its call; or, with `call`, the program's call that makes the frame too
  // (a press or a lift: called with the frame's time, it returns the frame,
  // its news in the frame's "events"), so that a tap's answer is one call.
  function gesture(events, call) {
    if (!call) handle(events);
    if (sleeper !== null) clearTimeout(sleeper);
    sleeper = null;
    runFrame(call);
  }

  function tick() {
    frameAsked = false;
    runFrame();
  }
  function runFrame(call) {
    try {
      frameAt(call);
    } catch (e) {
      fail('the page stopped while drawing a frame: ' + (e && e.message ? e.message : e));
    }
  }
  function frameAt(call) {
    // (while the game starts again no input reaches it)
    if (stopped || restarting) return;
    const t0 = performance.now();
    const json = call ? call(t0) : api.frame(t0);
    const t1 = performance.now();
    const frame = JSON.parse(json);
    // (the call may have stopped the page: its frame is then neither drawn
    // nor asked for again, and only its trace lines are written)
    if (stopped) {
      handle(frame.events);
      return;
    }
    if (frame.refused) {
      packStopped(false);
      return;
    }
    // left out when it is the last frame's; a patch of the last one's boxes,
    // or of those of the layout `of` that a game canvas keeps with its
    // picture (asked for whole when none does)
    if (frame.patch) {
      const p = frame.patch;
      const kept = p.of === undefined ? null : screens.find((s) => s.number === p.of);
      const base = p.of === undefined ? shownLayout : kept && kept.layout;
      frame.layout = base ? patched(p, base) : JSON.parse(api.layout());
      delete frame.patch;
    }
    if (frame.layout === undefined) frame.layout = shownLayout;
    else frame.layout.number = frame.screen;
    shownLayout = frame.layout;
    if (frame.ads !== undefined) ads = frame.ads;
    const t2 = performance.now();
    for (const [name, line] of Object.entries(ownLines))
      if (frame[name] !== undefined) placeWords(line.element, line.text ? frame[name] : null);
    handle(frame.events);
    const painted = draw(frame);
    if (painted > 0 && !overKept && !shownNow) paintAheadLater();
    if (window.tobrinTest) lastFrame = frame;
    if (frameLog) {
      // the painting done, not only queued
      if (painted > 0 || shownNow) screens[shown].ctx.getImageData(0, 0, 1, 1);
      if (!adLayer.hidden && painted > 0) adCtx.getImageData(0, 0, 1, 1);
      if (frameLog.length >= 20000) frameLog.splice(0, 10000);
      frameLog.push({ t: t0, ms: performance.now() - t0, step: t1 - t0, parse: t2 - t1, painted: painted, overKept,
                      shown: shownNow,
                      boxes: frame.layout && frame.layout.boxes ? frame.layout.boxes.length : 0,
                      ads: frame.ads !== undefined });
    }
    if (window.TLFeedback) TLFeedback.update(frame.said, frame.busy, t0, placeWords, frame.layout && frame.layout.busy);
    if (!firstDrawn) {
      firstDrawn = true;
      performance.mark('tl-first-frame');
      // the pictures are not needed before the first frame, nor the other
      // canvas: it is made ready once the page is idle, before a screen
      // change needs it
      window.TLCanvas.loadIcons(FILES.icons);
      const later = window.requestIdleCallback || ((f) => setTimeout(f, 0));
      later(() => {
        for (const s of screens) if (s !== screens[shown] && s.layout === null) fit(s).clearRect(0, 0, 1, 1);
      }, { timeout: 100 });
      if (packUnchecked) {
        later(() => {
          if (packUnchecked && !restarting && !stopped) packStopped(true);
        }, { timeout: 100 });
      }
    }
    if (frame.quit) {
      halt('The game has closed. Reload the page to play again.');
      return;
    }
    frameDue(t0, frame.due);
  }

  // The layout `p` (a frame's "patch") makes of the layout `base`.
  function patched(p, base) {
    const layout = p.layout;
    layout.boxes = base.boxes.slice(0, p.at).concat(p.layout.boxes, base.boxes.slice(p.at + p.drop));
    return layout;
  }

  // A frame that painted parts of the screen on show (a counter's tick)
  // leaves the screen on the other canvas behind where it shows the same
  // counters. Once the page is idle (never inside a frame the player waits
  // on), the game gives that screen as it would be come back to now, and it
  // is painted over its picture there, in parts, so that coming back to it
  // paints nothing of them. Both the canvas's record (its layout and number)
  // and the game's of that picture change in the same task, and only when it
  // was painted: a tick after it is painted on the come-back, as before.
  let aheadAsked = false;
  function paintAheadLater() {
    if (aheadAsked) return;
    aheadAsked = true;
    const later = window.requestIdleCallback || ((f) => setTimeout(f, 0));
    later(() => {
      aheadAsked = false;
      if (stopped || restarting || !api) return;
      for (const s of screens) if (s !== screens[shown] && s.layout && s.number !== undefined) paintAhead(s);
    }, { timeout: 250 });
  }
  function paintAhead(s) {
    const t0 = performance.now();
    const json = api.ahead(s.number);
    if (json === 'null') return;
    const ahead = JSON.parse(json);
    const layout = ahead.patch ? patched(ahead.patch, s.layout) : ahead.layout;
    layout.number = s.number;
    const parts = window.TLCanvas.drawParts(fit(s), layout, ahead.repaint);
    if (parts) {
      painting(s, layout);
      // a record that did not take it no longer says what the canvas holds
      if (!api.aheadPainted(s.number)) {
        painting(s, null);
        window.TLCanvas.forgetCanvas(s.canvas);
      }
    }
    if (aheadLog) {
      // the painting done, not only queued
      if (parts) s.ctx.getImageData(0, 0, 1, 1);
      if (aheadLog.length >= 20000) aheadLog.splice(0, 10000);
      aheadLog.push({ t: t0, ms: performance.now() - t0, painted: parts ? partsShare(parts) : null });
    }
  }

  // ------------------------------------------------------------ input

  // Every finger goes to the program by its pointer id; it keeps to one
  // finger at a time and gives the full-screen ad its taps.
  stage.addEventListener('pointerdown', (e) => {
    if (!api || stopped) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    e.preventDefault();
    if (stage.setPointerCapture) stage.setPointerCapture(e.pointerId);
    TLSound.unlock();
    const p = toStage(e);
    gesture(null, (t) => api.down(e.pointerId, p.x, p.y, t));
  });
  stage.addEventListener('pointerup', (e) => {
    if (!api || stopped) return;
    const p = toStage(e);
    gesture(null, (t) => api.up(e.pointerId, p.x, p.y, t));
  });
  stage.addEventListener('pointercancel', (e) => {
    if (api && !stopped) gesture(api.cancel(e.pointerId));
  });
  stage.addEventListener('contextmenu', (e) => e.preventDefault());

  // Escape is the back key (Backspace is not: a stray one would end the game
  // before the loader has started).
  window.addEventListener('keydown', (e) => {
    if (e.key !== 'Escape') return;
    e.preventDefault();
    if (!api || stopped || e.repeat) return;
    gesture(api.back());
  });

  // The phone's back button or gesture is the back key too. While the game
  // runs the page keeps a history entry of its own on top of the one it was
  // opened at; going back from it reaches the game as the back key, and the
  // entry is put back. Once the game has closed, its entry is dropped and the
  // back button leaves the page as usual.
  const BACK_ENTRY = 'tobrin-lodge-back';
  const onBackEntry = () => !!history.state && history.state[BACK_ENTRY] === true;
  function keepBackEntry() {
    if (!onBackEntry()) history.pushState({ [BACK_ENTRY]: true }, '');
  }
  function dropBackEntry() {
    if (onBackEntry()) history.back();
  }
  window.addEventListener('popstate', () => {
    if (!api || stopped || onBackEntry()) return;
    keepBackEntry();
    gesture(api.back());
  });

  // Hidden is the app sent away, shown again is the app back; leaving the
  // page saves as being sent away does. A hidden page draws no frames: on the
  // return the program feeds the time spent hidden to the game (a day at
  // most) before the app comes back, as if it had run on while away. A
  // second hide or show (pagehide after a hide) changes nothing.
  // Held upright the page shows no game either (page.css #upright): the app
  // is away until it is turned on its side again (a turn resizes the
  // window), so the countdown and the score stand still while the player
  // cannot see them.
  const sentAway = () => input(api.active(seen() ? 1 : 0, performance.now()));
  document.addEventListener('visibilitychange', () => {
    if (api && !stopped) sentAway();
  });
  window.addEventListener('pagehide', () => {
    if (api && !stopped) input(api.active(0, performance.now()));
  });
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && api && !stopped && seen()) input(api.active(1, performance.now()));
  });
  window.addEventListener('online', () => { if (api && !stopped) input(api.net(1)); });
  window.addEventListener('offline', () => { if (api && !stopped) input(api.net(0)); });
  window.addEventListener('resize', () => {
    resize();
    if (upright() !== wasUpright) {
      wasUpright = !wasUpright;
      if (api && !stopped) sentAway();
    }
    if (api && !stopped) askFrame();
  });

  // ------------------------------------------------------------ the font

  // The one font the game measures its texts with (platform/font.h), beside
  // the page, loaded before the first frame: drawn in another font, a text
  // would not be as wide as the game laid it out. Kerning and ligatures are
  // off, as the game measures without them.
  const FONT_FILES = [
    { file: 'fonts/atkinson-hyperlegible-latin-400-normal.woff', weight: '400' },
    { file: 'fonts/atkinson-hyperlegible-latin-700-normal.woff', weight: '700' },
  ];
  const FONT_WAIT_MS = 8000;
  async function loadFont() {
    const family = 'Atkinson Hyperlegible';
    if (typeof FontFace === 'undefined' || !document.fonts)
      throw new Error('this browser cannot load the page\'s font (no FontFace)');
    await Promise.all(FONT_FILES.map(async (f) => {
      const face = new FontFace(family, 'url(' + f.file + ') format("woff")', {
        weight: f.weight, style: 'normal', featureSettings: '"kern" 0, "liga" 0, "clig" 0, "calt" 0',
      });
      let timer;
      const late = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error('not loaded within ' + FONT_WAIT_MS / 1000 + ' s')),
                           FONT_WAIT_MS);
      });
      try {
        await Promise.race([face.load(), late]);
      } catch (e) {
        throw new Error(f.file + ' (the page\'s font) cannot be loaded: ' +
                        (e && e.message ? e.message : e));
      } finally {
        clearTimeout(timer);
      }
      document.fonts.add(face);
    }));
  }
  const fontLoaded = loadFont();
  fontLoaded.catch(() => {});  // reported by start()

  // ------------------------------------------------------------ start

  // The page's own files by the names the build gave them (index.html's
  // TLPage.files: each name with its version, so that a changed file is a
  // new address and an unchanged one is never fetched again); without those,
  // by their plain names. index.html starts the program and fetches the
  // library.
  const FILES = Object.assign({ wasm: 'tobrin-lodge-web.wasm', pack: 'assets.pack', icons: 'icons.json' },
                              (window.TLPage && window.TLPage.files) || {});

  // The asset library's JSON files, fetched only when its binary form cannot
  // be used. The list names each file by its path below assets/.
  const LIST = 'asset-files.json';
  function fileName(name) {
    return typeof name === 'string' && !name.includes('\\') && !name.includes('\0') &&
           name.split('/').every((part) => part !== '' && part !== '.' && part !== '..');
  }

  async function fetchAssets() {
    let list;
    try {
      const r = await fetch(LIST, { cache: 'no-cache' });
      if (!r.ok) throw new Error('HTTP ' + r.status);
      list = await r.json();
    } catch (e) {
      throw new Error(LIST + ' (the list of the asset library\'s files) cannot be loaded: ' +
                      e.message);
    }
    if (!Array.isArray(list))
      throw new Error(LIST + ' is not a list of the asset library\'s files (a JSON array of ' +
                      'file names)');
    const bad = list.findIndex((name) => !fileName(name));
    if (bad >= 0)
      throw new Error(LIST + ': entry ' + (bad + 1) + ', ' + JSON.stringify(list[bad]) +
                      ', is not a file name below assets/');
    const texts = await Promise.all(list.map(async (name) => {
      try {
        const r = await fetch('assets/' + name, { cache: 'no-cache' });
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return await r.text();
      } catch (e) {
        throw new Error('assets/' + name + ': cannot be loaded (' + e.message + ')');
      }
    }));
    return list.map((name, i) => ({ name: name, text: texts[i] }));
  }

  async function loadAssets(FS) {
    for (const file of await fetchAssets()) {
      const path = ASSETS + '/' + file.name;
      try {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, file.text);
      } catch (e) {
        throw new Error('assets/' + file.name + ': cannot be put in the page\'s file system (' +
                        (e.message || e.name) + (e.errno !== undefined ? ', errno ' + e.errno : '') +
                        ')');
      }
    }
  }

  // The library from its binary form, or else from the JSON files (a trace
  // line says why the pack was not used): whether it is the pack's, opened
  // and yet to be checked whole.
  // (index.html's first script reads the pack as soon as the program is up)
  async function loadLibrary(Module) {
    let why;
    try {
      why = await TLEarly.packRead;
    } catch (e) {
      why = 'it cannot be loaded: ' + (e.message || e.name);
    }
    if (!why) return true;
    tracePack(why);
    await loadAssets(Module.FS);
    return false;
  }
  function tracePack(why) {
    console.log('trace: the asset library\'s pack ' + FILES.pack + ' is not used (' + why +
                '): the JSON files are loaded');
  }

  // Whether the game started on the pack has been stopped, the pack found
  // bad (with `finish`, the program first reads the library whole and checks
  // it); it is then started again on the JSON files.
  function packStopped(finish) {
    const why = api.checkPack(finish ? 1 : 0);
    if (finish) packUnchecked = false;
    if (!why) return false;
    packUnchecked = false;
    startOnJson(why);
    return true;
  }
  let program = null;  // the program's Module
  let startGame = null;  // the program's tl_start on the page's folders
  async function startOnJson(why) {
    restarting = true;
    tracePack(why);
    try {
      await loadAssets(program.FS);
    } catch (e) {
      fail(e.message);
      return;
    }
    shownLayout = null;
    lastFrame = null;
    ads = [];
    adsPainted = '';
    // the game started again numbers its layouts anew
    forgetPictures();
    const failed = startGame();
    if (failed) {
      fail(failed.replace(ASSETS + '/', 'assets/'));
      return;
    }
    restarting = false;
    begin();
  }

  async function start(Module) {
    performance.mark('tl-main-up');
    program = Module;
    try {
      packUnchecked = await loadLibrary(Module);
      await fontLoaded;
    } catch (e) {
      fail(e.message);
      return;
    }
    const errno = { full: Module._tl_enospc(), refused: Module._tl_eacces() };
    tabMark = TLStore.install(Module.FS, DATA, errno, {
      trace: (line) => console.log('trace: ' + line),
      notice: (text) => sayOwn('notice', text),
      elsewhere: () => halt('Tobrin Lodge is now open in another tab or window of this browser, ' +
                            'and plays there; this page has stopped, so as not to undo the ' +
                            'progress made there. Reload this page to play here instead.'),
    });
    const call = (name, ret, args) => Module.cwrap(name, ret, args);
    // The hint and the privacy link open the site's own pages, beside this one.
    call('tl_site', null, ['string'])(new URL('.', location.href).href);
    const startAt = call('tl_start', 'string', ['string', 'string', 'string', 'number']);
    startGame = () => startAt(ASSETS, DATA, adsMode, navigator.onLine ? 1 : 0);
    const why = startGame();
    performance.mark('tl-game-started');
    if (why) {
      fail(why.replace(ASSETS + '/', 'assets/'));
      return;
    }
    api = {
      frame: call('tl_frame', 'string', ['number']),
      // (a press and a lift return the frame drawn after them: gesture())
      down: call('tl_pointer_down', 'string', ['number', 'number', 'number', 'number']),
      up: call('tl_pointer_up', 'string', ['number', 'number', 'number', 'number']),
      cancel: call('tl_pointer_cancel', 'string', ['number']),
      back: call('tl_key_back', 'string', []),
      active: call('tl_app_active', 'string', ['number', 'number']),
      net: call('tl_net', 'string', ['number']),
      view: call('tl_view', null, ['number', 'number']),
      notice: call('tl_notice', null, ['string']),
      partial: call('tl_partial', null, ['string']),
      dump: call('tl_test_dump', 'string', []),
      centre: call('tl_test_centre', 'string', ['string']),
      draw: call('tl_test_draw', 'string', []),
      pictured: call('tl_pictured', null, ['number']),
      checkPack: call('tl_check_pack', 'string', ['number']),
      layout: call('tl_layout', 'string', []),
      ahead: call('tl_ahead', 'string', ['number']),
      aheadPainted: call('tl_ahead_painted', 'number', ['number']),
    };
    window.TLCanvas.onPictured = api.pictured;
    for (const [name, line] of Object.entries(ownLines))
      if (line.text) api[name](line.text);
    if (params.has('testhook')) installTestHook();
    if (!packStopped(false)) begin();
    keepBackEntry();
  }
  // The game's first frame, once it has started.
  function begin() {
    stageW = program._tl_stage_width();
    stageH = program._tl_stage_height();
    resize();
    if (!seen()) handle(api.active(0, performance.now()));
    // The first frame is drawn at once, not on the next display frame (the
    // canvas shows it on the first one after it); a hidden page draws
    // nothing until it is shown.
    if (document.hidden) askFrame();
    else runFrame();
  }

  // For the browser tests only; the game does not use it.
  function installTestHook() {
    window.tobrinTest = {
      // drawn, on a library read whole and checked
      ready: () => firstDrawn && !packUnchecked && !restarting,
      dump: () => JSON.parse(api.dump()),
      // The centre of the clip at PATH in page coordinates (CSS pixels), or
      // an error naming why there is none.
      centre: (path) => {
        const c = JSON.parse(api.centre(path));
        if (c.error) return { error: c.error };
        const at = toPage([c.x, c.y, 0, 0]);
        return { x: at.left, y: at.top };
      },
      stage: () => ({ width: stageW, height: stageH }),
      // The layout of the last frame (platform/layout.h's JSON), as the page
      // made it, and as the game sends it whole.
      layout: () => shownLayout,
      gameLayout: () => JSON.parse(api.layout()),
      // The ad stand-in's boxes on show (platform/layout_ad.h).
      ads: () => ads,
      // The renderer's draw commands now (platform/render.h's JSON).
      draw: () => JSON.parse(api.draw()),
      tabMark: () => tabMark,
      // The frames drawn since the last call: when each started, how long
      // it took in all (ms), of which `step` the program's frame and its
      // JSON, `parse` the JSON's parse (the rest is painting), the share of
      // the canvas it painted, whether it showed another game canvas
      // (`shown`), whether that one kept the picture of its screen
      // (`overKept`), its layout's boxes and whether it brought the ad
      // stand-in's; logged from the first call on.
      frames: () => {
        const out = frameLog || [];
        frameLog = [];
        return out;
      },
      // The screens away painted up to their counters while the page was
      // idle (paintAhead) since the last call: when each started, how long
      // it took (ms), the share of the canvas painted (null: its canvas
      // could not take it, nothing painted); logged from the first call on.
      aheads: () => {
        const out = aheadLog || [];
        aheadLog = [];
        return out;
      },
      // What the stage should show: the last frame painted whole and afresh
      // (no kept room or parts) on a new canvas of the game canvases' size,
      // the ad stand-in straight over it. The game canvases keep their
      // pictures.
      afresh: () => {
        window.TLCanvas.forget(true);
        const c = document.createElement('canvas');
        c.width = canvasW;
        c.height = canvasH;
        const g = c.getContext('2d', { alpha: false });
        g.setTransform(canvasW / stageW, 0, 0, canvasH / stageH, 0, 0);
        window.TLCanvas.draw(g, lastFrame.layout);
        if (ads.length > 0) window.TLCanvas.paintOver(g, { unit: lastFrame.layout.unit, boxes: ads });
        return c;
      },
      // The game canvas on show: the one the page's style shows (an error
      // unless exactly one is).
      canvas: () => {
        const on = screens.filter((s) => getComputedStyle(s.canvas).visibility === 'visible');
        if (on.length !== 1) throw new Error(on.length + ' game canvases are visible');
        return on[0].canvas;
      },
      // What the player sees of the stage, as a new canvas of the game
      // canvases' size: the game canvas on show with the ad stand-in's layer
      // over it.
      picture: () => {
        const c = document.createElement('canvas');
        c.width = canvasW;
        c.height = canvasH;
        const g = c.getContext('2d', { alpha: false });
        g.drawImage(window.tobrinTest.canvas(), 0, 0);
        if (getComputedStyle(adLayer).display !== 'none') g.drawImage(adLayer, adAt[0], adAt[1]);
        return c;
      },
    };
  }

  // The game's program: its script and its WebAssembly module beside it.
  const PROGRAM = 'tobrin-lodge-web';
  let initialised = false;

  // Why the program stopped before it ran: its module missing names it.
  async function whyNotStarted(what) {
    try {
      const r = await fetch(FILES.wasm, { method: 'HEAD', cache: 'no-cache' });
      if (!r.ok) return PROGRAM + '.wasm cannot be loaded (HTTP ' + r.status + ')';
    } catch (e) {
      return PROGRAM + '.wasm cannot be loaded (' + e.message + ')';
    }
    return PROGRAM + '.wasm cannot be started: ' + what;
  }

  // What became of the program that index.html started.
  TLEarly.listen({
    abort: (what) => {
      if (initialised) fail('the game stopped: ' + what);
      else whyNotStarted(what).then(fail);
    },
    failed: (what) => whyNotStarted(what).then(fail),
    missing: () => fail(PROGRAM + '.js cannot be loaded'),
    // A script served empty or cut short runs without defining the program.
    loaded: () => {
      if (typeof window.Module.cwrap !== 'function' || !window.Module.FS)
        fail(PROGRAM + '.js is empty or cut short: it does not define the game\'s program');
    },
    initialised: () => {
      initialised = true;
      start(window.Module).catch((e) => fail('main.js stopped while starting the game: ' +
                                             (e && e.message ? e.message : e)));
    },
  });
  if (window.TLPage) TLPage.done('main.js');
})();
