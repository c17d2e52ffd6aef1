#!/usr/bin/env bash
# Sets up, builds the app (only the app and its resources, no tests) and starts it in a window.
# Extra arguments go to the app (for example --headless --frames 60 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --parallel --target mentis
exec ./build/app/mentis "$@"
