#!/usr/bin/env bash
# Sets up, builds and starts the app in a window. Extra arguments go to the app
# (for example --headless --frames 60 --screenshot shot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/app/mentis "$@"
