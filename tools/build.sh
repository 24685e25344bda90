#!/bin/bash
# Configures and builds the game (build/) and, with --sanitize, the
# AddressSanitizer/UBSan build (build-asan/). --werror (the test build)
# makes warnings in the project's own code errors; the play build does not.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=${KELVARA_JOBS:-$(nproc)}
SANITIZE=0
WERROR=OFF
for arg in "$@"; do
  case "$arg" in
    --sanitize) SANITIZE=1 ;;
    --werror) WERROR=ON ;;
    *) echo "build.sh: unknown argument $arg" >&2; exit 2 ;;
  esac
done
LAUNCHER=()
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARA_WERROR=$WERROR "${LAUNCHER[@]}" >/dev/null
cmake --build build -j "$JOBS"
if [ "$SANITIZE" = 1 ]; then
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKELVARA_SANITIZE=ON -DKELVARA_WERROR=$WERROR \
    "${LAUNCHER[@]}" >/dev/null
  cmake --build build-asan -j "$JOBS"
fi
