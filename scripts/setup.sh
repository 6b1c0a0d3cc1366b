#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing,
# then configures and builds one configuration.
#
#   scripts/setup.sh packages          install what is missing
#   scripts/setup.sh build NAME [ARGS]  configure build/NAME with cmake ARGS and build it
#                                       (a TARGET=... environment variable builds one target)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGES=(cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          clang-14 libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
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
    cmake --build "$dir" --target "$TARGET" -j "$(nproc)"
  else
    cmake --build "$dir" -j "$(nproc)"
  fi
}

case "${1:-packages}" in
  packages) install_missing ;;
  build)
    shift
    build "$@"
    ;;
  *)
    echo "usage: scripts/setup.sh packages | build NAME [CMAKE ARGS]" >&2
    exit 2
    ;;
esac
