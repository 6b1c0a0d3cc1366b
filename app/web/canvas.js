// The canvas backend: paints the renderer's draw commands (platform/render.h,
// whose JSON form is parsed into `commands`) on a 2D canvas context.
//
//   TLCanvas.draw(ctx, commands[, stage])
//
// `ctx` must already map stage units to the canvas (the caller sets the
// transform for the stage's exact fit and the device pixel ratio); `stage`
// ({width, height} in stage units) defaults to the canvas under that
// transform, rounded to whole units. Everything is laid out in stage units
// (sizes, wrapping, the cached pictures), never in device pixels, so the
// picture is the same at every pixel density. The commands are painted in
// order, each over the ones before; draw() paints over what the canvas holds,
// so the caller clears it first. A list the same as the one before is copied
// from the picture kept of it. The context leaves draw() as it came in (one
// save() and restore() around it all, and one pair for each "clip", also for
// a list with an unmatched "clip").
//
// A thing with an icon is drawn as its picture (from icons.json beside the
// page, an Iconify set; each picture decoded once and kept), its caption as a
// short label under or beside it and its state as a mark over it. Without one
// (no icons.json, an icon the set lacks, a picture still decoding) it is a
// rounded shape filled by its kind with its caption wrapped and sized to fit.
// A "room" command is a room: wall, floor, skirting, a window or a lamp.
// Only the browser's own sans-serif font is used.
(function (global) {
  "use strict";

  var FONT = "system-ui, -apple-system, 'Segoe UI', Roboto, Arial, sans-serif";
  // The smallest text drawn, and the smallest name of an item or clue code,
  // in stage units: about 10 and 12.5 CSS px on a phone of 844x390 CSS px.
  var MIN_TEXT = 18;
  var MIN_NAME = 23;
  var LINE = 1.15;  // line height over font size
  var ICON_PX = 192;  // the side of a decoded icon, in its own pixels
  var ICON_INK = "#3a3f46";  // a single-colour icon without a tint of its own
  var UNLIT_INK = "#4b4f55";  // a single-colour lamp, switch or cell that is off

  // fill, its alpha, the border (null for none), the caption colour, the
  // corner radius; `bare`: drawn as its picture alone when it has one.
  var LOOKS = {
    button: { fill: "#2f6db5", alpha: 1, line: "#cfe0f5", ink: "#ffffff", r: 14 },
    arrow: { fill: "#1f7a72", alpha: 0.95, line: "#bfeee8", ink: "#ffffff", r: 40 },
    hotspot: { fill: "#e0a83a", alpha: 0.5, line: "#ffe2a3", ink: "#1d1405", r: 12, bare: true },
    view: { fill: "#efe6d2", alpha: 1, line: "#8a7650", ink: "#2b2112", r: 10 },
    item: { fill: "#fbf7ee", alpha: 1, line: "#b8912e", ink: "#2b2112", r: 10 },
    note: { fill: "#fffbe3", alpha: 1, line: "#5b7fb0", ink: "#1f2f4a", r: 4 },
    target: { fill: "#b8483f", alpha: 0.8, line: "#ffd0c8", ink: "#ffffff", r: 10, bare: true },
    lock: { fill: "#6e7b88", alpha: 1, line: "#d7dde3", ink: "#ffffff", r: 10 },
    wheel: { fill: "#26292e", alpha: 1, line: "#9aa3ad", ink: "#ffffff", r: 8 },
    switch: { fill: "#4a4f55", alpha: 1, line: "#c5cbd1", ink: "#ffffff", r: 8 },
    lamp: { fill: "#3b3d42", alpha: 1, line: "#8d9096", ink: "#ffffff", r: 40 },
    door: { fill: "#7a5230", alpha: 1, line: "#e0c39a", ink: "#ffffff", r: 6, bare: true },
    panel: { fill: "#1d2a35", alpha: 0.88, line: "#6f8496", ink: "#e8eef3", r: 10 },
    dialog: { fill: "#0b1118", alpha: 0.93, line: null, ink: "#ffffff", r: 0 },
    popup: { fill: "#142030", alpha: 0.93, line: null, ink: "#ffffff", r: 0 },
    ad: { fill: "#5a3d8c", alpha: 0.95, line: "#e3d4ff", ink: "#ffffff", r: 6 },
    backdrop: { fill: "#34444f", alpha: 1, line: null, ink: "#dfe7ec", r: 0 },
    text: { fill: "#fdfbf3", alpha: 0.92, line: "#6b6252", ink: "#1a1a1a", r: 6, head: "#7a2e12" },
    "": { fill: "#8d9aa6", alpha: 0.3, line: "#c3ccd4", ink: "#f2f5f7", r: 8, bare: true },
  };
  var ON = {
    switch: { fill: "#3f9b4a", line: "#c9f2cd" },
    lamp: { fill: "#ffd54a", line: "#fff3c4", ink: "#3a2b00", glow: "#ffe27a" },
    door: { fill: "#20160d", line: "#e0c39a" },
    item: { line: "#ffb300", glow: "#ffc940" },
    note: { line: "#ffb300", glow: "#ffc940" },
  };
  // a label's plate, over a room or a picture
  var PLATE = { fill: "#fdfbf3", alpha: 0.9, ink: "#1a1a1a" };

  // Everything the backend keeps from one frame to the next.
  var state = {
    stageW: 0, // the stage in stage units, set for each picture painted
    stageH: 0,
    font: null, // the context's font as last set; null after a restore()
    layouts: new Map(), // laid-out texts by text, box and sizes
    // the last list painted, and the picture kept of it once drawn twice
    kept: { list: null, drawn: null, canvas: null, matrix: "", icons: -1 },
    icons: { set: null, pictures: new Map(), ready: 0, failed: false },
    patterns: new Map(), // a room's wall and floor patterns by colour
    traced: new Set(), // trace lines given once
    // for the picture being painted: where each thing lies, the labels placed
    // beside things (drawn on top, before the next screen over them)
    spots: [],
    floor: 0, // the screen painted last (things before it lie under it)
    at: 0, // the command being painted
    placed: [],
    pending: [],
    // for the browser tests (TLCanvas.record(true)): what the last picture
    // painted laid out
    recording: false,
    record: null,
  };

  function trace(line) {
    if (state.traced.has(line)) return;
    state.traced.add(line);
    if (global.console) global.console.log("trace: " + line);
  }

  // A picture of no kind that covers the stage is the screen's backdrop.
  function kindOf(cmd) {
    var kind = cmd.kind || "";
    if (fillsStage(cmd)) {
      if (!kind) return "backdrop";
      // the zoom picture of a hotspot, named after it
      if (kind === "hotspot") return "view";
    }
    return LOOKS[kind] ? kind : "";
  }

  function lookOf(cmd, kind) {
    var look = LOOKS[kind];
    if (!cmd.on || !ON[kind]) return look;
    var on = ON[kind], merged = {};
    for (var k in look) merged[k] = look[k];
    for (var j in on) merged[j] = on[j];
    return merged;
  }

  function roundRect(ctx, x, y, w, h, r) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    ctx.beginPath();
    if (r === 0) {
      ctx.rect(x, y, w, h);
      return;
    }
    if (ctx.roundRect) {
      // the canvas's own rounded rectangle, which it draws much faster than a path
      ctx.roundRect(x, y, w, h, r);
      return;
    }
    ctx.moveTo(x + r, y);
    ctx.lineTo(x + w - r, y);
    ctx.arcTo(x + w, y, x + w, y + r, r);
    ctx.lineTo(x + w, y + h - r);
    ctx.arcTo(x + w, y + h, x + w - r, y + h, r);
    ctx.lineTo(x + r, y + h);
    ctx.arcTo(x, y + h, x, y + h - r, r);
    ctx.lineTo(x, y + r);
    ctx.arcTo(x, y, x + r, y, r);
    ctx.closePath();
  }

  // ctx.font is parsed on every set: set it only when it changes.
  function font(ctx, f) {
    if (f !== state.font) ctx.font = f;
    state.font = f;
  }
  function restore(ctx) {
    ctx.restore();
    state.font = null;  // restore() brings the old font back
  }

  function rgba(hex, alpha) {
    var n = parseInt(hex.slice(1), 16);
    return "rgba(" + (n >> 16) + "," + ((n >> 8) & 255) + "," + (n & 255) + "," + alpha + ")";
  }

  function shade(hex, f) {
    var n = parseInt(hex.slice(1), 16), out = "#";
    for (var s = 16; s >= 0; s -= 8) {
      var v = (n >> s) & 255;
      v = f < 0 ? v * (1 + f) : v + (255 - v) * f;
      out += ("0" + Math.round(v).toString(16)).slice(-2);
    }
    return out;
  }

  function rect(x, y, w, h) {
    return { x: x, y: y, w: w, h: h };
  }

  // ---------------------------------------------------------------- text layout

  // Lines of `text` that fit `width` at `size`, words kept whole (a word too
  // long stands alone on its line), or with `breakWords` cut by characters.
  function wrap(ctx, text, width, size, weight, breakWords) {
    font(ctx, weight + size + "px " + FONT);
    var words = text.split(/\s+/).filter(Boolean), lines = [], line = "";
    for (var i = 0; i < words.length; i++) {
      var tryLine = line ? line + " " + words[i] : words[i];
      if (ctx.measureText(tryLine).width <= width || !line) {
        line = tryLine;
      } else {
        lines.push(line);
        line = words[i];
      }
      while (breakWords && line.length > 1 && ctx.measureText(line).width > width) {
        var cut = line.length - 1;
        while (cut > 1 && ctx.measureText(line.slice(0, cut)).width > width) cut--;
        lines.push(line.slice(0, cut));
        line = line.slice(cut);
      }
    }
    if (line) lines.push(line);
    return lines;
  }

  function widest(ctx, lines) {
    var w = 0;
    for (var i = 0; i < lines.length; i++) w = Math.max(w, ctx.measureText(lines[i]).width);
    return w;
  }

  // The largest size from `maxSize` down to `minSize` at which `text` wraps
  // into `width` x `height` with its words whole; failing that, the smallest
  // size with words cut, and the lines that still do not fit left out, the
  // last one shown ending in an ellipsis. Layouts are cached: the same
  // captions are laid out again every frame. The cache keeps the newest
  // LAYOUTS_KEPT: texts that change every second (the score) would otherwise
  // fill it for an hour (a screen lays out a few hundred: its captions, the
  // sizes and places tried for labels beside things). {size, lines, width,
  // weight, cut}
  var LAYOUTS_KEPT = 1024;
  function layout(ctx, text, width, height, maxSize, minSize, weight) {
    weight = weight ? weight + " " : "";
    var key = text + "\u0001" + width + "\u0001" + height + "\u0001" + maxSize + "\u0001" + minSize + weight;
    var hit = state.layouts.get(key);
    if (hit) return hit;
    var size = Math.max(minSize, Math.floor(maxSize)), lines, cut = false;
    for (;;) {
      lines = wrap(ctx, text, width, size, weight, false);
      if (lines.length * size * LINE <= height && widest(ctx, lines) <= width) break;
      if (size <= minSize) {
        lines = wrap(ctx, text, width, size, weight, true);
        cut = true;
        break;
      }
      size = Math.max(minSize, Math.floor(size * 0.92));
    }
    var room = Math.max(1, Math.floor(height / (size * LINE)));
    if (lines.length > room) {
      lines = lines.slice(0, room);
      var last = lines[room - 1];
      while (last.length > 1 && ctx.measureText(last + "\u2026").width > width) last = last.slice(0, -1);
      lines[room - 1] = last + "\u2026";
    }
    hit = { size: size, lines: lines, width: widest(ctx, lines), weight: weight, cut: cut };
    if (state.layouts.size >= LAYOUTS_KEPT) state.layouts.delete(state.layouts.keys().next().value);
    state.layouts.set(key, hit);
    return hit;
  }

  // Paints laid-out lines centred on (cx, cy); `box` is the box they must
  // keep to (for the record), `role` what they are ("name" for an item's or a
  // note's name, "code" for a clue's text).
  function paintLines(ctx, laid, cx, cy, ink, box, role) {
    font(ctx, laid.weight + laid.size + "px " + FONT);
    ctx.fillStyle = ink;
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    var step = laid.size * LINE, top = cy - ((laid.lines.length - 1) * step) / 2;
    for (var i = 0; i < laid.lines.length; i++) ctx.fillText(laid.lines[i], cx, top + i * step);
    if (state.record) {
      var h = laid.lines.length * step;
      state.record.texts.push({
        i: state.record.at, text: laid.lines.join(" "), size: laid.size, role: role || "",
        x: cx - laid.width / 2, y: cy - h / 2, w: laid.width, h: h,
        box: box, clip: state.record.clip,
      });
    }
  }

  // Lays out `text` in `box` (inset by `pad`) and paints it there.
  function textIn(ctx, text, box, pad, maxSize, minSize, ink, weight, role) {
    var w = box.w - 2 * pad, h = box.h - 2 * pad;
    if (!(w > 4 && h > 4)) return null;
    var laid = layout(ctx, text, w, h, Math.min(maxSize, h / LINE), minSize, weight);
    paintLines(ctx, laid, box.x + box.w / 2, box.y + box.h / 2, ink, box, role);
    return laid;
  }

  // ---------------------------------------------------------------- icons

  // Loads the icon set once; a page without one draws every thing as its
  // stand-in shape.
  function loadIcons(url) {
    if (!global.fetch || state.icons.set || state.icons.loading) return;
    state.icons.loading = true;
    global.fetch(url).then(function (r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.json();
    }).then(function (set) {
      if (!set || typeof set.icons !== "object") throw new Error("no icons in it");
      state.icons.set = set;
    }).catch(function (e) {
      state.icons.failed = true;
      trace(url + " cannot be loaded (" + e.message + "): things are drawn without their pictures");
      if (global.TLPage) global.TLPage.partMissing("the pictures of things", url + " cannot be loaded (" + e.message + ")");
    });
  }

  // The decoded picture of icon `name` (a canvas of ICON_PX on its longer
  // side), or null while there is none: not loaded yet, decoding, or not in
  // the set. Each icon is turned into an SVG image and decoded once per
  // tint: a single-colour icon (drawn in currentColor) is painted in `tint`
  // ("#rrggbb", the thing's colour), else in dark grey.
  function iconPicture(name, tint) {
    var ink = /^#[0-9a-f]{6}$/i.test(tint || "") ? tint : ICON_INK;
    var key = name + " " + ink;
    var icons = state.icons, hit = icons.pictures.get(key);
    if (hit) return hit.canvas;
    var set = icons.set, doc = global.document;
    if (!set || !doc || !global.Image) return null;
    var def = set.icons[name];
    if (!def && set.aliases && set.aliases[name]) def = set.icons[set.aliases[name].parent];
    hit = { canvas: null };
    icons.pictures.set(key, hit);
    if (!def || typeof def.body !== "string") {
      trace("icon " + name + " is not in icons.json: drawn without its picture");
      return null;
    }
    var w = def.width || set.width || 16, h = def.height || set.height || 16;
    var scale = ICON_PX / Math.max(w, h);
    var svg = '<svg xmlns="http://www.w3.org/2000/svg" width="' + Math.round(w * scale) + '" height="' +
      Math.round(h * scale) + '" viewBox="0 0 ' + w + " " + h + '" color="' + ink + '">' + def.body + "</svg>";
    var img = new global.Image();
    img.onload = function () {
      var c = doc.createElement("canvas");
      c.width = Math.round(w * scale);
      c.height = Math.round(h * scale);
      c.getContext("2d").drawImage(img, 0, 0, c.width, c.height);
      hit.canvas = c;
      icons.ready++;
    };
    img.onerror = function () {
      trace("icon " + name + " cannot be decoded: drawn without its picture");
    };
    img.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
    return null;
  }

  // Paints picture `pic` as large as fits `box`, centred, its aspect kept.
  function paintPicture(ctx, pic, box, alpha) {
    var s = Math.min(box.w / pic.width, box.h / pic.height);
    var w = pic.width * s, h = pic.height * s;
    if (alpha !== undefined) ctx.globalAlpha = alpha;
    ctx.drawImage(pic, box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h);
    ctx.globalAlpha = 1;
    if (state.record) state.record.pictures.push({ i: state.record.at, x: box.x + (box.w - w) / 2,
                                                   y: box.y + (box.h - h) / 2, w: w, h: h });
  }

  // ---------------------------------------------------------------- commands

  // A halo `width` wide around a rectangle: rounded plates that fade
  // outwards, filled from the largest in, to lie behind the picture (no
  // shadow blur and no strokes, which cost much on a canvas drawn without a
  // GPU).
  function halo(ctx, x, y, w, h, color, alpha, width) {
    var rings = 3, step = width / rings;
    for (var k = rings; k >= 1; k--) {
      var out = step * k;
      ctx.fillStyle = rgba(color, alpha * (1.15 - k / rings) * 0.8);
      roundRect(ctx, x - out, y - out, w + 2 * out, h + 2 * out, 10 + out);
      ctx.fill();
    }
  }

  function glow(ctx, c) {
    var alpha = c.alpha === undefined ? 1 : c.alpha;
    halo(ctx, c.x, c.y, c.w, c.h, c.color || "#ffffff", alpha, Math.max(4, (c.blur || 6) * 1.5));
  }

  // The title of a picture that fills the stage (a scene, a zoom view, a
  // dialog): under the row of buttons and counters at the top, clear of the
  // inventory on the left and the arrows at the sides, or at the very top
  // when that is free; a view's step ("step 1 of 3") under it.
  var TITLE = { x: 150, y: 80, w: 980, h: 80 };

  function plate(ctx, box, look) {
    ctx.globalAlpha = look.alpha;
    ctx.fillStyle = look.fill;
    roundRect(ctx, box.x, box.y, box.w, box.h, 8);
    ctx.fill();
    ctx.globalAlpha = 1;
    if (state.record) state.record.shapes.push({ i: state.record.at, plate: true, x: box.x, y: box.y,
                                                 w: box.w, h: box.h, opaque: true });
  }

  function title(ctx, text, ink, onPlate, below, band) {
    band = band || TITLE;
    var tops = below ? [below.y + below.h + 2] : band === TITLE ? [TITLE.y, 16, 24 + (TITLE.y - 24) / 2] : [band.y];
    var first = null;
    // the largest size at which some place is free, else the first place
    for (var size = 26; size >= MIN_TEXT + 2; size -= 3) {
      var laid = layout(ctx, text, band.w - 24, band.h - 8, size, MIN_TEXT, "");
      var w = laid.width + 24, h = laid.lines.length * laid.size * LINE + 6, x = band.x + (band.w - w) / 2;
      for (var k = 0; k < tops.length; k++) {
        var cand = rect(x, tops[k], w, h);
        if (!first) first = { laid: laid, box: cand };
        if (free(cand)) return paintTitle(ctx, laid, cand, ink, onPlate);
      }
    }
    return paintTitle(ctx, first.laid, first.box, ink, onPlate);
  }

  function paintTitle(ctx, laid, box, ink, onPlate) {
    place(box);
    if (onPlate) plate(ctx, box, PLATE);
    paintLines(ctx, laid, box.x + box.w / 2, box.y + box.h / 2, onPlate ? PLATE.ink : ink, box, "");
    return box;
  }

  // ---------------------------------------------------------------- labels beside things

  function overlaps(a, b) {
    return a.x + a.w > b.x + 0.5 && b.x + b.w > a.x + 0.5 && a.y + a.h > b.y + 0.5 && b.y + b.h > a.y + 0.5;
  }
  function within(a, b) {
    return a.x >= b.x - 0.5 && a.y >= b.y - 0.5 && a.x + a.w <= b.x + b.w + 0.5 && a.y + a.h <= b.y + b.h + 0.5;
  }

  // Where each thing of the list that is seen lies.
  function spotsOf(commands, first) {
    var out = [];
    for (var i = first; i < commands.length; i++) {
      var c = commands[i];
      if ((c.op === "shape" || c.op === "text" || c.op === "label" || c.op === "room") && c.w > 0 && c.h > 0 &&
          !fillsStage(c))
        out.push({ i: i, x: c.x, y: c.y, w: c.w, h: c.h,
                   opaque: c.op !== "shape" || LOOKS[kindOf(c)].alpha === 1,
                   says: !!c.caption || c.op === "text" });
    }
    return out;
  }

  // A place taken by a text, with the command it belongs to.
  function place(r) {
    state.placed.push({ x: r.x, y: r.y, w: r.w, h: r.h, i: state.at });
  }

  // Whether `r` lies on the stage over nothing drawn but what holds it whole.
  // (What lies under an opaque thing that holds `r` whole is not seen there.)
  function free(r) {
    if (!within(r, rect(2, 2, state.stageW - 4, state.stageH - 4))) return false;
    var holder = -1, k, s;
    for (k = 0; k < state.spots.length; k++) {
      s = state.spots[k];
      if (s.opaque && within(r, s)) holder = Math.max(holder, s.i);
    }
    holder = Math.max(holder, state.floor);
    for (k = 0; k < state.spots.length; k++) {
      s = state.spots[k];
      if (s.i > holder && overlaps(r, s) && !within(r, s)) return false;
    }
    for (var j = 0; j < state.placed.length; j++) {
      if (state.placed[j].i >= holder && overlaps(r, state.placed[j])) return false;
    }
    return true;
  }

  // Whether `r`, inside the shape of command `i`, meets a thing drawn over
  // it (a wheel's face, a button on a panel, an item lying on a hotspot).
  function meetsChild(r, c, i) {
    for (var k = 0; k < state.spots.length; k++) {
      var s = state.spots[k];
      if (s.i > i && overlaps(r, s) && !within(r, s)) return true;
    }
    return false;
  }

  // A caption too long for its thing, on a plate of its own beside it: under
  // it, right of it, over it or left of it (right of the clip it lies in, an
  // inventory's slot), wherever nothing else is drawn. False when there is
  // no such place.
  function besides(ctx, c, text, min, clip, widths, role) {
    if (beside(ctx, c, text, min, clip, widths, role)) return true;
    var short = shortLabel(text);
    return short !== text && beside(ctx, c, short, min, clip, widths, role);
  }

  // A caption as a short label: without its article, up to its first
  // comma, colon or dash ("a small notebook - read it": "small notebook").
  function shortLabel(text) {
    var t = text.replace(/^(a|an|the) /i, ""), cut = t.search(/ - |, |: /);
    return cut >= 3 ? t.slice(0, cut) : t;
  }

  function beside(ctx, c, text, min, clip, widths, role) {
    widths = widths || [Math.max(170, Math.min(300, c.w * 1.8)), 230, 160, 120];
    for (var n = 0; n < widths.length; n++) {
      var laid = layout(ctx, text, widths[n] - 12, min * LINE * 3 + 1, 24, min, "");
      if (laid.cut) continue;
      var w = laid.width + 14, h = laid.lines.length * laid.size * LINE + 6;
      var cx = c.x + c.w / 2 - w / 2, cy = c.y + c.h / 2 - h / 2;
      var cands = [rect(cx, c.y + c.h + 3, w, h), rect(c.x + c.w + 4, cy, w, h), rect(cx, c.y - h - 3, w, h),
                   rect(c.x - w - 4, cy, w, h)];
      if (clip) {
        // right of the clip it lies in (an inventory's slot), or in a row
        // of labels under it
        cands.push(rect(clip.x + clip.w + 4, c.y, w, h));
        for (var row = 0; row < 4; row++) cands.push(rect(clip.x, clip.y + clip.h + 4 + row * (h + 3), w, h));
      }
      for (var k = 0; k < cands.length; k++) {
        var r = cands[k];
        r.x = Math.max(2, Math.min(r.x, state.stageW - 2 - r.w));
        if (!free(r)) continue;
        place(r);
        state.pending.push({ laid: laid, box: r, i: state.at, role: role || "" });
        return true;
      }
    }
    return false;
  }

  // The labels placed beside things, drawn over them.
  function flushLabels(ctx) {
    var pending = state.pending, at = state.record ? state.record.at : 0;
    state.pending = [];
    for (var k = 0; k < pending.length; k++) {
      var p = pending[k];
      if (state.record) state.record.at = p.i;
      plate(ctx, p.box, PLATE);
      paintLines(ctx, p.laid, p.box.x + p.box.w / 2, p.box.y + p.box.h / 2, PLATE.ink, p.box, p.role);
    }
    if (state.record) state.record.at = at;
  }

  // Whether a thing drawn over shape `c` (its look in a picture of its own)
  // covers it with a caption of its own, which then says what it is.
  function toldOver(c) {
    for (var k = 0; k < state.spots.length; k++) {
      var s = state.spots[k];
      if (s.i > state.at && s.says && within(s, c) && s.w * s.h >= c.w * c.h * 0.6) return true;
    }
    return false;
  }

  // A caption in `box` of shape `c`: there when it fits at a size that reads
  // and clear of what lies on the shape, else beside it, else its short
  // label there; none when a picture over the shape says what it is.
  function caption(ctx, c, box, maxSize, min, ink, role, clip) {
    if (toldOver(c)) return;
    var w = box.w, h = box.h;
    if (w > 4 && h > 4) {
      var laid = layout(ctx, c.caption, w, h, Math.min(maxSize, h / LINE), min, "");
      var lh = laid.lines.length * laid.size * LINE;
      var inkBox = rect(box.x + (w - laid.width) / 2, box.y + (h - lh) / 2, laid.width, lh);
      if (!laid.cut && lh <= h + 0.5 && !meetsChild(inkBox, c, state.at)) {
        place(inkBox);
        paintLines(ctx, laid, box.x + w / 2, box.y + h / 2, ink, box, role);
        return;
      }
    }
    if (besides(ctx, c, c.caption, min, clip, null, role)) return;
    if (!(w > 4 && h > 4)) return;
    // no room beside it either: its short label, unless that does not fit
    // either or what lies on it (a tile's number, a wheel's face) leaves no
    // room for one; then its picture and state tell it alone
    var short = layout(ctx, shortLabel(c.caption), w, h, Math.min(maxSize, h / LINE), min, "");
    var sh = short.lines.length * short.size * LINE;
    var shortBox = rect(box.x + (w - short.width) / 2, box.y + (h - sh) / 2, short.width, sh);
    if (short.cut || meetsChild(shortBox, c, state.at)) return;
    place(shortBox);
    paintLines(ctx, short, box.x + w / 2, box.y + h / 2, ink, box, role);
  }

  // A caption's place in a stand-in shape, by kind: big views at their top;
  // a big button at its foot (what lies on it, a padlock, keeps the middle);
  // wheels, switches, lamps and doors leave room for their state, numbered
  // things for their badge.
  function captionBox(c, kind) {
    var pad = Math.min(8, c.w / 8, c.h / 8);
    if ((kind === "view" || kind === "dialog" || kind === "popup") && c.h > 160) {
      return { x: c.x + 16, y: c.y + 8, w: c.w - 32, h: Math.min(56, c.h / 5), max: 26 };
    }
    if (kind === "wheel") {
      return { x: c.x + pad, y: c.y + pad, w: c.w - 2 * pad, h: c.h * 0.3, max: 22 };
    }
    if (c.mark) {
      // on/off, lit/dark, open/shut: a line at the bottom
      var top = c.number ? badgeRadius(c) * 2 + 2 : pad;
      return { x: c.x + pad, y: c.y + top, w: c.w - 2 * pad, h: c.h * 0.7 - top, max: 24 };
    }
    if (kind === "button" && c.h >= 120) {
      return { x: c.x + pad, y: c.y + c.h * 0.7, w: c.w - 2 * pad, h: c.h * 0.3 - pad, max: 26 };
    }
    // beside the number badge when there is one
    var under = c.number ? Math.min(2 * badgeRadius(c) + 2, c.h / 3) : pad;
    return { x: c.x + pad, y: c.y + under, w: c.w - 2 * pad, h: c.h - under - pad, max: 26 };
  }

  // A caption along a shape much taller than wide (a scroll strip's arrow),
  // read bottom to top.
  function sideways(ctx, c, look) {
    ctx.save();
    ctx.translate(c.x + c.w / 2, c.y + c.h / 2);
    ctx.rotate(-Math.PI / 2);
    var laid = layout(ctx, c.caption, c.h - 16, c.w - 8, Math.min(22, c.w - 8), MIN_TEXT, "");
    if (laid.cut) {
      // too long to read along it: an arrow head the way it scrolls
      restore(ctx);
      chevron(ctx, c, /down|next|right/.test(c.caption) ? 1 : -1, look.ink);
      return;
    }
    var saved = state.record;
    state.record = null;  // a turned text is recorded in stage coordinates below
    paintLines(ctx, laid, 0, 0, look.ink);
    state.record = saved;
    restore(ctx);
    if (state.record) {
      var h = laid.lines.length * laid.size * LINE;
      state.record.texts.push({ i: state.record.at, text: laid.lines.join(" "), size: laid.size, role: "",
                                x: c.x + (c.w - h) / 2, y: c.y + (c.h - laid.width) / 2, w: h, h: laid.width,
                                box: rect(c.x, c.y, c.w, c.h), clip: state.record.clip });
    }
  }

  // An arrow head in the middle of `c`, pointing up (dir -1) or down (1).
  function chevron(ctx, c, dir, ink) {
    var s = Math.min(c.w, c.h) * 0.3, cx = c.x + c.w / 2, cy = c.y + c.h / 2;
    ctx.beginPath();
    ctx.moveTo(cx - s, cy - dir * s * 0.5);
    ctx.lineTo(cx, cy + dir * s * 0.5);
    ctx.lineTo(cx + s, cy - dir * s * 0.5);
    ctx.lineWidth = Math.max(3, s * 0.35);
    ctx.lineCap = "round";
    ctx.lineJoin = "round";
    ctx.strokeStyle = ink;
    ctx.stroke();
  }

  // A panel's caption on a plate over its top edge (its contents fill it).
  function tab(ctx, c, look) {
    var laid = layout(ctx, c.caption, Math.max(c.w, 10) - 8, 22, 20, MIN_TEXT, "");
    var w = Math.min(Math.max(c.w, 10), laid.width + 8), box = rect(c.x + (c.w - w) / 2, c.y - 24, w, 22);
    plate(ctx, box, PLATE);
    paintLines(ctx, laid, box.x + w / 2, box.y + 11, PLATE.ink, box, "");
  }

  function nameRole(kind) {
    return kind === "item" || kind === "note" ? "name" : "";
  }

  // The plate of a stand-in shape: its fill, its border.
  function body(ctx, c, look, r) {
    ctx.globalAlpha = look.alpha;
    if (look.line && look.alpha === 1) {
      // the border as a plate under the fill (two fills draw faster than a
      // fill and a stroke)
      var line = c.on ? 4 : 2;
      ctx.fillStyle = look.line;
      roundRect(ctx, c.x, c.y, c.w, c.h, r);
      ctx.fill();
      ctx.fillStyle = look.fill;
      roundRect(ctx, c.x + line, c.y + line, c.w - 2 * line, c.h - 2 * line, Math.max(0, r - line));
      ctx.fill();
    } else {
      ctx.fillStyle = look.fill;
      roundRect(ctx, c.x, c.y, c.w, c.h, r);
      ctx.fill();
      if (look.line) {
        ctx.globalAlpha = 1;
        ctx.lineWidth = c.on ? 4 : 2;
        ctx.strokeStyle = look.line;
        roundRect(ctx, c.x + 1, c.y + 1, c.w - 2, c.h - 2, r);
        ctx.stroke();
      }
    }
    ctx.globalAlpha = 1;
  }

  function shape(ctx, c, clip) {
    if (!(c.w > 0 && c.h > 0)) return;
    var kind = kindOf(c), look = lookOf(c, kind), whole = fillsStage(c);
    // a lamp, a switch or a cell off: its picture unlit
    var unlit = (kind === "lamp" || kind === "switch") && !c.on;
    var pic = c.icon && !whole ? iconPicture(c.icon, unlit ? UNLIT_INK : c.tint) : null;
    if (state.record) state.record.shapes.push({ i: state.record.at, kind: kind, x: c.x, y: c.y, w: c.w, h: c.h,
                                                 icon: c.icon || "", drawnIcon: !!pic,
                                                 opaque: look.alpha === 1 && !(pic && look.bare),
                                                 clip: state.record.clip });
    if (look.glow) halo(ctx, c.x, c.y, c.w, c.h, look.glow, 1, 10);
    if (whole) {
      ctx.globalAlpha = look.alpha;
      ctx.fillStyle = look.fill;
      ctx.fillRect(c.x, c.y, c.w, c.h);
      ctx.globalAlpha = 1;
      var band = c.caption ? title(ctx, c.caption, look.ink, false) : null;
      if (c.mark) title(ctx, c.mark, look.ink, false, band || rect(0, TITLE.y, 0, 0));
      return;
    }
    if (!(pic && look.bare)) body(ctx, c, look, look.r);
    if (pic) {
      pictured(ctx, c, kind, look, pic, clip);
      return;
    }
    if (kind === "target") {
      // a sign that something is to be put here: a dashed inner frame
      ctx.setLineDash([6, 5]);
      ctx.strokeStyle = "#ffe9e4";
      ctx.lineWidth = 2;
      roundRect(ctx, c.x + 6, c.y + 6, c.w - 12, c.h - 12, Math.max(0, look.r - 4));
      ctx.stroke();
      ctx.setLineDash([]);
    }
    if (c.caption && kind === "panel" && c.h < state.stageH * 0.9) {
      tab(ctx, c, look);
    } else if (c.caption && c.h > 2.5 * c.w && c.w < 70) {
      sideways(ctx, c, look);
    } else if (c.caption) {
      var box = captionBox(c, kind);
      caption(ctx, c, box, box.max, nameRole(kind) ? MIN_NAME : MIN_TEXT, look.ink, nameRole(kind), clip);
    }
    if (c.mark) mark(ctx, c, kind, look);
    if (c.number) badge(ctx, c);
  }

  // A thing drawn as its picture: the icon in the shape's rectangle, the
  // caption as a label under it (beside it in a wide shape), the state over
  // it where the look has no picture of its own.
  function pictured(ctx, c, kind, look, pic, clip) {
    var pad = Math.min(6, c.w / 10, c.h / 10);
    var inner = rect(c.x + pad, c.y + pad, c.w - 2 * pad, c.h - 2 * pad);
    var iconBox = inner, labelBox = null, min = nameRole(kind) ? MIN_NAME : MIN_TEXT;
    var onPlate = look.bare;
    if (c.caption) {
      if (inner.w >= inner.h * 1.6) {
        iconBox = rect(inner.x, inner.y, inner.h, inner.h);
        labelBox = rect(inner.x + inner.h + 4, inner.y, inner.w - inner.h - 4, inner.h);
      } else {
        // as few lines under the picture as the caption takes, at most half of it
        var one = layout(ctx, c.caption, inner.w - 10, min * LINE + 1, 24, min, "");
        var lh = one.cut ? Math.min(Math.max(min * LINE * 2 + 6, inner.h * 0.3), inner.h * 0.5)
                         : one.size * LINE + 6;
        labelBox = rect(inner.x, inner.y + inner.h - lh, inner.w, lh);
        iconBox = rect(inner.x, inner.y, inner.w, inner.h - lh - 2);
      }
    }
    var dark = (kind === "lamp" || kind === "switch") && !c.on;
    if (c.place === "floor") {
      // it stands on the floor: a shadow at its foot
      ctx.beginPath();
      ctx.ellipse(iconBox.x + iconBox.w / 2, iconBox.y + iconBox.h - 2, Math.min(iconBox.w, iconBox.h) * 0.42,
                  Math.max(3, iconBox.h * 0.05), 0, 0, Math.PI * 2);
      ctx.fillStyle = "rgba(0,0,0,0.28)";
      ctx.fill();
    }
    if (c.ghost) {
      // a missing part: a faint picture in a dashed frame, where it goes
      paintPicture(ctx, pic, iconBox, 0.3);
      ctx.setLineDash([8, 6]);
      ctx.strokeStyle = "rgba(255,255,255,0.85)";
      ctx.lineWidth = 3;
      roundRect(ctx, iconBox.x + 2, iconBox.y + 2, iconBox.w - 4, iconBox.h - 4, 10);
      ctx.stroke();
      ctx.setLineDash([]);
    } else if (kind === "switch" && !/square/.test(c.icon)) {
      toggle(ctx, iconBox, c.on);
    } else {
      paintPicture(ctx, pic, iconBox, dark && kind === "lamp" ? 0.45 : 1);
    }
    if (c.lock) lockSign(ctx, c, iconBox);
    if (c.mark && kind === "wheel") {
      // a wheel's face over the middle of its picture
      var face = Math.min(Math.max(Math.min(iconBox.w, iconBox.h) * 0.6, MIN_NAME * LINE + 6), iconBox.w, iconBox.h);
      var fb = rect(iconBox.x + (iconBox.w - face) / 2, iconBox.y + (iconBox.h - face) / 2, face, face);
      ctx.fillStyle = "rgba(0,0,0,0.7)";
      roundRect(ctx, fb.x, fb.y, fb.w, fb.h, 6);
      ctx.fill();
      textIn(ctx, c.mark, fb, 2, face, MIN_NAME, "#ffffff", "bold", "code");
    } else if (kind === "door" && c.on) {
      stateBadge(ctx, iconBox, "#3f9b4a", "open");
    }
    if (labelBox && toldOver(c)) labelBox = null;  // a picture over it says what it is
    if (labelBox) {
      var fit = layout(ctx, c.caption, labelBox.w - 10, labelBox.h - 4, 24, min, "");
      if (fit.cut && kind === "arrow") {
        // an arrow's picture shows the way it leads
      } else if (fit.cut || meetsChild(labelInk(fit, labelBox), c, state.at)) {
        // too long for the label under the picture, or under a thing lying
        // on it: beside it, or only the picture
        besides(ctx, c, c.caption, min, clip, null, nameRole(kind));
      } else if (onPlate) {
        var laid = fit;
        var w = Math.min(labelBox.w, laid.width + 12), h = Math.min(labelBox.h, laid.lines.length * laid.size * LINE + 4);
        var box = rect(labelBox.x + (labelBox.w - w) / 2, labelBox.y + (labelBox.h - h) / 2, w, h);
        place(box);
        plate(ctx, box, PLATE);
        paintLines(ctx, laid, box.x + w / 2, box.y + h / 2, PLATE.ink, box, nameRole(kind));
      } else {
        place(labelInk(fit, labelBox));
        textIn(ctx, c.caption, labelBox, 2, 24, min, look.ink, "", nameRole(kind));
      }
    }
    var side = Math.min(iconBox.w, iconBox.h) * 0.62;
    if (c.number && kind === "button" && /circle/.test(c.icon) && side >= MIN_NAME * LINE + 2) {
      // a round push button: its number on its face
      textIn(ctx, c.number, rect(iconBox.x + (iconBox.w - side) / 2, iconBox.y + (iconBox.h - side) / 2, side, side),
             0, side, MIN_NAME, "#ffffff", "bold", "code");
    } else if (c.number) {
      badge(ctx, c);
    }
  }

  // A switch as a toggle: a slot with its knob up (on, green) or down (off).
  function toggle(ctx, box, on) {
    var h = Math.min(box.h, box.w * 1.6), w = h * 0.5;
    var x = box.x + (box.w - w) / 2, y = box.y + (box.h - h) / 2;
    ctx.fillStyle = "#2f3338";
    roundRect(ctx, x, y, w, h, w / 2);
    ctx.fill();
    ctx.fillStyle = on ? "#3f9b4a" : "#7a8088";
    roundRect(ctx, x + 3, y + (on ? 3 : h / 2), w - 6, h / 2 - 3, (w - 6) / 2);
    ctx.fill();
    ctx.beginPath();
    var r = w * 0.36, cy = on ? y + w / 2 : y + h - w / 2;
    ctx.arc(x + w / 2, cy, r, 0, Math.PI * 2);
    ctx.fillStyle = "#f4f4f4";
    ctx.fill();
  }

  // The lock on a thing (`lock`, in `lock_tint`) on a light disc over the
  // lower right of its picture.
  function lockSign(ctx, c, box) {
    var pic = iconPicture(c.lock, c.lock_tint);
    if (!pic) return;
    var r = Math.max(12, Math.min(box.w, box.h) * 0.22);
    var cx = box.x + box.w - r, cy = box.y + box.h - r;
    ctx.beginPath();
    ctx.arc(cx, cy, r, 0, Math.PI * 2);
    ctx.fillStyle = "rgba(255,255,255,0.92)";
    ctx.fill();
    paintPicture(ctx, pic, rect(cx - r * 0.72, cy - r * 0.72, r * 1.44, r * 1.44), 1);
  }

  // Where laid-out lines centred in `box` lie.
  function labelInk(laid, box) {
    var h = laid.lines.length * laid.size * LINE;
    return rect(box.x + (box.w - laid.width) / 2, box.y + (box.h - h) / 2, laid.width, h);
  }

  // A round badge in the picture's lower right corner: an arrow up or down
  // (a switch), a doorway (open).
  function stateBadge(ctx, box, fill, what) {
    var r = Math.max(8, Math.min(16, Math.min(box.w, box.h) / 5));
    var cx = box.x + box.w - r, cy = box.y + box.h - r;
    ctx.beginPath();
    ctx.arc(cx, cy, r, 0, Math.PI * 2);
    ctx.fillStyle = fill;
    ctx.fill();
    ctx.fillStyle = "#ffffff";
    ctx.beginPath();
    if (what === "up" || what === "down") {
      var d = what === "up" ? -1 : 1;
      ctx.moveTo(cx - r * 0.55, cy - d * r * 0.3);
      ctx.lineTo(cx + r * 0.55, cy - d * r * 0.3);
      ctx.lineTo(cx, cy + d * r * 0.5);
    } else {
      ctx.rect(cx - r * 0.35, cy - r * 0.55, r * 0.7, r * 1.1);
    }
    ctx.fill();
  }

  // The number a thing goes by (an item's, a switch's), in a corner badge.
  function badgeRadius(c) {
    return Math.max(8, Math.min(20, Math.min(c.w, c.h) / 7));
  }
  function badge(ctx, c) {
    var r = badgeRadius(c);
    var cx = c.x + r + 2, cy = c.y + r + 2;
    ctx.beginPath();
    ctx.arc(cx, cy, r, 0, Math.PI * 2);
    ctx.fillStyle = c.on ? "#ffb300" : "#3d3320";
    ctx.fill();
    ctx.lineWidth = 1.5;
    ctx.strokeStyle = "#ffffff";
    ctx.stroke();
    font(ctx, "bold " + Math.floor(r * (c.number.length > 2 ? 0.85 : 1.1)) + "px " + FONT);
    ctx.fillStyle = c.on ? "#1d1405" : "#ffffff";
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    ctx.fillText(c.number, cx, cy + 0.5);
  }

  function mark(ctx, c, kind, look) {
    if (kind === "wheel") {
      // the face under the caption, as large as the rest of the wheel allows
      var top = c.caption ? c.h * 0.36 : 0;
      var box = rect(c.x + 4, c.y + top, c.w - 8, c.h - top - 4);
      textIn(ctx, c.mark, box, 0, Math.min(box.h, box.w) * 0.9, MIN_NAME, look.ink, "bold", "code");
      return;
    }
    var h = Math.max(MIN_TEXT, Math.min(24, c.h * 0.26));
    var b = rect(c.x + 3, c.y + c.h * 0.7, c.w - 6, c.h * 0.3 - 2);
    var laid = layout(ctx, c.mark, b.w, b.h, h, MIN_TEXT, "bold");
    if (laid.cut || laid.lines.length * laid.size * LINE > b.h + 0.5) {
      // no room for the word: the state as a badge (the fill tells it too)
      if (kind === "switch") stateBadge(ctx, c, c.on ? "#3f9b4a" : "#5a5f66", c.on ? "up" : "down");
      else if (kind === "door" && c.on) stateBadge(ctx, c, "#3f9b4a", "open");
      return;
    }
    textIn(ctx, c.mark, b, 0, h, MIN_TEXT, look.ink, "bold");
  }

  // The caption of a group (a keypad, a row of tiles) on a plate beside it
  // (under, right, over, left: where nothing else is drawn), or along its
  // top inside when there is no such place.
  function label(ctx, c) {
    if (!c.caption || !(c.w > 0)) return;
    if (state.record) state.record.shapes.push({ i: state.record.at, kind: "label", x: c.x, y: c.y, w: c.w, h: c.h });
    var wide = Math.min(state.stageW - 40, Math.max(c.w, 360));
    if (besides(ctx, c, c.caption, MIN_TEXT, null, [wide, Math.max(c.w, 300), 240])) return;
    var w = Math.max(c.w, 360), h = 40, x = Math.max(0, Math.min(c.x + c.w / 2 - w / 2, state.stageW - w));
    var box = rect(x, c.y >= h + 6 ? c.y - h - 6 : c.y + 4, w, h);
    plate(ctx, box, PLATE);
    textIn(ctx, c.caption, box, 4, 24, MIN_TEXT, PLATE.ink, "");
  }

  // A text's box, or when its text does not fit there at a size that reads,
  // a larger box of its own around it (a note's code), over nothing else.
  function textBox(ctx, c) {
    var pad = Math.min(6, c.h / 6);
    if (c.caption) return c;
    var laid = layout(ctx, c.text, c.w - 2 * pad, c.h - 2 * pad, Math.min(34, (c.h - 2 * pad) / LINE), MIN_NAME, "bold");
    if (!laid.cut) return c;
    var at = state.record ? state.record.at : -1;
    var widths = [];
    for (var ww = Math.min(640, state.stageW - 40); ww > c.w; ww -= 80) widths.push(ww);
    widths.push(c.w);
    for (var n = 0; n < widths.length; n++) {
      var w = widths[n];
      var big = layout(ctx, c.text, w - 16, MIN_NAME * LINE * 3 + 1, 30, MIN_NAME, "bold");
      if (big.cut) continue;
      var h = Math.max(c.h, big.lines.length * big.size * LINE + 14), bw = Math.max(c.w, big.width + 20);
      var r = rect(c.x + c.w / 2 - bw / 2, c.y + c.h / 2 - h / 2, bw, h);
      r.x = Math.max(2, Math.min(r.x, state.stageW - 2 - r.w));
      r.y = Math.max(2, Math.min(r.y, state.stageH - 2 - r.h));
      var spots = state.spots;
      state.spots = spots.filter(function (s) { return s.i !== at; });
      var ok = free(r);
      state.spots = spots;
      if (ok) return r;
    }
    return c;
  }

  function text(ctx, c) {
    var look = LOOKS.text;
    if (c.w > 0 && c.h > 0) {
      var own = textBox(ctx, c);
      if (own !== c) c = { x: own.x, y: own.y, w: own.w, h: own.h, text: c.text, caption: c.caption };
      place(c);
      if (state.record) state.record.shapes.push({ i: state.record.at, kind: "text", x: c.x, y: c.y, w: c.w, h: c.h,
                                                 opaque: true });
      roundRect(ctx, c.x, c.y, c.w, c.h, look.r);
      ctx.globalAlpha = look.alpha;
      ctx.fillStyle = look.fill;
      ctx.fill();
      ctx.globalAlpha = 1;
      ctx.lineWidth = 1.5;
      ctx.strokeStyle = look.line;
      ctx.stroke();
      var pad = Math.min(6, c.h / 6), box = rect(c.x + pad, c.y + pad, c.w - 2 * pad, c.h - 2 * pad);
      if (c.caption) {
        // what the text is, as a heading over the text itself, or beside
        // the box when the text needs all of it (a counter)
        var capH = Math.min(Math.max(MIN_TEXT * LINE + 2, box.h * 0.3), 28);
        if (box.h - capH >= MIN_NAME * LINE) {
          textIn(ctx, c.caption, rect(box.x, box.y, box.w, capH), 0, 22, MIN_TEXT, look.head, "bold");
          box = rect(box.x, box.y + capH, box.w, box.h - capH);
        } else {
          besides(ctx, c, c.caption, MIN_TEXT, null);
        }
      }
      textIn(ctx, c.text, box, 0, 34, MIN_NAME, look.ink, "bold", "code");
    } else {
      // no box: one line from its corner, on a plate as wide as the text
      var line = (c.caption ? c.caption + ": " : "") + c.text, size = 28;
      font(ctx, "bold " + size + "px " + FONT);
      var w = ctx.measureText(line).width, h = size * LINE;
      var plateBox = rect(c.x - 8, c.y - 6, w + 16, h + 12);
      if (state.record) state.record.shapes.push({ i: state.record.at, kind: "text", x: plateBox.x, y: plateBox.y,
                                                   w: plateBox.w, h: plateBox.h });
      roundRect(ctx, plateBox.x, plateBox.y, plateBox.w, plateBox.h, look.r);
      ctx.globalAlpha = look.alpha;
      ctx.fillStyle = look.fill;
      ctx.fill();
      ctx.globalAlpha = 1;
      paintLines(ctx, { size: size, lines: [line], width: w, weight: "bold " }, c.x + w / 2, c.y + h / 2,
                 look.ink, plateBox, "code");
    }
  }

  // ---------------------------------------------------------------- rooms

  // The patterns of a 48-unit tile drawn with bars alone: [shade, x, y, w, h],
  // shade -1 a darker and 1 a lighter tone of the wall's colour.
  var BARS = {
    stripes: [[-1, 0, 0, 14, 48], [1, 24, 0, 4, 48]],
    planks: [[-1, 0, 0, 48, 2], [-1, 0, 24, 48, 2], [-1, 30, 2, 2, 22], [-1, 8, 26, 2, 22], [1, 0, 12, 48, 1],
             [1, 0, 37, 48, 1]],
    tiles: [[-1, 0, 0, 48, 2], [-1, 0, 0, 2, 48], [-1, 0, 24, 48, 2], [-1, 24, 0, 2, 48]],
    bricks: [[-1, 0, 0, 48, 3], [-1, 0, 24, 48, 3], [-1, 22, 3, 3, 21], [-1, 46, 27, 3, 21]],
    stone: [[-1, 0, 0, 48, 2], [-1, 0, 20, 48, 2], [-1, 16, 2, 2, 18], [-1, 38, 22, 2, 26], [1, 4, 6, 8, 4],
            [1, 24, 30, 10, 4]],
    paper: [[-1, 0, 36, 48, 1]],
  };

  // A small tile of a wall's pattern in its colour, repeated over the wall.
  function pattern(ctx, kind, color) {
    var key = kind + color, hit = state.patterns.get(key);
    if (hit !== undefined) return hit;
    var doc = global.document, size = 48;
    hit = null;
    if (doc && doc.createElement && kind !== "plain") {
      var t = doc.createElement("canvas");
      t.width = t.height = size;
      var p = t.getContext("2d"), ink = shade(color, -0.12), light = shade(color, 0.1);
      p.fillStyle = color;
      p.fillRect(0, 0, size, size);
      p.fillStyle = ink;
      var bars = BARS[kind === "table" ? "planks" : kind];
      if (bars) {
        // [shade, x, y, w, h]: -1 the darker ink, 1 the lighter
        for (var b = 0; b < bars.length; b++) {
          p.fillStyle = bars[b][0] < 0 ? ink : light;
          p.fillRect(bars[b][1], bars[b][2], bars[b][3], bars[b][4]);
        }
      }
      switch (bars ? "" : kind) {
        case "":
          break;
        case "dots":
          for (var d = 0; d < 2; d++) {
            p.beginPath();
            p.arc(12 + d * 24, 12 + d * 24, 4, 0, Math.PI * 2);
            p.fill();
          }
          break;
        case "wallpaper":
          p.beginPath();
          p.moveTo(24, 6);
          p.lineTo(34, 24);
          p.lineTo(24, 42);
          p.lineTo(14, 24);
          p.closePath();
          p.fill();
          p.fillStyle = light;
          p.fillRect(0, 0, 3, 3);
          break;
        case "metal":
          p.fillStyle = light;
          p.fillRect(0, 0, size, 1);
          p.fillStyle = ink;
          for (var m = 0; m < 2; m++) {
            p.beginPath();
            p.arc(6 + m * 36, 6, 2, 0, Math.PI * 2);
            p.fill();
          }
          break;
        case "drawer":
          p.fillStyle = shade(color, -0.05);
          p.fillRect(0, 0, size, size);
          p.fillStyle = ink;
          p.fillRect(0, 46, size, 2);
          break;
        default:
          t = null;
      }
      hit = t ? ctx.createPattern(t, "repeat") : null;
    }
    state.patterns.set(key, hit);
    return hit;
  }

  function room(ctx, c) {
    if (!(c.w > 0 && c.h > 0)) return;
    if (state.record) state.record.shapes.push({ i: state.record.at, kind: "room", x: c.x, y: c.y, w: c.w, h: c.h,
                                                 opaque: true });
    var wall = c.wall || LOOKS.backdrop.fill, floor = c.floor || shade(wall, -0.35);
    var trim = c.trim || shade(wall, -0.5);
    var floorY = c.floor_y > c.y && c.floor_y < c.y + c.h ? c.floor_y : c.y + c.h;
    var wallPattern = pattern(ctx, c.pattern || "plain", wall);
    ctx.fillStyle = wallPattern || wall;
    ctx.fillRect(c.x, c.y, c.w, floorY - c.y);
    if (floorY < c.y + c.h) {
      ctx.fillStyle = pattern(ctx, "planks", floor) || floor;
      ctx.fillRect(c.x, floorY, c.w, c.y + c.h - floorY);
      // the skirting board, with its top edge in light
      var skirt = Math.min(18, (floorY - c.y) / 8);
      ctx.fillStyle = trim;
      ctx.fillRect(c.x, floorY - skirt, c.w, skirt);
      ctx.fillStyle = shade(trim, 0.3);
      ctx.fillRect(c.x, floorY - skirt, c.w, 2);
    }
    if (c.light === "window") {
      var ww = Math.min(200, c.w * 0.16), wh = Math.min(170, (floorY - c.y) * 0.4);
      var wx = c.x + c.w * 0.72, wy = c.y + (floorY - c.y) * 0.28;
      ctx.fillStyle = trim;
      ctx.fillRect(wx - 8, wy - 8, ww + 16, wh + 16);
      var sky = ctx.createLinearGradient(0, wy, 0, wy + wh);
      sky.addColorStop(0, "#9fc9ea");
      sky.addColorStop(1, "#e4f1f8");
      ctx.fillStyle = sky;
      ctx.fillRect(wx, wy, ww, wh);
      ctx.fillStyle = trim;
      ctx.fillRect(wx + ww / 2 - 3, wy, 6, wh);
      ctx.fillRect(wx, wy + wh / 2 - 3, ww, 6);
    } else if (c.light === "lamp") {
      var lx = c.x + c.w * 0.5, ly = c.y + (floorY - c.y) * 0.3;
      var light = ctx.createRadialGradient(lx, ly, 4, lx, ly, 160);
      light.addColorStop(0, "rgba(255,236,170,0.55)");
      light.addColorStop(1, "rgba(255,236,170,0)");
      ctx.fillStyle = light;
      ctx.fillRect(lx - 160, ly - 160, 320, 320);
      ctx.fillStyle = shade(trim, -0.2);
      ctx.fillRect(lx - 1.5, c.y, 3, ly - c.y - 16);
      ctx.beginPath();
      ctx.moveTo(lx - 34, ly);
      ctx.lineTo(lx + 34, ly);
      ctx.lineTo(lx + 16, ly - 22);
      ctx.lineTo(lx - 16, ly - 22);
      ctx.closePath();
      ctx.fillStyle = trim;
      ctx.fill();
      ctx.beginPath();
      ctx.arc(lx, ly + 4, 8, 0, Math.PI * 2);
      ctx.fillStyle = "#fff2b8";
      ctx.fill();
    }
    var band = fillsStage(c) ? TITLE : rect(c.x + 8, c.y + 8, c.w - 16, Math.min(80, c.h / 4));
    var head = c.caption ? title(ctx, c.caption, PLATE.ink, true, null, band) : null;
    if (c.mark) title(ctx, c.mark, PLATE.ink, true, head || rect(0, band.y, 0, 0), band);
  }

  // ---------------------------------------------------------------- the list

  function fillsStage(c) {
    return c.x <= 0 && c.y <= 0 && c.x + c.w >= state.stageW && c.y + c.h >= state.stageH;
  }

  // The last opaque picture that fills the whole stage outside any clip hides
  // all before it (a zoom view over its scene, a scene over the backdrop):
  // drawing starts there.
  function firstSeen(commands) {
    var depth = 0, first = 0;
    for (var i = 0; i < commands.length; i++) {
      var c = commands[i];
      if (c.op === "clip") depth++;
      else if (c.op === "unclip") depth = Math.max(0, depth - 1);
      else if (depth === 0 && fillsStage(c)) {
        if (c.op === "room" || (c.op === "shape" && LOOKS[kindOf(c)].alpha === 1)) first = i;
      }
    }
    return first;
  }

  // Whether two lists of commands (flat objects of numbers and strings) are
  // the same, field by field.
  function sameList(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) {
      var x = a[i], y = b[i], n = 0;
      for (var k in x) {
        if (x[k] !== y[k]) return false;
        n++;
      }
      for (var j in y) n--;
      if (n !== 0) return false;
    }
    return true;
  }

  // A list drawn the same two frames running (most frames: nothing moves) is
  // kept as a picture on a canvas of its own, which is then copied instead.
  // The stage's size for `ctx` (from `stage`, or from its transform) into
  // the state, and the key of the transform and sizes a kept picture was
  // painted with ("" when the context has no transform to read).
  function placing(ctx, stage) {
    var m = ctx.getTransform ? ctx.getTransform() : null, canvas = ctx.canvas;
    if (stage) {
      state.stageW = stage.width;
      state.stageH = stage.height;
    } else {
      state.stageW = canvas && m && m.a ? Math.round(canvas.width / Math.abs(m.a)) : Infinity;
      state.stageH = canvas && m && m.d ? Math.round(canvas.height / Math.abs(m.d)) : Infinity;
    }
    if (!m || !canvas) return "";
    return [m.a, m.b, m.c, m.d, m.e, m.f, canvas.width, canvas.height, state.stageW, state.stageH].join(",");
  }

  function sameAsKept(matrix, commands) {
    var kept = state.kept;
    return matrix !== "" && kept.matrix === matrix && kept.icons === state.icons.ready &&
           sameList(kept.list, commands);
  }

  // Whether `commands` drawn now would give the picture kept from the last
  // frames: a page whose canvas still shows it may then leave it as it is.
  function isKept(ctx, commands, stage) {
    return state.kept.drawn && sameAsKept(placing(ctx, stage), commands);
  }

  function draw(ctx, commands, stage) {
    var matrix = placing(ctx, stage);
    var doc = global.document, kept = state.kept;
    if (matrix === "" || !doc || !doc.createElement) {
      paint(ctx, commands);
      return;
    }
    var m = ctx.getTransform(), canvas = ctx.canvas;
    var same = sameAsKept(matrix, commands);
    if (same && kept.drawn) {
      copyKept(ctx);
      return;
    }
    kept.list = commands;
    kept.matrix = matrix;
    kept.icons = state.icons.ready;
    kept.drawn = false;
    if (!same) {
      paint(ctx, commands);
      return;
    }
    // the second frame with this list: keep it
    if (!kept.canvas) kept.canvas = doc.createElement("canvas");
    kept.canvas.width = canvas.width;
    kept.canvas.height = canvas.height;
    var k = kept.canvas.getContext("2d");
    k.setTransform(m.a, m.b, m.c, m.d, m.e, m.f);
    paint(k, commands);
    kept.drawn = true;
    copyKept(ctx);
  }

  function copyKept(ctx) {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(state.kept.canvas, 0, 0);
    ctx.restore();
  }

  function paint(ctx, commands) {
    var depth = 0, clips = [];
    state.record = state.recording ? { texts: [], shapes: [], pictures: [], stage: rect(0, 0, state.stageW, state.stageH),
                                       at: 0, clip: null, commands: commands } : null;
    ctx.save();
    ctx.globalAlpha = 1;
    if (ctx.setLineDash) ctx.setLineDash([]);
    state.font = null;
    var first = firstSeen(commands);
    state.spots = spotsOf(commands, first);
    state.placed = [];
    state.pending = [];
    state.floor = first;
    for (var i = first; i < commands.length; i++) {
      var c = commands[i];
      state.at = i;
      if (state.record) state.record.at = i;
      // the labels beside things lie under the next screen over them
      if (depth === 0 && (c.op === "shape" || c.op === "room") && fillsStage(c)) {
        flushLabels(ctx);
        state.placed = [];
        state.floor = i;
      }
      switch (c.op) {
        case "shape":
          shape(ctx, c, clips.length ? clips[clips.length - 1] : null);
          break;
        case "room":
          room(ctx, c);
          break;
        case "text":
          text(ctx, c);
          break;
        case "label":
          label(ctx, c);
          break;
        case "glow":
          glow(ctx, c);
          break;
        case "clip":
          ctx.save();
          ctx.beginPath();
          ctx.rect(c.x, c.y, c.w, c.h);
          ctx.clip();
          depth++;
          clips.push(rect(c.x, c.y, c.w, c.h));
          if (state.record) state.record.clip = clips[clips.length - 1];
          break;
        case "unclip":
          if (depth > 0) {
            restore(ctx);
            depth--;
            clips.pop();
            if (state.record) state.record.clip = clips.length ? clips[clips.length - 1] : null;
          }
          break;
      }
    }
    while (depth-- > 0) ctx.restore();
    flushLabels(ctx);
    restore(ctx);
    if (state.record) state.kept.record = state.record;
  }

  if (global.document && global.location && /^https?:/.test(global.location.protocol)) loadIcons("icons.json");

  global.TLCanvas = {
    draw: draw,
    isKept: isKept,
    // For the browser tests: record(true) keeps from then on what each
    // picture painted laid out; laidOut() gives that of the last one painted
    // ({texts: [{text, size, role, x, y, w, h, box, clip, i}], shapes,
    // pictures, stage}, stage units); iconsReady() how many icons are decoded.
    record: function (on) {
      state.recording = !!on;
      state.kept.list = null;
    },
    laidOut: function () {
      return state.kept.record || null;
    },
    iconsReady: function () {
      return state.icons.ready;
    },
  };
})(typeof window !== "undefined" ? window : globalThis);
