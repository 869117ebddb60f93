#!/usr/bin/env bash
# Sets up the machine, builds the game and its content (nothing else) and plays it: in a window when
# there is a display, otherwise headless with the scripted player. ./test.sh builds the rest.
set -euo pipefail
cd "$(dirname "$0")"
echo "play.sh: setup (the Debian packages of scripts/setup.sh)"
./scripts/setup.sh
echo "play.sh: configure (release build in build/release)"
cmake --preset release >/dev/null
echo "play.sh: build (the game and its content)"
cmake --build --preset release --target game -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/game "$@"
else
  exec ./build/release/game --headless --autoplay "$@"
fi
