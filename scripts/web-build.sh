#!/usr/bin/env bash
# make web: the page in BUILD_DIR (build-web), built with Debian's emscripten against the sysroot
# scripts/web-deps.sh keeps.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-web}"
jobs="${JOBS:-6}"
sysroot="$(JOBS="$jobs" bash scripts/web-deps.sh | tail -1)"
source scripts/web-env.sh
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DSP_WEB_SYSROOT="$sysroot" \
  -DSP_BUILD_TESTS=OFF -DSP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j "$jobs" --target strikepoint
