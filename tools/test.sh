#!/bin/bash
# Sets up, builds (plain and sanitized) and runs every test. GL tests run
# under Xvfb on Mesa's software renderer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
bash tools/build.sh --sanitize --werror

export LIBGL_ALWAYS_SOFTWARE=1
export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=disk
export SDL_DISKAUDIOFILE=/dev/null
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
run_ctest() {
  # pipefail: the pipeline fails when ctest does.
  if ! xvfb-run -a -s "-screen 0 1280x720x24" \
      ctest --test-dir "$@" --output-on-failure --timeout 600 | tee -a "$summary"; then
    status=1
  fi
}
for dir in build build-asan; do
  echo "== headless tests in $dir"
  run_ctest "$dir" -LE gl -j "$(nproc)"
  echo "== GL tests in $dir"
  if [ "$dir" = build-asan ]; then
    # Mesa and the X libraries are built without frame pointers, so the
    # leak checker cannot name (or suppress) the blocks they keep for the
    # life of the process. Address and UB checks stay on; the headless run
    # above checks our own code for leaks. GL tests run one at a time: they
    # share one X server, and pads and focus belong to one window at a time.
    ASAN_OPTIONS=detect_leaks=0 run_ctest "$dir" -L gl -j 1
  else
    run_ctest "$dir" -L gl -j 1
  fi
done
echo "== fuzzing: every target in tests/fuzz"
bash tools/fuzz.sh || status=1
if ! bash tools/tsan.sh | tee -a "$summary"; then
  status=1
fi

# One closing line for everything above: ctest's "N tests failed out of M"
# lines and the thread check's "N passed, N failed".
awk '/tests failed out of/ { failed += $4; total += $NF }
     /^[0-9]+ passed, [0-9]+ failed$/ { total += $1 + $3; failed += $3 }
     END { printf "%d passed, %d failed\n", total - failed, failed }' "$summary"
exit $status
