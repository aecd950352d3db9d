#!/usr/bin/env bash
# Sets everything up, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/fuselark "$@"
