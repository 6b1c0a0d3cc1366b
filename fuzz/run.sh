#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++-14, ASan + UBSan) and fuzzes each for
# a short while from the seed corpora in fuzz/corpus/. Fails when a target
# finds a crash; the input is kept as build/fuzz/crash-<target>-*.
#
#   fuzz/run.sh                  build, then fuzz each target TL_FUZZ_SECONDS (default 25) s
#   fuzz/run.sh build            build only
#   fuzz/run.sh replay T FILE..  run target T (store_record or asset_library) on the files
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TL_FUZZ_BUILD:-$ROOT/build/fuzz}"
SECONDS_EACH="${TL_FUZZ_SECONDS:-25}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

"$ROOT/scripts/setup.sh" packages
make -s -f "$ROOT/fuzz/Makefile" ROOT="$ROOT" BUILD="$BUILD" -j "$(nproc)" all

case "${1:-fuzz}" in
  build) exit 0 ;;
  replay)
    shift
    target="$1"
    shift
    exec "$BUILD/${target}_fuzz" "$@"
    ;;
  fuzz) ;;
  *)
    echo "usage: fuzz/run.sh [build | replay TARGET FILE...]" >&2
    exit 2
    ;;
esac

status=0
for target in store_record asset_library; do
  corpus="${target%%_*}"  # store, asset
  [[ "$corpus" == asset ]] && corpus=assets
  work="$BUILD/corpus-$target"
  mkdir -p "$work"
  echo "== fuzz $target for ${SECONDS_EACH}s"
  # New inputs go to the work folder; the seed corpus is only read. Inputs
  # run up to 256 KB, room for the seeds that nest and chain symbols past
  # the loader's bounds.
  if ! "$BUILD/${target}_fuzz" -max_total_time="$SECONDS_EACH" -max_len=262144 -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD/crash-$target-" \
    "$work" "$ROOT/fuzz/corpus/$corpus" 2>"$BUILD/$target.log"; then
    tail -n 60 "$BUILD/$target.log" >&2
    echo "fuzz: $target found a crash (input in $BUILD/crash-$target-*)" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$BUILD/$target.log" || true
  fi
done
exit "$status"
