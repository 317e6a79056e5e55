#!/usr/bin/env bash
# Installs what is missing, builds the configurator (Release) and starts it.
# Extra arguments go to the program, e.g. ./run.sh --workspace ~/tessaro
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSARO_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target tessaro tessaro-cli
exec build/release/tessaro "$@"
