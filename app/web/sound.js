// Stand-in sounds through Web Audio: every library sound is a short sound
// made here by name, a click for "Button" and a quiet chord that loops for
// "bgSound"; any other name gets a short tone of its own pitch.
//
// play(name, loops) plays it from its start, `loops` times (0 = once); stopAll()
// stops every sound playing. Browsers allow sound only after a gesture:
// unlock() is called on the first tap, and what the game started before then
// and still has playing (a looping sound) starts at that moment.
'use strict';

var TLSound = (function () {
  let ctx = null;
  let master = null;
  const buffers = new Map();
  let playing = [];   // {source, loops}
  let pending = [];   // {name, loops} played before audio was allowed

  function makeBuffer(name) {
    const rate = ctx.sampleRate;
    let seconds, fill;
    if (name === 'Button') {
      seconds = 0.06;
      fill = (t) => Math.sin(2 * Math.PI * 1400 * t) * Math.exp(-t * 90) * 0.5;
    } else if (name === 'bgSound') {
      seconds = 4;
      // A soft chord whose loudness swells and falls once per loop, so the
      // loop's seam is silent.
      fill = (t) => {
        const swell = Math.sin(Math.PI * t / seconds);
        return 0.06 * swell * (Math.sin(2 * Math.PI * 220 * t) +
                               0.6 * Math.sin(2 * Math.PI * 277.18 * t) +
                               0.5 * Math.sin(2 * Math.PI * 329.63 * t));
      };
    } else {
      let h = 0;
      for (const c of name) h = (h * 31 + c.charCodeAt(0)) >>> 0;
      const pitch = 300 + (h % 600);
      seconds = 0.2;
      fill = (t) => Math.sin(2 * Math.PI * pitch * t) * Math.exp(-t * 20) * 0.3;
    }
    const buffer = ctx.createBuffer(1, Math.ceil(seconds * rate), rate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < data.length; ++i) data[i] = fill(i / rate);
    return buffer;
  }

  function start(name, loops) {
    if (!buffers.has(name)) buffers.set(name, makeBuffer(name));
    const buffer = buffers.get(name);
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(master);
    const times = Math.max(1, loops);
    const now = ctx.currentTime;
    if (times > 1) {
      source.loop = true;
      source.start(now);
      source.stop(now + buffer.duration * times);
    } else {
      source.start(now);
    }
    const entry = { source: source, loops: loops };
    playing.push(entry);
    source.onended = () => { playing = playing.filter((e) => e !== entry); };
  }

  function play(name, loops) {
    if (ctx && ctx.state === 'running') {
      start(name, loops);
    } else if (loops > 0) {
      pending.push({ name: name, loops: loops });
    }
  }

  function stopAll() {
    pending = [];
    for (const e of playing) {
      try { e.source.stop(); } catch (err) { /* already stopped */ }
    }
    playing = [];
  }

  function unlock() {
    const Ctx = window.AudioContext || window.webkitAudioContext;
    if (!Ctx) return;
    if (!ctx) {
      ctx = new Ctx();
      master = ctx.createGain();
      master.gain.value = 0.8;
      master.connect(ctx.destination);
    }
    const go = () => {
      const waiting = pending;
      pending = [];
      for (const p of waiting) start(p.name, p.loops);
    };
    if (ctx.state === 'running') go();
    else ctx.resume().then(go, () => {});
  }

  function playingCount() { return playing.length + pending.length; }

  return { play: play, stopAll: stopAll, unlock: unlock, playingCount: playingCount };
})();
