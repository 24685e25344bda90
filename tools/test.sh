#!/bin/bash
# Sets up, builds (plain and sanitized) and runs every test. GL tests run
# under Xvfb on Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh --sanitize

export LIBGL_ALWAYS_SOFTWARE=1
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=/dev/null
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
for dir in build build-asan; do
  echo "== tests in $dir"
  xvfb-run -a -s "-screen 0 1280x720x24" \
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 300 || status=1
done
echo "== fuzzing the config and command-line readers"
bash tools/fuzz.sh || status=1
bash tools/tsan.sh || status=1
exit $status
