#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it: in a window when there is a display,
# otherwise headless with the scripted player.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/game "$@"
else
  exec ./build/release/game --headless --autoplay "$@"
fi
