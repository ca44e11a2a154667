#!/usr/bin/env bash
# Builds the browser version into build/web/ (a static folder any web host serves as it is):
# installs what it needs (Debian's emscripten and chromium, two npm packages), paints the
# home-screen icons with the desktop build's painter, then compiles the game with emscripten.
#   tools/web-build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
rollgold_install_deps
rollgold_install_web_deps
jobs=$(rollgold_jobs)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target rollgold-web-icon
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
build/release/rollgold-web-icon build/web
