#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing,
# then configures and builds one configuration.
#
#   scripts/setup.sh packages          install what is missing, and the npm packages of
#                                       the icon set and the font (pinned in
#                                       app/web/icons/ and app/web/font/package-lock.json)
#   scripts/setup.sh build NAME [ARGS]  configure build/NAME with cmake ARGS and build it
#                                       (a TARGET=... environment variable builds one target)
#   scripts/setup.sh web               install emscripten, the icon set and the font if missing and
#                                       build the web target in build/web (the page in
#                                       build/web/site)
#   scripts/setup.sh browser-tests     install Chromium, the page's server (nginx) and the
#                                       browser tests' npm packages (pinned in
#                                       tests/browser/package-lock.json)
#   scripts/setup.sh server            install the page's server (Debian's nginx, which
#                                       scripts/serve_site.py runs for ./play --web)
# JOBS=N sets the build's parallel jobs (default: the number of cores).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc)}"
PACKAGES=(cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          clang-14 libclang-rt-14-dev)
# Only for the web build and its tests.
# The page's static server (its gzip_static module serves the precompressed files).
SERVER_PACKAGES=(nginx)
WEB_PACKAGES=(cmake make emscripten nlohmann-json3-dev nodejs node-acorn "${SERVER_PACKAGES[@]}")
BROWSER_PACKAGES=(chromium "${SERVER_PACKAGES[@]}")

install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "setup: installing ${missing[*]}"
  local as_root=()
  if [[ "$(id -u)" != 0 ]]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: these packages are missing and sudo is not available: ${missing[*]}" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
}

build() {
  local name="$1"
  shift
  local dir="$ROOT/build/$name"
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  if [[ -n "${TARGET:-}" ]]; then
    cmake --build "$dir" --target "$TARGET" -j "$JOBS"
  else
    cmake --build "$dir" -j "$JOBS"
  fi
}

# Emscripten's JS optimiser finds Debian's acorn through NODE_PATH.
web_build() {
  install_missing "${WEB_PACKAGES[@]}"
  icons_setup
  local dir="$ROOT/build/web"
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  local toolchain
  toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# The icon sets and the font (npm packages): the web build copies the icons
# the asset library names into the site, and the art check reads the sets'
# names; the font's files go into the site, and a test checks the glyph
# widths the game measures with against them. Each folder is installed
# afresh from its lock file unless the locked versions are there.
icons_setup() {
  npm_package "$ROOT/app/web/icons" "@iconify-json/fluent-emoji-flat @iconify-json/game-icons"
  npm_package "$ROOT/app/web/font" "@fontsource/atkinson-hyperlegible"
}

npm_package() {
  local dir="$1" sets="$2"
  if command -v node >/dev/null && (cd "$dir" && node -e "
      const locked = require('./package-lock.json').packages;
      const sets = '$sets'.split(' ').map((s) => 'node_modules/' + s);
      process.exit(sets.every((s) => require('./' + s + '/package.json').version === locked[s].version) ? 0 : 1)" 2>/dev/null); then
    return 0
  fi
  install_missing nodejs
  if ! command -v npm >/dev/null; then
    install_missing npm  # Debian's, when the node in use came without one
  fi
  (cd "$dir" && npm ci --no-audit --no-fund --silent)
}

browser_tests_setup() {
  install_missing "${BROWSER_PACKAGES[@]}"
  if ! command -v npm >/dev/null; then
    install_missing npm  # Debian's, when the node in use came without one
  fi
  # The lock file pins every package; nothing else is fetched (no browser download).
  (cd "$ROOT/tests/browser" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
}

case "${1:-packages}" in
  packages)
    install_missing "${PACKAGES[@]}"
    icons_setup
    ;;
  web) web_build ;;
  browser-tests) browser_tests_setup ;;
  server) install_missing "${SERVER_PACKAGES[@]}" ;;
  build)
    shift
    build "$@"
    ;;
  *)
    echo "usage: scripts/setup.sh packages | build NAME [CMAKE ARGS] | web | browser-tests | server" >&2
    exit 2
    ;;
esac
