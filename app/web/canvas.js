//# allFunctionsCalledOnLoad
// (the line above asks the browser to compile all of this file's functions
// as it loads the file, on a thread of its own, rather than each one on its
// first call, on the way to the game's first frame)
// The canvas backend: paints the boxes of the game's layout (platform/layout.h,
// whose JSON form is the frame's "layout") on a 2D canvas context.
//
//   TLCanvas.draw(ctx, layout)                  the whole
//   TLCanvas.drawParts(ctx, layout, repaint)    the parts the frame's
//                                               "repaint" names (platform/repaint.h),
//                                               over the picture the canvas shows
//                                               (of the screen it names, if any)
//   TLCanvas.onPictured = function (number)     told when a canvas holds the
//                                               picture of screen `number` (a
//                                               layout's `number`)
//
// `ctx` must already map stage units to the canvas (the caller sets the
// transform for the stage's exact fit and the device pixel ratio). The boxes
// are painted in order, each over the ones before, once, on black, straight
// onto the canvas of `ctx`, which is kept as the picture of the screen: whole
// by draw(), only the parts by drawParts(). Each canvas keeps its own (a page
// may show one of several). The context leaves both as it came in.
//
// Every place, size and line break is the layout's: this file decides none
// and measures nothing. It holds only how things look (colours, the room's
// patterns) and the pictures (icons.json beside the page, an Iconify set;
// each picture decoded once and kept). A text is drawn at its anchor with one
// scale for both directions (the layout's `unit`), in the shipped font
// (FONT, loaded by main.js before the first frame) with kerning and
// ligatures off, so that it is as wide as the layout measured it.
(function (global) {
  "use strict";

  var FONT = "'Atkinson Hyperlegible', sans-serif";
  var ICON_PX = 192;  // the side of a decoded icon, in its own pixels
  var ICON_INK = "#3a3f46";  // a single-colour icon without a tint of its own

  // fill, its alpha, the border (null for none), the ink of its texts
  var LOOKS = {
    button: { fill: "#2f6db5", alpha: 1, line: "#cfe0f5", ink: "#ffffff" },
    "button-off": { fill: "#8e949b", alpha: 1, line: "#c9cdd2", ink: "#eceef0" },
    arrow: { fill: "#1f7a72", alpha: 0.95, line: "#bfeee8", ink: "#ffffff" },
    hotspot: { fill: "#e0a83a", alpha: 0.5, line: "#ffe2a3", ink: "#1d1405" },
    view: { fill: "#efe6d2", alpha: 1, line: "#8a7650", ink: "#2b2112" },
    item: { fill: "#fbf7ee", alpha: 1, line: "#b8912e", ink: "#2b2112" },
    note: { fill: "#fffbe3", alpha: 1, line: "#5b7fb0", ink: "#1f2f4a" },
    target: { fill: "#b8483f", alpha: 0.8, line: "#ffd0c8", ink: "#ffffff", dash: true },
    lock: { fill: "#6e7b88", alpha: 1, line: "#d7dde3", ink: "#ffffff" },
    wheel: { fill: "#26292e", alpha: 1, line: "#9aa3ad", ink: "#ffffff" },
    switch: { fill: "#4a4f55", alpha: 1, line: "#c5cbd1", ink: "#ffffff" },
    lamp: { fill: "#3b3d42", alpha: 1, line: "#8d9096", ink: "#ffffff" },
    door: { fill: "#7a5230", alpha: 1, line: "#e0c39a", ink: "#ffffff" },
    panel: { fill: "#1d2a35", alpha: 0.88, line: "#6f8496", ink: "#e8eef3" },
    dialog: { fill: "#0b1118", alpha: 0.93, line: null, ink: "#ffffff" },
    popup: { fill: "#142030", alpha: 0.93, line: null, ink: "#ffffff" },
    ad: { fill: "#5a3d8c", alpha: 0.95, line: "#e3d4ff", ink: "#ffffff" },
    backdrop: { fill: "#34444f", alpha: 1, line: null, ink: "#dfe7ec" },
    text: { fill: "#fdfbf3", alpha: 0.92, line: "#6b6252", ink: "#1a1a1a" },
    "text-head": { fill: "#fdfbf3", alpha: 1, line: null, ink: "#7a2e12" },
    face: { fill: "#000000", alpha: 0.7, line: null, ink: "#ffffff" },
    plate: { fill: "#fdfbf3", alpha: 0.9, line: null, ink: "#1a1a1a" },
    badge: { fill: "#3d3320", alpha: 1, line: "#ffffff", ink: "#ffffff" },
    "badge-on": { fill: "#ffb300", alpha: 1, line: "#ffffff", ink: "#1d1405" },
    disc: { fill: "#ffffff", alpha: 0.92, line: null, ink: "#1a1a1a" },
    shadow: { fill: "#000000", alpha: 0.28, line: null, ink: "#000000" },
    room: { fill: "#34444f", alpha: 1, line: null, ink: "#1a1a1a" },
    // the ad stand-in (platform/layout_ad.h): its banner's strip and words,
    // a full-page ad's ground and words, its time left, its close button
    "ad-banner": { fill: "#faf0c8", alpha: 0.6, line: "#8a6d1f", ink: "#5a4510" },
    "ad-full": { fill: "#10141f", alpha: 1, line: null, ink: "#ffffff" },
    "ad-time": { fill: "#10141f", alpha: 1, line: null, ink: "#cfd6e6" },
    "ad-close": { fill: "#e8e8e8", alpha: 1, line: null, ink: "#222222", cross: true },
    "": { fill: "#8d9aa6", alpha: 0.3, line: "#c3ccd4", ink: "#f2f5f7" },
  };
  var ON = {
    switch: { fill: "#3f9b4a", line: "#c9f2cd" },
    lamp: { fill: "#ffd54a", line: "#fff3c4", ink: "#3a2b00", glow: "#ffe27a" },
    door: { fill: "#20160d", line: "#e0c39a" },
    item: { line: "#ffb300", glow: "#ffc940" },
    note: { line: "#ffb300", glow: "#ffc940" },
  };

  // Everything the backend keeps from one frame to the next.
  var state = {
    font: null, // the context's font as last set; null after a restore()
    // while paint() paints: the transform it was given (null when the context
    // cannot tell it, or when it is not only scaled and moved), and which one
    // the context has now (one of the AT_ values); where the context's pixels
    // lie on the canvas they are a part of (see keepPartLater)
    base: null,
    at: 0,
    origin: [0, 0],
    unit: [1, 1], // the layout's true unit in stage units, across and up
    // by canvas: the last layout painted on it (which it shows), and its
    // transform and size then (see keep())
    kept: new WeakMap(),
    // (`waited`: how many times a picture was asked for that is still to
    // come: the set not loaded yet or the icon being decoded)
    icons: { set: null, pictures: new Map(), ready: 0, failed: false, waited: 0 },
    // decoded pictures made at the size the canvas shows them, by icon,
    // tint and size in the canvas's pixels, the least lately used first
    sized: { canvases: new Map(), pixels: 0 },
    // the leading room, window and lamp of recent screens painted on black
    // at the canvas's size, by those boxes and the canvas's transform, the
    // least lately used first; the pictures asked for and not yet made
    rooms: new Map(),
    roomsAsked: new Set(),
    // the room's key for the leading boxes it was last worked out for
    roomKey: { boxes: null, unit: "", key: "" },
    // parts of the canvas as a tick left them, painted up to the first box
    // that changed in them (see drawParts), the least lately used first; the
    // parts asked for and not yet made; how many parts were copied from them
    parts: new Map(),
    partsAsked: new Set(),
    partsCopied: 0,
    patterns: new Map(), // a room's wall and floor patterns by colour
    traced: new Set(), // trace lines given once
  };

  function trace(line) {
    if (state.traced.has(line)) return;
    state.traced.add(line);
    if (global.console) global.console.log("trace: " + line);
  }

  function lookOf(name, on) {
    var look = LOOKS[name] || LOOKS[""];
    if (!on || !ON[name]) return look;
    var merged = {}, k;
    for (k in look) merged[k] = look[k];
    for (k in ON[name]) merged[k] = ON[name][k];
    return merged;
  }

  // A rounded rectangle whose corners are `r` true units round (so round in
  // the view whatever the stage's stretch).
  function roundRect(ctx, x, y, w, h, r) {
    var rx = Math.max(0, Math.min(r * state.unit[0], w / 2)), ry = Math.max(0, Math.min(r * state.unit[1], h / 2));
    ctx.beginPath();
    if (rx === 0 || ry === 0) {
      ctx.rect(x, y, w, h);
      return;
    }
    if (ctx.roundRect) {
      ctx.roundRect(x, y, w, h, { x: rx, y: ry });
      return;
    }
    ctx.moveTo(x + rx, y);
    ctx.lineTo(x + w - rx, y);
    ctx.ellipse(x + w - rx, y + ry, rx, ry, 0, -Math.PI / 2, 0);
    ctx.lineTo(x + w, y + h - ry);
    ctx.ellipse(x + w - rx, y + h - ry, rx, ry, 0, 0, Math.PI / 2);
    ctx.lineTo(x + rx, y + h);
    ctx.ellipse(x + rx, y + h - ry, rx, ry, 0, Math.PI / 2, Math.PI);
    ctx.lineTo(x, y + ry);
    ctx.ellipse(x + rx, y + ry, rx, ry, 0, Math.PI, Math.PI * 1.5);
    ctx.closePath();
  }

  function oval(ctx, b) {
    ctx.beginPath();
    ctx.ellipse(b.x + b.w / 2, b.y + b.h / 2, b.w / 2, b.h / 2, 0, 0, Math.PI * 2);
  }

  // ctx.font is parsed on every set: set it only when it changes.
  function font(ctx, f) {
    if (f !== state.font) ctx.font = f;
    state.font = f;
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
      var file = url.split("?")[0];
      trace(file + " cannot be loaded (" + e.message + "): things are drawn without their pictures");
      if (global.TLPage) global.TLPage.partMissing("the pictures of things", file + " cannot be loaded (" + e.message + ")");
    });
  }

  // The decoded picture of icon `name` (a canvas of ICON_PX on its longer
  // side), or null while there is none: not loaded yet, decoding, or not in
  // the set. Each icon is turned into an SVG image and decoded once per
  // tint: a single-colour icon (drawn in currentColor) is painted in `tint`
  // ("#rrggbb", the thing's colour), else in dark grey.
  function iconPicture(name, tint) {
    var ink = /^#[0-9a-f]{6}$/i.test(tint || "") ? tint : ICON_INK;
    var icons = state.icons, key = name + " " + ink, hit = icons.pictures.get(key);
    if (hit) {
      if (hit.decoding) icons.waited++;
      return hit.canvas;
    }
    var set = icons.set, doc = global.document;
    if (!set || !doc || !global.Image) {
      if (!icons.failed && doc) icons.waited++;
      return null;
    }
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
    hit.decoding = true;
    icons.waited++;
    img.onload = function () {
      hit.decoding = false;
      var c = doc.createElement("canvas");
      c.width = Math.round(w * scale);
      c.height = Math.round(h * scale);
      c.getContext("2d").drawImage(img, 0, 0, c.width, c.height);
      hit.canvas = c;
      icons.ready++;
    };
    img.onerror = function () {
      hit.decoding = false;
      trace("icon " + name + " cannot be decoded: drawn without its picture");
    };
    img.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
    return null;
  }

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

  // A small tile of a wall's pattern in its colour, repeated over the wall:
  // made in the canvas's own pixels (`sx`, `sy` of them to a stage unit,
  // its side rounded to whole pixels), as a pattern scaled on every paint
  // costs many times a plain fill.
  function pattern(ctx, kind, color, sx, sy) {
    var size = 48, tw = Math.max(1, Math.round(size * sx)), th = Math.max(1, Math.round(size * sy));
    var key = kind + color + " " + tw + "x" + th, hit = state.patterns.get(key);
    if (hit !== undefined) return hit;
    var doc = global.document;
    hit = null;
    if (doc && doc.createElement && kind !== "plain") {
      var t = doc.createElement("canvas");
      t.width = tw;
      t.height = th;
      var p = t.getContext("2d"), ink = shade(color, -0.12), light = shade(color, 0.1);
      p.scale(tw / size, th / size);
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

  // ---------------------------------------------------------------- boxes

  // A halo `width` wide around a rectangle: rounded plates that fade
  // outwards, filled from the largest in.
  function halo(ctx, b, color, alpha, width) {
    var rings = 3, step = width / rings;
    for (var k = rings; k >= 1; k--) {
      var out = step * k, ox = out * state.unit[0], oy = out * state.unit[1];
      ctx.fillStyle = rgba(color, alpha * (1.15 - k / rings) * 0.8);
      roundRect(ctx, b.x - ox, b.y - oy, b.w + 2 * ox, b.h + 2 * oy, 10 + out);
      ctx.fill();
    }
  }

  function shape(ctx, b) {
    var look = lookOf(b.look, b.on), r = b.r || 0, fill = b.tint || look.fill;
    if (look.glow) halo(ctx, b, look.glow, 1, 10);
    ctx.globalAlpha = look.alpha;
    if (look.line && look.alpha === 1) {
      // the border as a plate under the fill
      var lw = b.on ? 4 : 2, lx = lw * state.unit[0], ly = lw * state.unit[1];
      ctx.fillStyle = look.line;
      roundRect(ctx, b.x, b.y, b.w, b.h, r);
      ctx.fill();
      ctx.fillStyle = fill;
      roundRect(ctx, b.x + lx, b.y + ly, b.w - 2 * lx, b.h - 2 * ly, Math.max(0, r - lw));
      ctx.fill();
    } else {
      ctx.fillStyle = fill;
      roundRect(ctx, b.x, b.y, b.w, b.h, r);
      ctx.fill();
      if (look.line) {
        ctx.globalAlpha = 1;
        ctx.lineWidth = 2 * state.unit[1];
        ctx.strokeStyle = look.line;
        roundRect(ctx, b.x + 1, b.y + 1, b.w - 2, b.h - 2, r);
        ctx.stroke();
      }
    }
    ctx.globalAlpha = 1;
    if (look.dash) {
      // a sign that something is to be put here: a dashed inner frame
      ctx.setLineDash([6, 5]);
      ctx.strokeStyle = "#ffe9e4";
      ctx.lineWidth = 2;
      var ix = 6 * state.unit[0], iy = 6 * state.unit[1];
      roundRect(ctx, b.x + ix, b.y + iy, b.w - 2 * ix, b.h - 2 * iy, Math.max(0, r - 4));
      ctx.stroke();
      ctx.setLineDash([]);
    }
    if (look.cross) {
      // a cross from corner to corner in its ink, a quarter of the side in
      var inX = b.w / 4, inY = b.h / 4;
      ctx.strokeStyle = look.ink;
      ctx.lineWidth = 0.07 * b.h;
      ctx.lineCap = "butt";
      ctx.beginPath();
      ctx.moveTo(b.x + inX, b.y + inY);
      ctx.lineTo(b.x + b.w - inX, b.y + b.h - inY);
      ctx.moveTo(b.x + b.w - inX, b.y + inY);
      ctx.lineTo(b.x + inX, b.y + b.h - inY);
      ctx.stroke();
    }
  }

  function plate(ctx, b) {
    var look = LOOKS.plate;
    ctx.globalAlpha = look.alpha;
    ctx.fillStyle = look.fill;
    roundRect(ctx, b.x, b.y, b.w, b.h, 8);
    ctx.fill();
    ctx.globalAlpha = 1;
  }

  // One line at its anchor: the glyphs at one scale, not stretched with
  // the stage.
  function text(ctx, b) {
    var look = lookOf(b.look, b.on), m = state.base, u = state.unit;
    font(ctx, (b.bold ? "bold " : "") + b.size + "px " + FONT);
    ctx.fillStyle = look.ink;
    if (!m) {
      ctx.save();
      ctx.translate(b.x, b.base);
      ctx.scale(u[0], u[1]);
      ctx.fillText(b.text, 0, 0);
      ctx.restore();
      return;
    }
    // the paint's transform moved to the anchor and scaled by the unit, set
    // at once (paint() sets the paint's own back before a box that needs it)
    ctx.setTransform(m.a * u[0], 0, 0, m.d * u[1], m.a * b.x + m.e, m.d * b.base + m.f);
    state.at = AT_TEXT;
    ctx.fillText(b.text, 0, 0);
  }

  // Pictures made at the canvas's own size are kept up to this many pixels
  // in all (some screens' worth at a phone's density); the least lately
  // used go first.
  var SIZED_PIXELS = 4e6;

  // Icon `key`'s picture `pic` at w x h pixels of the canvas: made once from
  // the decoded picture (scaled as a draw of it would scale it) and kept, as
  // a picture drawn scaled costs several times one drawn at its own size.
  function sizedPicture(key, pic, w, h) {
    var sized = state.sized, k = key + " " + w + "x" + h, c = sized.canvases.get(k), doc = global.document;
    if (c) {
      sized.canvases.delete(k);
      sized.canvases.set(k, c);
      return c;
    }
    if (!doc || !doc.createElement || w * h > SIZED_PIXELS / 4) return null;
    c = doc.createElement("canvas");
    c.width = w;
    c.height = h;
    c.getContext("2d").drawImage(pic, 0, 0, w, h);
    sized.canvases.set(k, c);
    sized.pixels += w * h;
    sized.canvases.forEach(function (old, ok) {
      if (sized.pixels > SIZED_PIXELS && old !== c) {
        sized.canvases.delete(ok);
        sized.pixels -= old.width * old.height;
      }
    });
    return c;
  }

  // A picture as large as fits its box, centred, its aspect kept in the
  // view; a ghost (a missing part, where it goes) faint in a dashed frame.
  // On a canvas that is only scaled and moved, it is drawn at its own size
  // in whole pixels of the canvas.
  function picture(ctx, b) {
    if (b.ghost) {
      paintTransform(ctx);
      ctx.setLineDash([8, 6]);
      ctx.strokeStyle = "rgba(255,255,255,0.85)";
      ctx.lineWidth = 3;
      roundRect(ctx, b.x + 2, b.y + 2, b.w - 4, b.h - 4, 10);
      ctx.stroke();
      ctx.setLineDash([]);
    }
    var pic = b.icon ? iconPicture(b.icon, b.tint) : null;
    if (!pic) return;
    var s = Math.min(b.w / (pic.width * state.unit[0]), b.h / (pic.height * state.unit[1]));
    var w = pic.width * s * state.unit[0], h = pic.height * s * state.unit[1];
    var x = b.x + (b.w - w) / 2, y = b.y + (b.h - h) / 2;
    if (b.alpha !== undefined) ctx.globalAlpha = b.alpha;
    var m = state.base;
    if (m && m.a > 0 && m.d > 0) {
      var px = Math.round(m.a * x + m.e), py = Math.round(m.d * y + m.f);
      var pw = Math.max(1, Math.round(m.a * w)), ph = Math.max(1, Math.round(m.d * h));
      var own = sizedPicture(b.icon + " " + (b.tint || ""), pic, pw, ph);
      if (own) {
        ownPixels(ctx);
        ctx.drawImage(own, px, py, pw, ph);
        if (b.alpha !== undefined) ctx.globalAlpha = 1;
        return;
      }
    }
    paintTransform(ctx);
    ctx.drawImage(pic, x, y, w, h);
    if (b.alpha !== undefined) ctx.globalAlpha = 1;
  }

  // A switch as a toggle filling its box: a slot with its knob up (on,
  // green) or down (off).
  function toggle(ctx, b) {
    var x = b.x, y = b.y, w = b.w, h = b.h, u = state.unit, r = Math.min(w / u[0], h / u[1]) / 2;
    ctx.fillStyle = "#2f3338";
    roundRect(ctx, x, y, w, h, r);
    ctx.fill();
    var ix = 3 * u[0], iy = 3 * u[1];
    ctx.fillStyle = b.on ? "#3f9b4a" : "#7a8088";
    roundRect(ctx, x + ix, y + (b.on ? iy : h / 2), w - 2 * ix, h / 2 - iy, r - 3);
    ctx.fill();
    var kx = w * 0.36, ky = kx / u[0] * u[1], cy = b.on ? y + w / u[0] * u[1] / 2 : y + h - w / u[0] * u[1] / 2;
    ctx.beginPath();
    ctx.ellipse(x + w / 2, cy, kx, ky, 0, 0, Math.PI * 2);
    ctx.fillStyle = "#f4f4f4";
    ctx.fill();
  }

  function badge(ctx, b) {
    var look = lookOf(b.look);
    oval(ctx, b);
    ctx.globalAlpha = look.alpha;
    ctx.fillStyle = look.fill;
    ctx.fill();
    ctx.globalAlpha = 1;
    if (!look.line) return;
    ctx.lineWidth = 1.5;
    ctx.strokeStyle = look.line;
    ctx.stroke();
  }

  // A round badge with what a switch or a door shows: an arrow up or down,
  // a doorway.
  function stateBadge(ctx, b) {
    var what = b.what, cx = b.x + b.w / 2, cy = b.y + b.h / 2, rx = b.w / 2, ry = b.h / 2;
    oval(ctx, b);
    ctx.fillStyle = what === "down" ? "#5a5f66" : "#3f9b4a";
    ctx.fill();
    ctx.fillStyle = "#ffffff";
    ctx.beginPath();
    if (what === "up" || what === "down") {
      var d = what === "up" ? -1 : 1;
      ctx.moveTo(cx - rx * 0.55, cy - d * ry * 0.3);
      ctx.lineTo(cx + rx * 0.55, cy - d * ry * 0.3);
      ctx.lineTo(cx, cy + d * ry * 0.5);
    } else {
      ctx.rect(cx - rx * 0.35, cy - ry * 0.55, rx * 0.7, ry * 1.1);
    }
    ctx.fill();
  }

  function chevron(ctx, b) {
    var look = lookOf(b.look), dir = b.dir || 1, cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    var sx = b.w * 0.3, sy = b.h * 0.3;
    ctx.beginPath();
    ctx.moveTo(cx - sx, cy - dir * sy * 0.5);
    ctx.lineTo(cx, cy + dir * sy * 0.5);
    ctx.lineTo(cx + sx, cy - dir * sy * 0.5);
    ctx.lineWidth = Math.max(3, sy * 0.35);
    ctx.lineCap = "round";
    ctx.lineJoin = "round";
    ctx.strokeStyle = look.ink;
    ctx.stroke();
  }

  // Fills a stage rectangle with a pattern of its colour (or the plain
  // colour), the pattern's tile laid from the canvas's top-left corner in its
  // own pixels.
  function patterned(ctx, kind, color, x, y, w, h) {
    var m = state.base, tile = m ? pattern(ctx, kind, color, m.a, m.d) : null;
    if (!tile) {
      ctx.fillStyle = color;
      ctx.fillRect(x, y, w, h);
      return;
    }
    // the tiles lie from the whole canvas's corner, on a picture of a part
    // of it too
    var o = state.origin;
    ctx.setTransform(1, 0, 0, 1, -o[0], -o[1]);
    state.at = AT_OTHER;
    ctx.fillStyle = tile;
    ctx.fillRect(m.a * x + m.e + o[0], m.d * y + m.f + o[1], m.a * w, m.d * h);
    paintTransform(ctx);
  }

  function room(ctx, b) {
    var wall = b.wall || LOOKS.backdrop.fill, floor = b.floor || shade(wall, -0.35);
    var trim = b.trim || shade(wall, -0.5);
    var floorY = b.floor_y > b.y && b.floor_y < b.y + b.h ? b.floor_y : b.y + b.h;
    patterned(ctx, b.pattern || "plain", wall, b.x, b.y, b.w, floorY - b.y);
    if (floorY < b.y + b.h) {
      patterned(ctx, "planks", floor, b.x, floorY, b.w, b.y + b.h - floorY);
      // the skirting board, with its top edge in light
      var skirt = Math.min(18, (floorY - b.y) / 8);
      ctx.fillStyle = trim;
      ctx.fillRect(b.x, floorY - skirt, b.w, skirt);
      ctx.fillStyle = shade(trim, 0.3);
      ctx.fillRect(b.x, floorY - skirt, b.w, 2);
    }
  }

  function windowOf(ctx, b) {
    var trim = b.trim || "#5a3a20", fx = 8, fy = 8;
    var wx = b.x + fx, wy = b.y + fy, ww = b.w - 2 * fx, wh = b.h - 2 * fy;
    ctx.fillStyle = trim;
    ctx.fillRect(b.x, b.y, b.w, b.h);
    var sky = ctx.createLinearGradient(0, wy, 0, wy + wh);
    sky.addColorStop(0, "#9fc9ea");
    sky.addColorStop(1, "#e4f1f8");
    ctx.fillStyle = sky;
    ctx.fillRect(wx, wy, ww, wh);
    ctx.fillStyle = trim;
    ctx.fillRect(wx + ww / 2 - 3, wy, 6, wh);
    ctx.fillRect(wx, wy + wh / 2 - 3, ww, 6);
  }

  // The lamp: its shade over the top of `b`, the bulb under it, the cord
  // from `cord` down, and its light around it (kept to the box's
  // neighbourhood).
  function lamp(ctx, b) {
    var trim = b.trim || "#5a3a20", u = state.unit;
    var lx = b.x + b.w / 2, top = b.y, ly = b.y + 22 * u[1];
    ctx.fillStyle = shade(trim, -0.2);
    ctx.fillRect(lx - 1.5, b.cord, 3, top - b.cord);
    ctx.beginPath();
    ctx.moveTo(lx - 34 * u[0], ly);
    ctx.lineTo(lx + 34 * u[0], ly);
    ctx.lineTo(lx + 16 * u[0], top);
    ctx.lineTo(lx - 16 * u[0], top);
    ctx.closePath();
    ctx.fillStyle = trim;
    ctx.fill();
    ctx.beginPath();
    ctx.ellipse(lx, ly + 4 * u[1], 8 * u[0], 8 * u[1], 0, 0, Math.PI * 2);
    ctx.fillStyle = "#fff2b8";
    ctx.fill();
  }

  function glow(ctx, b) {
    halo(ctx, b, b.color || "#ffffff", b.alpha === undefined ? 1 : b.alpha, Math.max(4, b.blur || 6));
  }

  var PAINT = {
    room: room, window: windowOf, lamp: lamp, shape: shape, plate: plate, picture: picture,
    badge: badge, state: stateBadge, chevron: chevron, glow: glow, text: text, toggle: toggle,
  };

  // ---------------------------------------------------------------- the list

  // Whether two lists of boxes (flat objects of numbers and strings) are the
  // same, field by field.
  function sameList(a, b) {
    if (a === b) return true;  // a frame that keeps the last layout
    if (!a || !b || a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++)
      if (!sameBox(a[i], b[i])) return false;
    return true;
  }

  function sameBox(x, y) {
    if (x === y) return true;
    var n = 0;
    for (var k in x) {
      if (x[k] !== y[k]) return false;
      n++;
    }
    for (var j in y) n--;
    return n === 0;
  }

  function transformOf(ctx) {
    return ctx.getTransform ? ctx.getTransform() : null;
  }

  // The key of the canvas's transform `m` (its transform now when not given)
  // and size; "" when it cannot be told.
  function matrixOf(ctx, m) {
    var canvas = ctx.canvas;
    if (m === undefined) m = transformOf(ctx);
    if (!m || !canvas) return "";
    return [m.a, m.b, m.c, m.d, m.e, m.f, canvas.width, canvas.height].join(",");
  }

  function boxesOf(layout) {
    return layout && layout.boxes ? layout.boxes : [];
  }

  // Whether the canvas of `ctx` keeps a picture painted for its transform and
  // size `matrix` now, `layout`'s unit and the icons decoded now.
  function sameAsKept(ctx, matrix, layout) {
    var kept = state.kept.get(ctx.canvas);
    return !!kept && matrix !== "" && kept.matrix === matrix && kept.icons === state.icons.ready &&
           kept.unit === String(layout && layout.unit);
  }

  // Whether the kept picture `kept` of a canvas shows `layout` painted for a
  // canvas of `matrix` now: for its unit, with every icon it shows or the
  // icons decoded now.
  function usable(kept, matrix, layout) {
    return matrix !== "" && kept.matrix === matrix && kept.unit === String(layout && layout.unit) &&
      (kept.all || kept.icons === state.icons.ready);
  }

  // Whether the canvas of `ctx` shows `layout` as draw() would paint it
  // now: a page may then leave it as it is.
  function isKept(ctx, layout) {
    var kept = state.kept.get(ctx ? ctx.canvas : null);
    return !!kept && sameAsKept(ctx, matrixOf(ctx), layout) && sameList(kept.boxes, boxesOf(layout));
  }

  // Paints the whole of `layout` on black, straight onto the canvas, which
  // is kept as the picture of the screen (most frames change nothing and are
  // not drawn at all: see isKept; a few change only parts: see drawParts).
  // The room under the screen comes from its kept picture when there is one
  // (one copy instead of the black and the room's patterns); else it is
  // painted, and its picture made once the page is idle.
  function draw(ctx, layout) {
    var m = transformOf(ctx), matrix = matrixOf(ctx, m), room = roomPicture(ctx, matrix, layout, m);
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (room.canvas) {
      ctx.drawImage(room.canvas, 0, 0);
    } else {
      ctx.fillStyle = "#000";
      ctx.fillRect(0, 0, ctx.canvas ? ctx.canvas.width : 0, ctx.canvas ? ctx.canvas.height : 0);
    }
    ctx.restore();
    var waited = state.icons.waited;
    paint(ctx, layout, null, room.canvas ? room.boxes : 0, m);
    if (matrix === "") {
      if (ctx.canvas) state.kept.delete(ctx.canvas);
      return;
    }
    if (room.key && !room.canvas) makeRoomLater(ctx, matrix, layout, room);
    // a picture that had every icon it shows holds whatever is decoded later
    keep(ctx, matrix, layout, state.icons.waited === waited);
  }

  // ---------------------------------------------------------------- rooms

  // Rooms kept painted at the canvas's size: the screen's own, for its ticks
  // and the changes of its parts (the screens left a moment ago are kept
  // whole on canvases of their own, by the page).
  var ROOM_PICTURES = 1;

  // The boxes `layout` starts with that make its room (the room, its window,
  // its lamp), their key with the canvas's transform and the layout's unit,
  // and their kept picture (null when there is none yet). No key when the
  // layout starts with none of them, or on a canvas that is not only scaled
  // and moved.
  function roomPicture(ctx, matrix, layout, m) {
    var boxes = boxesOf(layout), n = 0;
    while (n < boxes.length && ROOM[boxes[n].paint]) n++;
    if (n === 0 || matrix === "" || !m || m.b !== 0 || m.c !== 0) return { key: null, canvas: null, boxes: 0 };
    var key = matrix + " " + roomKey(boxes, n, String(layout.unit));
    var canvas = state.rooms.get(key) || null;
    if (canvas) {
      state.rooms.delete(key);
      state.rooms.set(key, canvas);
    }
    return { key: key, canvas: canvas, boxes: n };
  }

  var ROOM = { room: true, window: true, lamp: true };

  // The key of the `n` boxes `boxes` starts with (the room's) and `unit`:
  // worked out again only when one of those boxes is not the one it was last
  // worked out for (a frame that patches the layout keeps its room's boxes).
  function roomKey(boxes, n, unit) {
    var last = state.roomKey, same = last.boxes !== null && last.boxes.length === n && last.unit === unit;
    for (var i = 0; same && i < n; i++) same = last.boxes[i] === boxes[i];
    if (!same) {
      last.boxes = boxes.slice(0, n);
      last.unit = unit;
      last.key = unit + " " + JSON.stringify(last.boxes);
    }
    return last.key;
  }

  // Makes the picture of `room` (roomPicture's answer for `layout` on the
  // canvas of `ctx`) once the page is idle: black, then the room's boxes,
  // painted as draw() paints them.
  function makeRoomLater(ctx, matrix, layout, room) {
    var doc = global.document, key = room.key;
    if (!doc || !doc.createElement || state.roomsAsked.has(key)) return;
    state.roomsAsked.add(key);
    var m = ctx.getTransform(), w = ctx.canvas.width, h = ctx.canvas.height;
    var only = { unit: layout.unit, boxes: boxesOf(layout).slice(0, room.boxes) };
    var later = global.requestIdleCallback || function (f) { return global.setTimeout(f, 50); };
    later(function () {
      state.roomsAsked.delete(key);
      var c = doc.createElement("canvas");
      c.width = w;
      c.height = h;
      var p = c.getContext("2d", { alpha: false });
      p.fillStyle = "#000";
      p.fillRect(0, 0, w, h);
      p.setTransform(m.a, m.b, m.c, m.d, m.e, m.f);
      paint(p, only, null, 0, m);
      state.rooms.set(key, c);
      state.rooms.forEach(function (old, k) {
        if (state.rooms.size > ROOM_PICTURES) state.rooms.delete(k);
      });
    });
  }

  // Keeps `layout` as the picture the canvas of `ctx` shows (`all`: painted
  // with every icon it shows), and tells onPictured when the layout has a
  // number.
  function keep(ctx, matrix, layout, all) {
    var number = layout && layout.number;
    state.kept.set(ctx.canvas, { boxes: boxesOf(layout), unit: String(layout && layout.unit),
                                 matrix: matrix, icons: state.icons.ready, all: all, number: number });
    if (number !== undefined && typeof global.TLCanvas.onPictured === "function") global.TLCanvas.onPictured(number);
  }

  // Paints again only `repaint.parts` (stage rectangles) of the canvas, which
  // shows the last layout draw() or drawParts() painted on it, to show
  // `layout`: the boxes whose paint (their rectangle grown by
  // `repaint.reach`, a glow's by its blur too) meets a part, and the room's
  // and the clips', each part clipped to itself, on black (the room from its
  // kept picture when there is one, as draw() paints it). A part kept as a
  // tick left it (see keepPartLater) is put back instead, with only the boxes
  // from the first one that changed in it on painted over it. Returns the
  // parts as device pixel rectangles [x, y, w, h], or null when the canvas
  // does not show the layout they apply to (the page then draws the whole):
  // with `repaint.over`, the canvas must show screen `repaint.over`, painted
  // for this transform, size and unit, with every icon it shows or the icons
  // decoded now; without, the layout painted last on it, the same way, with
  // the icons decoded now. Nothing is painted when it returns null.
  function drawParts(ctx, layout, repaint) {
    var m = transformOf(ctx), matrix = matrixOf(ctx, m), kept = state.kept.get(ctx.canvas);
    if (!repaint || !Array.isArray(repaint.parts) || !kept) return null;
    if (repaint.over !== undefined ? kept.number !== repaint.over || !usable(kept, matrix, layout)
                                   : !sameAsKept(ctx, matrix, layout)) return null;
    var canvas = ctx.canvas, reach = repaint.reach || 0, waited = state.icons.waited;
    var room = roomPicture(ctx, matrix, layout, m);
    var pixels = repaint.parts.map(function (p) {
      var x0 = Math.max(0, Math.floor(m.a * p[0] + m.e)), y0 = Math.max(0, Math.floor(m.d * p[1] + m.f));
      var x1 = Math.min(canvas.width, Math.ceil(m.a * (p[0] + p[2]) + m.e));
      var y1 = Math.min(canvas.height, Math.ceil(m.d * (p[1] + p[3]) + m.f));
      return [x0, y0, Math.max(0, x1 - x0), Math.max(0, y1 - y0)];
    });
    var boxes = boxesOf(layout), shown = kept.boxes;
    // each part on its own, clipped to its own rectangle: a clip of several
    // rectangles paints the edges of curves in it a little unlike a whole paint
    pixels.forEach(function (p, j) {
      if (p[2] <= 0 || p[3] <= 0) return;
      var meets = meetsPart(repaint.parts[j], reach), from = room.canvas ? room.boxes : 0;
      // (a part's picture holds its room: it serves when the room's own
      // picture is no longer kept, as on a screen come back to)
      var base = room.key ? room.key + " " + state.icons.ready : null;
      var key = base ? keptPart(base, p, boxes) : null, upTo = firstChanged(shown, boxes, meets);
      var under = key !== null ? state.parts.get(key) : null, copied = !!under;
      if (copied) {
        // its pixels put back as they are (transform and clip do not apply):
        // far cheaper than a copy from a canvas on a canvas drawn in software
        state.parts.delete(key);
        state.parts.set(key, under);
        var g = under.px;
        ctx.putImageData(under.pixels, g[0], g[1], p[0] - g[0], p[1] - g[1], p[2], p[3]);
        from = under.upTo;
        state.partsCopied++;
      }
      ctx.save();
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.beginPath();
      ctx.rect(p[0], p[1], p[2], p[3]);
      ctx.clip();
      if (!copied && room.canvas) {
        ctx.drawImage(room.canvas, p[0], p[1], p[2], p[3], p[0], p[1], p[2], p[3]);
        if (upTo > from) keepPartLater(base, m, p, canvas, room, layout, reach, upTo);
      } else if (!copied) {
        ctx.fillStyle = "#000";
        ctx.fillRect(p[0], p[1], p[2], p[3]);
        if (base && upTo > 0) keepPartLater(base, m, p, canvas, room, layout, reach, upTo);
      }
      ctx.setTransform(m.a, m.b, m.c, m.d, m.e, m.f);
      paint(ctx, layout, meets, from, m);
      ctx.restore();
    });
    keep(ctx, matrix, layout, kept.all && state.icons.waited === waited);
    return pixels;
  }

  // Whether a box's paint (its rectangle grown by `reach`, a glow's by its
  // blur too) meets the stage rectangle `p`; the room's and the clips' always
  // do.
  function meetsPart(p, reach) {
    return function (b) {
      if (BACKGROUND[b.paint]) return true;
      var r = reach + (b.paint === "glow" ? b.blur || 0 : 0);
      return b.x - r < p[0] + p[2] && p[0] < b.x + b.w + r && b.y - r < p[1] + p[3] && p[1] < b.y + b.h + r;
    };
  }

  // The index of the first box of `now` unlike `was`'s box there where one
  // of the two meets the part `meets` tells of; the length of `now` when
  // there is none.
  function firstChanged(was, now, meets) {
    for (var i = 0; i < now.length; i++) {
      var a = was[i], b = now[i];
      if (a !== b && (meets(b) || (a && meets(a))) && !(a && sameBox(a, b))) return i;
    }
    return now.length;
  }

  // Whether `now` paints the part `meets` tells of as `was` does up to box
  // `upTo`.
  function sameUpTo(was, now, upTo, meets) {
    if (was.length < upTo || now.length < upTo) return false;
    for (var i = 0; i < upTo; i++) {
      var a = was[i], b = now[i];
      if (a !== b && (meets(a) || meets(b)) && !sameBox(a, b)) return false;
    }
    return true;
  }

  // Parts kept as ticks left them: a few screens' counters.
  var PART_PICTURES = 8;
  // A part's picture is kept this many device pixels larger on each side
  // than the part, so that it serves the next parts of the same counter too,
  // whose digits may be a little wider or narrower.
  var PART_MARGIN = 8;

  // The key of a part picture kept for `base` (a room's key and the icons
  // decoded) that holds the device pixel rectangle `p` and shows it as the
  // boxes `boxes` paint it up to its first changed box; null when none does.
  function keptPart(base, p, boxes) {
    var found = null;
    state.parts.forEach(function (kept, k) {
      var g = kept.px;
      if (found === null && kept.base === base && g[0] <= p[0] && g[1] <= p[1] &&
          p[0] + p[2] <= g[0] + g[2] && p[1] + p[3] <= g[1] + g[3] &&
          sameUpTo(kept.boxes, boxes, kept.upTo, kept.meets))
        found = k;
    });
    return found;
  }

  // Makes, once the page is idle, the picture of the part `part` (device
  // pixels) of the canvas `on` of transform `m`, grown by PART_MARGIN within
  // it, for `base` (see keptPart): the room's kept picture there (black when
  // `room` has none, as on a screen come back to) and the boxes of `layout`
  // that meet it (grown by `reach`) up to box `upTo`, painted as drawParts()
  // paints them. A tick that changes no box before that in it then puts back
  // the part of it it needs.
  function keepPartLater(base, m, part, on, room, layout, reach, upTo) {
    var doc = global.document, canvas = room.canvas;
    if (!doc || !doc.createElement) return;
    var x0 = Math.max(0, part[0] - PART_MARGIN), y0 = Math.max(0, part[1] - PART_MARGIN);
    var x1 = Math.min(on.width, part[0] + part[2] + PART_MARGIN);
    var y1 = Math.min(on.height, part[1] + part[3] + PART_MARGIN);
    var px = [x0, y0, x1 - x0, y1 - y0], key = base + " " + px.join(",");
    if (state.partsAsked.has(key)) return;
    state.partsAsked.add(key);
    var meets = meetsPart([(x0 - m.e) / m.a, (y0 - m.f) / m.d, px[2] / m.a, px[3] / m.d], reach);
    var only = { unit: layout.unit, boxes: boxesOf(layout) }, from = canvas ? room.boxes : 0;
    var later = global.requestIdleCallback || function (f) { return global.setTimeout(f, 50); };
    later(function () {
      state.partsAsked.delete(key);
      var c = doc.createElement("canvas");
      c.width = px[2];
      c.height = px[3];
      var p = c.getContext("2d", { alpha: false, willReadFrequently: true });
      if (canvas) {
        p.drawImage(canvas, px[0], px[1], px[2], px[3], 0, 0, px[2], px[3]);
      } else {
        p.fillStyle = "#000";
        p.fillRect(0, 0, px[2], px[3]);
      }
      var at = { a: m.a, b: m.b, c: m.c, d: m.d, e: m.e - px[0], f: m.f - px[1] };
      p.setTransform(at.a, at.b, at.c, at.d, at.e, at.f);
      state.origin = [px[0], px[1]];
      try {
        paint(p, only, meets, from, at, upTo);
      } finally {
        state.origin = [0, 0];
      }
      state.parts.set(key, { pixels: p.getImageData(0, 0, px[2], px[3]), px: px, base: base, boxes: only.boxes,
                             upTo: upTo, meets: meets });
      state.parts.forEach(function (old, k) {
        if (state.parts.size > PART_PICTURES) state.parts.delete(k);
      });
    });
  }

  // The boxes a repaint of parts always paints: the room's fill the whole
  // stage under them, and the clips keep their nesting.
  var BACKGROUND = { room: true, window: true, lamp: true, clip: true, unclip: true };

  // Which transform the context has while paint() paints: the one paint()
  // was given, the canvas's own pixels, a text's, or another (a room's tiles
  // laid from the whole canvas's corner).
  var AT_PAINT = 0, AT_PIXELS = 1, AT_TEXT = 2, AT_OTHER = 3;

  // The transform paint() was given set back, when another is set.
  function paintTransform(ctx) {
    var m = state.base;
    if (state.at === AT_PAINT || !m) return;
    ctx.setTransform(m.a, m.b, m.c, m.d, m.e, m.f);
    state.at = AT_PAINT;
  }

  // The canvas's own pixels as the unit, when they are not (paint() sets its
  // own transform back before a box that needs it).
  function ownPixels(ctx) {
    if (state.at === AT_PIXELS) return;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    state.at = AT_PIXELS;
  }

  // The boxes that set the transform they need themselves; every other box
  // is painted with paint()'s own.
  var OWN_TRANSFORM = { text: true, picture: true };

  // Paints the boxes of `layout` (those `only` takes, when given) in order,
  // from box `from` on (0 when not given), on the context's transform now,
  // `m` (read from the context when not given).
  function paint(ctx, layout, only, from, m, to) {
    var boxes = boxesOf(layout), depth = 0, end = to === undefined ? boxes.length : to;
    if (m === undefined) m = transformOf(ctx);
    state.base = m && m.b === 0 && m.c === 0 ? m : null;
    state.at = AT_PAINT;
    state.unit = layout && layout.unit ? layout.unit : [1, 1];
    ctx.save();
    ctx.globalAlpha = 1;
    if (ctx.setLineDash) ctx.setLineDash([]);
    if ("fontKerning" in ctx) ctx.fontKerning = "none";
    ctx.textAlign = "left";
    ctx.textBaseline = "alphabetic";
    state.font = null;
    var open = [];  // the clips open before `from`
    for (var k = 0; k < (from || 0); k++) {
      if (boxes[k].paint === "clip") open.push(boxes[k]);
      else if (boxes[k].paint === "unclip") open.pop();
    }
    for (var c = 0; c < open.length; c++) {
      ctx.save();
      ctx.beginPath();
      ctx.rect(open[c].x, open[c].y, open[c].w, open[c].h);
      ctx.clip();
      depth++;
    }
    for (var i = from || 0; i < end; i++) {
      var b = boxes[i];
      if (b.paint === "clip") {
        paintTransform(ctx);
        ctx.save();
        ctx.beginPath();
        ctx.rect(b.x, b.y, b.w, b.h);
        ctx.clip();
        depth++;
      } else if (b.paint === "unclip") {
        if (depth > 0) {
          ctx.restore();  // to the transform its clip was set in: paint()'s
          state.font = null;
          state.at = AT_PAINT;
          depth--;
        }
      } else if (PAINT[b.paint] && (!only || only(b))) {
        if (!OWN_TRANSFORM[b.paint]) paintTransform(ctx);
        PAINT[b.paint](ctx, b);
      }
    }
    while (depth-- > 0) ctx.restore();
    ctx.restore();
    state.font = null;
    state.base = null;
    state.at = AT_PAINT;
  }

  global.TLCanvas = {
    draw: draw,
    drawParts: drawParts,
    isKept: isKept,
    // Paints the boxes of `layout` over what the canvas shows (the ad
    // stand-in over the screen), as draw() paints boxes; the canvas's kept
    // picture is not changed by it: the caller knows what lies over it.
    // With `repaint` (a frame's parts), only the boxes that meet a part are
    // painted, as drawParts() paints the screen's.
    paintOver: function (ctx, layout, repaint) {
      var only;
      if (repaint && Array.isArray(repaint.parts)) {
        var tests = repaint.parts.map(function (p) {
          return meetsPart(p, repaint.reach || 0);
        });
        only = function (b) {
          return tests.some(function (t) {
            return t(b);
          });
        };
      }
      paint(ctx, layout, only);
    },
    // The kept rooms and parts forgotten, and the canvases' pictures (unless
    // `canvasesKept`), so that the next draw() paints the whole afresh: the
    // page's canvases cleared (a new size, a context restored), a game
    // started again, the browser tests.
    forget: function (canvasesKept) {
      if (!canvasesKept) state.kept = new WeakMap();
      state.rooms.clear();
      state.parts.clear();
    },
    // The picture of `canvas` alone forgotten: no part is painted over it
    // until a draw() has painted it whole.
    forgetCanvas: function (canvas) {
      state.kept.delete(canvas);
    },
    // Loads the icon set at `url` (the page calls it once its first frame is
    // drawn), on a page served over http or https.
    loadIcons: function (url) {
      if (global.document && global.location && /^https?:/.test(global.location.protocol)) loadIcons(url);
    },
    FONT: FONT,
    // For the browser tests: how many icons are decoded.
    iconsReady: function () {
      return state.icons.ready;
    },
    // For the browser tests: how many parts of ticks were copied from their
    // kept pictures.
    partsCopied: function () {
      return state.partsCopied;
    },
  };
})(typeof window !== "undefined" ? window : globalThis);
