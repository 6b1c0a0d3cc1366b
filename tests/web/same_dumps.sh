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

# The same input reaches both as the native driver takes it: a script on
# standard input, and the data folder of the environment (HOME); a data
# folder the node driver cannot name as the native one does is refused.
level1="$work/save.script"  # level 1 started and saved as the app goes away
printf '%s\n' 'wait 3000' 'tap play_btn' 'step 1' 'tap next_btns' 'step 1' 'tap L1' 'step 2' \
  'tap level.play_btn' 'step 2' 'app away' 'step 1' 'dump' >"$level1"
mkdir -p "$work/home-native" "$work/home-web"
HOME="$work/home-native" XDG_DATA_HOME='' "$native" <"$level1" >"$work/stdin-native.out"
HOME="$work/home-web" XDG_DATA_HOME='' node --no-experimental-fetch "$web" <"$level1" \
  >"$work/stdin-web.out"
saves="/.local/share/tobrin-lodge/Tobrin_Lodge_01.json"
if ! cmp -s "$work/stdin-native.out" "$work/stdin-web.out"; then
  echo "same_dumps: a script on standard input: the builds differ" >&2
  status=1
elif [[ ! -f "$work/home-native$saves" ]] ||
  ! cmp -s "$work/home-native$saves" "$work/home-web$saves"; then
  echo "same_dumps: the data folder from HOME: the builds saved differently ($saves)" >&2
  status=1
else
  echo "same_dumps: a script on standard input, saved below HOME: the same in both builds"
fi
odd="$work/data-"$'\xff'
set +e
node --no-experimental-fetch "$web" --data-dir "$odd" --script "$level1" >/dev/null 2>"$work/odd.err"
odd_status=$?
set -e
if ((odd_status != 2)) || ! grep -q 'is not UTF-8' "$work/odd.err" || [[ -e "$odd" ]]; then
  echo "same_dumps: a data folder whose name is not UTF-8: status $odd_status, not refused:" >&2
  cat "$work/odd.err" >&2
  status=1
else
  echo "same_dumps: a data folder whose name is not UTF-8: refused by the node driver"
fi
exit "$status"
