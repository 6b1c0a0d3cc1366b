// The page's JavaScript heap over a long stay in level 1 (a measurement, not a
// test: it prints figures and fails only when the page cannot be measured).
// The level is started by touch and left running on its first scene (the
// score and the countdown tick every second); every minute the heap is
// collected and its used size printed, with the DOM's node and listener
// counts and the WebAssembly memory beside it.
//
//   node tests/browser/memory.mjs [--minutes N] [--from M] [--speed K] [--snapshots DIR]
//
// --minutes: wall-clock minutes to watch (default 5). --from: the minute
// from which the heap's change to the last sample is given (default 0; the
// bench command gives 5, the page's settling in left out). --speed: the game's
// time runs K times the wall clock (the page's frame times are scaled; the
// page draws a frame when the game's next step is due, 24 a second, and
// takes at most 250 ms a frame, so up to 6); default 1. --snapshots DIR: heap snapshots at the first and the last
// sample, and the kinds of object that grew between them.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import path from 'node:path';

import { browserArgs, findChromium, startLevel1, startServer } from './common.mjs';

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? argv[i + 1] : fallback;
};
const MINUTES = Number(option('--minutes', '5'));
const SPEED = Number(option('--speed', '1'));
const SNAPSHOTS = option('--snapshots', null);
const FROM = Math.min(Number(option('--from', '0')), MINUTES);

// Game time K times the wall clock: every frame's time stamp is scaled.
function scaleFrameTimes(k) {
  if (k === 1) return;
  const raf = window.requestAnimationFrame.bind(window);
  let first = null;
  window.requestAnimationFrame = (cb) => raf((now) => {
    if (first === null) first = now;
    cb(first + (now - first) * k);
  });
}

async function snapshot(cdp, file) {
  const chunks = [];
  const onChunk = (e) => chunks.push(e.chunk);
  cdp.on('HeapProfiler.addHeapSnapshotChunk', onChunk);
  await cdp.send('HeapProfiler.takeHeapSnapshot', { reportProgress: false });
  cdp.off('HeapProfiler.addHeapSnapshotChunk', onChunk);
  const text = chunks.join('');
  fs.writeFileSync(file, text);
  return JSON.parse(text);
}

// Object counts and self sizes by kind ("type name") of a heap snapshot.
function kinds(snap) {
  const fields = snap.snapshot.meta.node_fields;
  const types = snap.snapshot.meta.node_types[0];
  const stride = fields.length;
  const iType = fields.indexOf('type');
  const iName = fields.indexOf('name');
  const iSize = fields.indexOf('self_size');
  const out = new Map();
  for (let i = 0; i < snap.nodes.length; i += stride) {
    const type = types[snap.nodes[i + iType]];
    let name = type === 'string' || type === 'concatenated string' || type === 'sliced string'
      ? '(string)' : snap.strings[snap.nodes[i + iName]];
    if (name.length > 60) name = name.slice(0, 60) + '...';
    const key = type + ' ' + name;
    const k = out.get(key) || { count: 0, size: 0 };
    k.count += 1;
    k.size += snap.nodes[i + iSize];
    out.set(key, k);
  }
  return out;
}

function grown(before, after) {
  const rows = [];
  for (const [key, a] of after) {
    const b = before.get(key) || { count: 0, size: 0 };
    if (a.size - b.size > 0) rows.push({ key, count: a.count - b.count, size: a.size - b.size });
  }
  return rows.sort((x, y) => y.size - x.size).slice(0, 15);
}

const { server, url } = await startServer();
const browser = await chromium.launch({ executablePath: findChromium(), headless: true,
                                        args: browserArgs() });
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  await context.addInitScript(scaleFrameTimes, SPEED);
  const page = await startLevel1(context, url);

  const cdp = await context.newCDPSession(page);
  await cdp.send('HeapProfiler.enable');
  const sample = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    const heap = await cdp.send('Runtime.getHeapUsage');
    const dom = await cdp.send('Memory.getDOMCounters');
    const game = await page.evaluate(() => ({
      t: window.tobrinTest.dump().t,
      wasm: window.Module && window.Module.HEAP8 ? window.Module.HEAP8.length : 0,
    }));
    return { heap: heap.usedSize, nodes: dom.nodes, listeners: dom.jsEventListeners, ...game };
  };
  if (SNAPSHOTS) fs.mkdirSync(SNAPSHOTS, { recursive: true });
  const first = await sample();
  const firstSnap = SNAPSHOTS ? kinds(await snapshot(cdp, path.join(SNAPSHOTS, 'first.heapsnapshot'))) : null;
  const rows = [first];
  const kb = (n) => (n / 1024).toFixed(0) + ' KiB';
  const show = (s, i) => console.log(
    'minute ' + String(i).padStart(3) + ': heap ' + kb(s.heap).padStart(9) + ', game time ' +
    (s.t / 60000).toFixed(1).padStart(6) + ' min, DOM nodes ' + s.nodes + ', listeners ' +
    s.listeners + ', wasm memory ' + kb(s.wasm));
  show(first, 0);
  for (let m = 1; m <= MINUTES; ++m) {
    await page.waitForTimeout(60000);
    const s = await sample();
    rows.push(s);
    show(s, m);
  }
  const last = rows[rows.length - 1];
  const gameMinutes = (last.t - first.t) / 60000;
  const from = rows[FROM];
  console.log('heap from minute ' + FROM + ' to minute ' + MINUTES + ': ' + kb(from.heap) + ' to ' +
              kb(last.heap) + ', ' + (last.heap >= from.heap ? '+' : '') +
              (100 * (last.heap - from.heap) / from.heap).toFixed(1) + '% (budget: within 5%); ' +
              'highest ' + kb(Math.max(...rows.slice(FROM).map((r) => r.heap))));
  console.log('heap: ' + kb(first.heap) + ' at the start, ' + kb(last.heap) + ' after ' +
              gameMinutes.toFixed(1) + ' minutes of game time, highest ' +
              kb(Math.max(...rows.map((r) => r.heap))));
  if (firstSnap) {
    const lastSnap = kinds(await snapshot(cdp, path.join(SNAPSHOTS, 'last.heapsnapshot')));
    console.log('grown between the first and the last snapshot (bytes, objects, kind):');
    for (const r of grown(firstSnap, lastSnap))
      console.log('  ' + String(r.size).padStart(9) + ' ' + String(r.count).padStart(7) + '  ' + r.key);
  }
} finally {
  await browser.close();
  server.kill();
}
