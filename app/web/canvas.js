// The canvas backend: paints the renderer's draw commands (platform/render.h,
// whose JSON form is parsed into `commands`) on a 2D canvas context.
//
//   TLCanvas.draw(ctx, commands)
//
// `ctx` must already map stage units to the canvas (the caller sets the
// transform for the stage's exact fit and the device pixel ratio). The
// commands are painted in order, each over the ones before; draw() paints
// over what the canvas holds, so the caller clears it first. A list the
// same as the one before is copied from the picture kept of it. The context
// leaves draw() as it came in (one save() and restore() around it all, and
// one pair for each "clip", also for a list with an unmatched "clip").
//
// Each stand-in picture is a rounded shape filled by its kind, with its
// caption wrapped and sized to fit, its state mark (a wheel's face, on/off,
// lit/dark, open/shut, a view's step) and its number in a corner badge; a
// group's caption ("label") stands on a plate over the group. Only the
// browser's own sans-serif font is used.
(function (global) {
  "use strict";

  var FONT = "system-ui, -apple-system, 'Segoe UI', Roboto, Arial, sans-serif";

  // fill, its alpha, the border (null for none), the caption colour, the corner radius.
  var LOOKS = {
    button: { fill: "#2f6db5", alpha: 1, line: "#cfe0f5", ink: "#ffffff", r: 14 },
    arrow: { fill: "#1f7a72", alpha: 0.95, line: "#bfeee8", ink: "#ffffff", r: 40 },
    hotspot: { fill: "#e0a83a", alpha: 0.5, line: "#ffe2a3", ink: "#1d1405", r: 12 },
    view: { fill: "#efe6d2", alpha: 1, line: "#8a7650", ink: "#2b2112", r: 10 },
    item: { fill: "#fbf7ee", alpha: 1, line: "#b8912e", ink: "#2b2112", r: 10 },
    note: { fill: "#fffbe3", alpha: 1, line: "#5b7fb0", ink: "#1f2f4a", r: 4 },
    target: { fill: "#b8483f", alpha: 0.8, line: "#ffd0c8", ink: "#ffffff", r: 10 },
    lock: { fill: "#6e7b88", alpha: 1, line: "#d7dde3", ink: "#ffffff", r: 10 },
    wheel: { fill: "#26292e", alpha: 1, line: "#9aa3ad", ink: "#ffffff", r: 8 },
    switch: { fill: "#4a4f55", alpha: 1, line: "#c5cbd1", ink: "#ffffff", r: 8 },
    lamp: { fill: "#3b3d42", alpha: 1, line: "#8d9096", ink: "#ffffff", r: 40 },
    door: { fill: "#7a5230", alpha: 1, line: "#e0c39a", ink: "#ffffff", r: 6 },
    panel: { fill: "#1d2a35", alpha: 0.88, line: "#6f8496", ink: "#e8eef3", r: 10 },
    dialog: { fill: "#0b1118", alpha: 0.72, line: null, ink: "#ffffff", r: 0 },
    popup: { fill: "#142030", alpha: 0.8, line: null, ink: "#ffffff", r: 0 },
    ad: { fill: "#5a3d8c", alpha: 0.95, line: "#e3d4ff", ink: "#ffffff", r: 6 },
    backdrop: { fill: "#34444f", alpha: 1, line: null, ink: "#dfe7ec", r: 0 },
    text: { fill: "#fdfbf3", alpha: 0.92, line: "#6b6252", ink: "#1a1a1a", r: 6 },
    "": { fill: "#8d9aa6", alpha: 0.3, line: "#c3ccd4", ink: "#f2f5f7", r: 8 },
  };
  var ON = {
    switch: { fill: "#3f9b4a", line: "#c9f2cd" },
    lamp: { fill: "#ffd54a", line: "#fff3c4", ink: "#3a2b00", glow: "#ffe27a" },
    door: { fill: "#20160d", line: "#e0c39a" },
    item: { line: "#ffb300", glow: "#ffc940" },
    note: { line: "#ffb300", glow: "#ffc940" },
  };

  // A picture of no kind that covers the stage is the screen's backdrop.
  var stageW = 0, stageH = 0;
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

  // ctx.font is parsed on every set: set it only when it changes. Forgotten
  // after every restore(), which brings the old font back.
  var lastFont = null;
  function font(ctx, f) {
    if (f !== lastFont) ctx.font = f;
    lastFont = f;
  }

  function rgba(hex, alpha) {
    var n = parseInt(hex.slice(1), 16);
    return "rgba(" + (n >> 16) + "," + ((n >> 8) & 255) + "," + (n & 255) + "," + alpha + ")";
  }

  // ---------------------------------------------------------------- text layout

  // Lines of `text` that fit `width` at `size`, words kept whole (a word too
  // long stands alone on its line), or with `breakWords` cut by characters.
  function wrap(ctx, text, width, size, breakWords) {
    font(ctx, size + "px " + FONT);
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

  function fits(ctx, lines, width, height, size) {
    if (lines.length * size * 1.15 > height) return false;
    for (var i = 0; i < lines.length; i++) if (ctx.measureText(lines[i]).width > width) return false;
    return true;
  }

  // The largest size from `maxSize` down to `minSize` at which `text` wraps
  // into `width` x `height` with its words whole; failing that, the smallest
  // size with words cut, and the lines that still do not fit left out, the
  // last one shown ending in an ellipsis. Layouts are cached: the same
  // captions are laid out again every frame. The cache keeps the newest
  // LAYOUTS_KEPT: texts that change every second (the score) would otherwise
  // fill it for an hour.
  var LAYOUTS_KEPT = 256;
  var layouts = new Map();
  function layout(ctx, text, width, height, maxSize, minSize) {
    var key = text + "\u0001" + width + "\u0001" + height + "\u0001" + maxSize;
    var hit = layouts.get(key);
    if (hit) return hit;
    var size = Math.max(minSize, Math.floor(maxSize)), lines;
    for (;;) {
      lines = wrap(ctx, text, width, size, false);
      if (fits(ctx, lines, width, height, size)) break;
      if (size <= minSize) {
        lines = wrap(ctx, text, width, size, true);
        break;
      }
      size = Math.max(minSize, Math.floor(size * 0.9));
    }
    var room = Math.max(1, Math.floor(height / (size * 1.15)));
    if (lines.length > room) {
      lines = lines.slice(0, room);
      var last = lines[room - 1];
      font(ctx, size + "px " + FONT);
      while (last.length > 1 && ctx.measureText(last + "\u2026").width > width) last = last.slice(0, -1);
      lines[room - 1] = last + "\u2026";
    }
    hit = { size: size, lines: lines };
    if (layouts.size >= LAYOUTS_KEPT) layouts.delete(layouts.keys().next().value);
    layouts.set(key, hit);
    return hit;
  }

  // Paints laid-out lines centred on (cx, cy).
  function paintLines(ctx, laid, cx, cy, ink, weight) {
    font(ctx, (weight ? weight + " " : "") + laid.size + "px " + FONT);
    ctx.fillStyle = ink;
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    var step = laid.size * 1.15, top = cy - ((laid.lines.length - 1) * step) / 2;
    for (var i = 0; i < laid.lines.length; i++) ctx.fillText(laid.lines[i], cx, top + i * step);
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

  // The caption's share of a shape, by kind: a picture that fills the stage
  // (a scene, a zoom view, a dialog) has it in a title band below the row of
  // buttons and counters at the top; other views at their top; a big button
  // at its foot (what lies on it, a padlock, keeps the middle); wheels,
  // switches, lamps and doors leave room for their state, numbered things for
  // their badge.
  function captionBox(c, kind) {
    var pad = Math.min(8, c.w / 8, c.h / 8);
    if (fillsStage(c)) {
      return { x: c.x + c.w * 0.12, y: c.y + 74, w: c.w * 0.76, h: 44, max: 24 };
    }
    if ((kind === "view" || kind === "dialog" || kind === "popup") && c.h > 160) {
      return { x: c.x + 16, y: c.y + 8, w: c.w - 32, h: Math.min(56, c.h / 5), max: 22 };
    }
    if (c.mark && kind === "wheel") {
      return { x: c.x + pad, y: c.y + pad, w: c.w - 2 * pad, h: c.h * 0.3, max: 13 };
    }
    if (c.mark) {
      // on/off, lit/dark, open/shut, a view's step: a line at the bottom
      var top = c.number ? Math.min(24, c.h / 4) : pad;
      return { x: c.x + pad, y: c.y + top, w: c.w - 2 * pad, h: c.h * 0.7 - top, max: 18 };
    }
    if (kind === "button" && c.h >= 120) {
      return { x: c.x + pad, y: c.y + c.h * 0.7, w: c.w - 2 * pad, h: c.h * 0.3 - pad, max: 20 };
    }
    // under the number badge when there is one
    var under = c.number ? Math.min(2 * badgeRadius(c) + 4, c.h / 3) : pad;
    return { x: c.x + pad, y: c.y + under, w: c.w - 2 * pad, h: c.h - under - pad, max: 20 };
  }

  // A caption along a shape much taller than wide (a scroll strip's arrow),
  // read bottom to top.
  function sideways(ctx, c, look) {
    ctx.save();
    ctx.translate(c.x + c.w / 2, c.y + c.h / 2);
    ctx.rotate(-Math.PI / 2);
    var laid = layout(ctx, c.caption, c.h - 16, c.w - 8, Math.min(18, c.w - 8), 9);
    paintLines(ctx, laid, 0, 0, look.ink);
    ctx.restore();
    lastFont = null;
  }

  // A panel's caption on a tab over its top edge (its contents fill it).
  function tab(ctx, c, look) {
    var laid = layout(ctx, c.caption, c.w, 18, 14, 9);
    paintLines(ctx, laid, c.x + c.w / 2, c.y - 10, look.line || look.ink);
  }

  function shape(ctx, c) {
    if (!(c.w > 0 && c.h > 0)) return;
    var kind = kindOf(c), look = lookOf(c, kind), whole = fillsStage(c);
    var r = whole ? 0 : look.r;
    if (look.glow) halo(ctx, c.x, c.y, c.w, c.h, look.glow, 1, 10);
    ctx.globalAlpha = look.alpha;
    if (whole) {
      ctx.fillStyle = look.fill;
      ctx.fillRect(c.x, c.y, c.w, c.h);
    } else if (look.line && look.alpha === 1) {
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
    if (kind === "target") {
      // a sign that something is to be put here: a dashed inner frame
      ctx.setLineDash([6, 5]);
      ctx.strokeStyle = "#ffe9e4";
      ctx.lineWidth = 2;
      roundRect(ctx, c.x + 6, c.y + 6, c.w - 12, c.h - 12, Math.max(0, look.r - 4));
      ctx.stroke();
      ctx.setLineDash([]);
    }
    if (c.caption && kind === "panel" && c.h < stageH * 0.9) {
      tab(ctx, c, look);
    } else if (c.caption && c.h > 2.5 * c.w && c.w < 70) {
      sideways(ctx, c, look);
    } else if (c.caption) {
      var box = captionBox(c, kind);
      if (box.w > 4 && box.h > 4) {
        var laid = layout(ctx, c.caption, box.w, box.h, Math.min(box.max, box.h), 9);
        paintLines(ctx, laid, box.x + box.w / 2, box.y + box.h / 2, look.ink);
      }
    }
    if (c.mark) mark(ctx, c, kind, look);
    if (c.number) badge(ctx, c);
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
    ctx.textAlign = "center";
    ctx.textBaseline = "middle";
    if (kind === "wheel") {
      var size = Math.min(c.h * 0.5, c.w * 0.7);
      font(ctx, "bold " + Math.floor(size) + "px " + FONT);
      ctx.fillStyle = look.ink;
      ctx.fillText(c.mark, c.x + c.w / 2, c.y + c.h * (c.caption ? 0.64 : 0.5));
      return;
    }
    var h = Math.max(10, Math.min(22, c.h * 0.24));
    font(ctx, "bold " + Math.floor(h) + "px " + FONT);
    ctx.fillStyle = look.ink;
    var laid = layout(ctx, c.mark, c.w - 6, h * 1.2, h, 8);
    paintLines(ctx, laid, c.x + c.w / 2, c.y + c.h - h * 0.85, look.ink, "bold");
  }

  // The caption of a group (a keypad, a row of tiles) on a plate over its
  // top edge, or along its top inside when there is no room above.
  function label(ctx, c) {
    if (!c.caption || !(c.w > 0)) return;
    var w = Math.max(c.w, 360), h = 40, x = c.x + c.w / 2 - w / 2;
    var y = c.y >= h + 6 ? c.y - h - 6 : c.y + 4;
    x = Math.max(0, Math.min(x, stageW - w));
    var laid = layout(ctx, c.caption, w - 16, h - 4, 18, 10);
    ctx.globalAlpha = 0.9;
    ctx.fillStyle = LOOKS.text.fill;
    roundRect(ctx, x, y, w, h, 8);
    ctx.fill();
    ctx.globalAlpha = 1;
    paintLines(ctx, laid, x + w / 2, y + h / 2, LOOKS.text.ink);
  }

  function text(ctx, c) {
    var look = LOOKS.text;
    if (c.w > 0 && c.h > 0) {
      roundRect(ctx, c.x, c.y, c.w, c.h, look.r);
      ctx.globalAlpha = look.alpha;
      ctx.fillStyle = look.fill;
      ctx.fill();
      ctx.globalAlpha = 1;
      ctx.lineWidth = 1.5;
      ctx.strokeStyle = look.line;
      ctx.stroke();
      var pad = Math.min(6, c.h / 6), top = c.y + pad, h = c.h - 2 * pad;
      if (c.caption) {
        // what the text is, small, over the text itself
        var capH = Math.min(h * 0.35, 16);
        var cap = layout(ctx, c.caption, c.w - 2 * pad, capH, capH, 8);
        paintLines(ctx, cap, c.x + c.w / 2, top + capH / 2, "#6b6252");
        top += capH;
        h -= capH;
      }
      var laid = layout(ctx, c.text, c.w - 2 * pad, h, Math.min(h * 0.9, 30), 9);
      paintLines(ctx, laid, c.x + c.w / 2, top + h / 2, look.ink, "bold");
    } else {
      // no box: one line from its corner, on a plate as wide as the text
      var line = (c.caption ? c.caption + ": " : "") + c.text, size = 28;
      font(ctx, "bold " + size + "px " + FONT);
      var w = ctx.measureText(line).width;
      roundRect(ctx, c.x - 8, c.y - 6, w + 16, size * 1.2 + 12, look.r);
      ctx.globalAlpha = look.alpha;
      ctx.fillStyle = look.fill;
      ctx.fill();
      ctx.globalAlpha = 1;
      ctx.fillStyle = look.ink;
      ctx.textAlign = "left";
      ctx.textBaseline = "top";
      ctx.fillText(line, c.x, c.y + size * 0.1);
    }
  }

  function fillsStage(c) {
    return c.x <= 0 && c.y <= 0 && c.x + c.w >= stageW && c.y + c.h >= stageH;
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
      else if (depth === 0 && (c.op === "shape" || c.op === "room") && fillsStage(c)) {
        if (LOOKS[kindOf(c)].alpha === 1) first = i;
      }
    }
    return first;
  }

  // A list drawn the same two frames running (most frames: nothing moves) is
  // kept as a picture on a canvas of its own, which is then copied instead.
  var kept = { key: null, seen: null, canvas: null, matrix: "" };

  function draw(ctx, commands) {
    var m = ctx.getTransform ? ctx.getTransform() : null;
    var canvas = ctx.canvas, doc = global.document;
    if (!m || !canvas || !doc || !doc.createElement) {
      paint(ctx, commands);
      return;
    }
    var key = JSON.stringify(commands);
    var matrix = [m.a, m.b, m.c, m.d, m.e, m.f, canvas.width, canvas.height].join(",");
    if (kept.key === key && kept.matrix === matrix) {
      copyKept(ctx);
      return;
    }
    if (kept.seen !== key || kept.matrix !== matrix) {
      kept.seen = key;
      kept.matrix = matrix;
      kept.key = null;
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
    kept.key = key;
    copyKept(ctx);
  }

  function copyKept(ctx) {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.drawImage(kept.canvas, 0, 0);
    ctx.restore();
  }

  function paint(ctx, commands) {
    var depth = 0, m = ctx.getTransform ? ctx.getTransform() : null;
    // the stage's size in stage units, as the caller's transform fits it to the canvas
    stageW = ctx.canvas && m && m.a ? ctx.canvas.width / Math.abs(m.a) : Infinity;
    stageH = ctx.canvas && m && m.d ? ctx.canvas.height / Math.abs(m.d) : Infinity;
    ctx.save();
    ctx.globalAlpha = 1;
    if (ctx.setLineDash) ctx.setLineDash([]);
    lastFont = null;
    for (var i = firstSeen(commands); i < commands.length; i++) {
      var c = commands[i];
      switch (c.op) {
        case "shape":
        case "room": // drawn as the stand-in picture of what it is
          shape(ctx, c);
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
          break;
        case "unclip":
          if (depth > 0) {
            ctx.restore();
            lastFont = null;
            depth--;
          }
          break;
      }
    }
    while (depth-- > 0) ctx.restore();
    ctx.restore();
  }

  global.TLCanvas = { draw: draw };
})(typeof window !== "undefined" ? window : globalThis);
