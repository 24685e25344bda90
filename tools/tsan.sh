#!/bin/bash
# Builds the music engine's libraries and its two-thread check with
# ThreadSanitizer into build-tsan/ (CMake, KELVARA_TSAN=ON) and runs it: an
# audio thread renders block after block while the main thread makes every
# game call. A reported race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=build-tsan
JOBS=${KELVARA_JOBS:-$(nproc)}
LAUNCHER=()
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=Debug -DKELVARA_TSAN=ON -DKELVARA_TESTS=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$OUT" --target music_threads -j "$JOBS" >"$OUT/build.log" 2>&1 || {
  cat "$OUT/build.log"
  exit 1
}
echo "== ThreadSanitizer: music engine threads"
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" "$OUT/tests/tsan/music_threads"
