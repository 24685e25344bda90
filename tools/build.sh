#!/bin/bash
# Configures and builds the game (build/) and, with --sanitize, the
# AddressSanitizer/UBSan build (build-asan/).
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
if [ "${1:-}" = "--sanitize" ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKELVARA_SANITIZE=ON >/dev/null
  cmake --build build-asan -j "$JOBS"
fi
