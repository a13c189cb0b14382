#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
dir=$(./scripts/build.sh | tail -n 1)
exec "$dir/app/game" "$@"
