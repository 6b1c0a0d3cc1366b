#!/usr/bin/env bash
# Builds the libFuzzer targets (clang++-14, ASan + UBSan) and fuzzes each for
# a short while from the seed corpora in fuzz/corpus/, printing each target's
# runs and runs per second. Fails when a target finds a crash; the input is
# kept as build/fuzz/crash-<target>-*.
#
#   store_record   a store file, then level 1 played from it (a whole game per input)
#   record         a store file read and checked as each level's record, no play
#   settings       a settings file read and checked
#   asset_library  an asset file loaded, placed and played
#   library_pack   the asset library's binary form read (as given, and sealed
#                  with a matching header), whole and opened as it is used (the
#                  two must agree), then placed and played
#
#   fuzz/run.sh                  build, then fuzz each target TL_FUZZ_SECONDS (default 25) s
#   fuzz/run.sh build            build only
#   fuzz/run.sh replay T FILE..  run target T (one of the above) on the files
# JOBS=N sets the build's parallel jobs (default: the number of cores).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TL_FUZZ_BUILD:-$ROOT/build/fuzz}"
SECONDS_EACH="${TL_FUZZ_SECONDS:-25}"
# A small quarantine: the default quarantine of freed memory (256 MB) only
# costs memory here, where each input frees its whole game.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

"$ROOT/scripts/setup.sh" packages
make -s -f "$ROOT/fuzz/Makefile" ROOT="$ROOT" BUILD="$BUILD" -j "${JOBS:-$(nproc)}" all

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

# Target, seed corpus, longest input: a store file is read up to 16 KB (16,384
# bytes; a little more tries the bound), a settings file needs a few hundred
# bytes, and asset files run up to 256 KB, room for the seeds that nest and
# chain symbols past the loader's bounds; a pack of the game's library is
# about 300 KB.
TARGETS=(
  "store_record store 16400"
  "record record 16400"
  "settings settings 4096"
  "asset_library assets 262144"
  "library_pack pack 327680"
)

status=0
for row in "${TARGETS[@]}"; do
  read -r target corpus max_len <<<"$row"
  work="$BUILD/corpus-$target"
  mkdir -p "$work"
  echo "== fuzz $target for ${SECONDS_EACH}s (inputs up to $max_len bytes)"
  # New inputs go to the work folder; the seed corpus is only read.
  started=$(date +%s.%N)
  if ! "$BUILD/${target}_fuzz" -max_total_time="$SECONDS_EACH" -max_len="$max_len" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD/crash-$target-" \
    "$work" "$ROOT/fuzz/corpus/$corpus" 2>"$BUILD/$target.log"; then
    tail -n 60 "$BUILD/$target.log" >&2
    echo "fuzz: $target found a crash (input in $BUILD/crash-$target-*)" >&2
    status=1
  else
    ended=$(date +%s.%N)
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/$target.log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$BUILD/$target.log")
    awk -v t="$target" -v n="${runs:-0}" -v s="$started" -v e="$ended" -v r="${rss:-?}" \
      'BEGIN { printf "fuzz: %s: %d runs in %.1f s, %d runs a second, peak RSS %s MB\n", t, n, e - s, n / (e - s), r }'
  fi
done
exit "$status"
