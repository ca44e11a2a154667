#!/usr/bin/env bash
# Builds tools/sound-gen.cpp and writes the game's own sounds into data/audio/.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(mktemp -d)/sound-gen
trap 'rm -rf "$(dirname "$bin")"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra tools/sound-gen.cpp -o "$bin"
mkdir -p data/audio
"$bin" data/audio
