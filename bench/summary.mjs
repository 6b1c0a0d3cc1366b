// Prints the native benchmarks' figures from Google Benchmark's JSON output
// (tl_bench --benchmark_repetitions=N --benchmark_out=FILE): for each
// benchmark its figure, its baseline and their ratio, each as the median
// (min-max) of the repetitions.
//
//   node bench/summary.mjs FILE
import fs from 'node:fs';

// (Google Benchmark writes NaN and inf, which JSON has not, for some
// aggregates.)
const text = fs.readFileSync(process.argv[2], 'utf8').replace(/-?\b(NaN|inf|Infinity)\b/g, 'null');
const runs = JSON.parse(text).benchmarks.filter((b) => b.run_type === 'iteration');
// What each benchmark's figure and baseline are, in the units reportRatio
// gives them.
const UNITS = [
  [/^(BusiestScreenStep|MostPlayingStep|BM_FrameStep)/, 'ns', 'a plain loop over as many clips'],
  [/^ScriptedWin/, 'x real time', 'real time'],
  [/^StartUp\/process/, 'ms', '/bin/true'],
  [/^StartUp\/in_process/, 'ms', 'reading the asset files'],
  [/^SaveFun/, 'ms', 'the same bytes written, synced, renamed by hand'],
  [/^DrawBusiest/, 'ns', 'one frame step on that screen'],
  [/^PeakMemoryWin/, 'MiB', 'its start-up alone'],
];
const groups = new Map();
for (const b of runs) {
  if (b.error_occurred) {
    console.log('native: ' + b.run_name + ': ' + b.error_message);
    continue;
  }
  if (b.ratio === undefined) continue;
  const g = groups.get(b.run_name) || [];
  g.push(b);
  groups.set(b.run_name, g);
}
const stat = (xs, digits) => {
  const s = [...xs].sort((a, b) => a - b);
  const f = (x) => (Math.abs(x) >= 100 ? x.toFixed(0) : x.toPrecision(digits));
  return f(s[Math.floor(s.length / 2)]) + ' (' + f(s[0]) + '-' + f(s[s.length - 1]) + ')';
};
for (const [name, g] of groups) {
  const [, unit, what] = UNITS.find(([re]) => re.test(name)) || [null, '', 'baseline'];
  const shown = name.replace(/\/(iterations|manual_time|repeats).*$/, '').replace(/\/iterations:\d+/, '');
  console.log('native: ' + shown + ': ' + stat(g.map((b) => b.ratio * b.baseline), 3) + ' ' + unit +
              '; ' + what + ' ' + stat(g.map((b) => b.baseline), 3) + ' ' + unit + '; ratio ' +
              stat(g.map((b) => b.ratio), 3) + ' (' + g.length + ' runs)');
}
