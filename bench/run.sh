#!/usr/bin/env bash
# Every speed figure the README gives, each beside its baseline measured in
# the same run, median (min-max) over at least 5 runs: the native benchmarks
# (build/normal/tl_bench, summed up by bench/summary.mjs), the page's
# (tests/browser/bench.mjs) and the page's heap over a stay in level 1
# (tests/browser/memory.mjs, from minute 5 on). Figures, not tests: it fails
# only when something cannot be measured. Raw results go to build/bench/.
#
#   bench/run.sh [--heap-minutes N] [--runs N]
#
# --heap-minutes: minutes of the heap's watch (default 30; 0 leaves it out).
# --runs: repetitions of each measurement (default 5, at least 5).
# JOBS=N sets the builds' parallel jobs.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HEAP_MINUTES=30
RUNS=5
while (($#)); do
  case "$1" in
    --heap-minutes) HEAP_MINUTES="$2"; shift 2 ;;
    --runs) RUNS="$2"; shift 2 ;;
    *) echo "usage: bench/run.sh [--heap-minutes N] [--runs N]" >&2; exit 2 ;;
  esac
done
OUT="$ROOT/build/bench"
mkdir -p "$OUT"
"$ROOT/scripts/setup.sh" build normal -DTL_BENCH=ON >"$OUT/build.log"
"$ROOT/scripts/setup.sh" web >>"$OUT/build.log"
"$ROOT/scripts/setup.sh" browser-tests >>"$OUT/build.log"

echo "bench: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u '+%Y-%m-%d %H:%M UTC')"
"$ROOT/build/normal/tl_bench" --benchmark_repetitions="$RUNS" \
  --benchmark_filter='^(BusiestScreenStep|MostPlayingStep|BM_FrameStep|ScriptedWin|StartUp|SaveFun|DrawBusiest|PeakMemoryWin)' \
  --benchmark_out="$OUT/native.json" --benchmark_out_format=json >"$OUT/native.txt" 2>&1
node "$ROOT/bench/summary.mjs" "$OUT/native.json"
node "$ROOT/tests/browser/bench.mjs" --runs "$RUNS" --json "$OUT/page.json" 2>&1 | grep -v "^serving"
if ((HEAP_MINUTES > 0)); then
  node "$ROOT/tests/browser/memory.mjs" --minutes "$HEAP_MINUTES" --from $((HEAP_MINUTES < 5 ? 0 : 5)) \
    >"$OUT/heap.txt"
  grep '^heap from' "$OUT/heap.txt" | sed 's/^/page: /'
fi
