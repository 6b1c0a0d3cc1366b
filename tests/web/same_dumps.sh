#!/usr/bin/env bash
# One game, two builds, two forms of the library: runs every
# tests/level*/win.script with the native driver on the build's binary form
# of the asset library (its pack), with the native driver on the JSON files
# (--assets), and with the web build's driver under node on the web build's
# pack, each on a fresh data directory, and fails unless all print the same
# lines (a pack that is refused adds a trace line). A dump is added at
# each of the script's milestones ("#@ name" lines), so the runs are compared
# all along the way, not only at their end.
#
#   tests/web/same_dumps.sh NATIVE_DRIVER WEB_DRIVER_JS
set -euo pipefail
if (($# != 2)); then
  echo "usage: tests/web/same_dumps.sh NATIVE_DRIVER WEB_DRIVER_JS" >&2
  exit 2
fi
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
native="$1"
web="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
scripts=("$ROOT"/tests/level*/win.script)
if ((${#scripts[@]} == 0)); then
  echo "same_dumps: no win.script found" >&2
  exit 1
fi
for script in "${scripts[@]}"; do
  level="$(basename "$(dirname "$script")")"
  mkdir -p "$work/$level/native" "$work/$level/json" "$work/$level/web"
  sed -e '/^#@/a dump' "$script" >"$work/$level/script"
  script="$work/$level/script"
  "$native" --script "$script" --data-dir "$work/$level/native" >"$work/$level/native.out"
  "$native" --assets "$ROOT/assets" --script "$script" --data-dir "$work/$level/json" \
    >"$work/$level/json.out"
  # node 20 runs this emscripten's output only without its own fetch.
  node --no-experimental-fetch "$web" --script "$script" --data-dir "$work/$level/web" \
    >"$work/$level/web.out"
  lines="$(wc -l <"$work/$level/native.out")"
  if ((lines == 0)); then
    echo "same_dumps: $level: the native driver printed nothing" >&2
    status=1
  elif ! cmp -s "$work/$level/native.out" "$work/$level/json.out"; then
    echo "same_dumps: $level: the pack and the JSON files differ (pack < > JSON):" >&2
    diff "$work/$level/native.out" "$work/$level/json.out" | head -20 >&2 || true
    status=1
  elif cmp -s "$work/$level/native.out" "$work/$level/web.out"; then
    echo "same_dumps: $level: $lines lines, the same in both builds and from both forms of the library"
  else
    echo "same_dumps: $level: the builds differ (native < > web):" >&2
    diff "$work/$level/native.out" "$work/$level/web.out" | head -20 >&2 || true
    status=1
  fi
done
exit "$status"
