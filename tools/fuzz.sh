#!/bin/bash
# Builds the libFuzzer targets (every tests/fuzz/*Fuzzer.cpp, one CMake target
# each, over the game's own libraries; clang with AddressSanitizer and UBSan)
# into build-fuzz/ and runs each of them.
#   bash tools/fuzz.sh                     a short fixed run of every target (tools/test.sh runs this)
#   bash tools/fuzz.sh long [s] [target]   a long run of every target, or of one, s seconds each
#                                          (default one hour); corpus kept in build-fuzz/corpus/<target>
# Seed inputs, when a target has any, live in tests/fuzz/seeds/<target>/; a
# target's own libFuzzer flags, one a line, in tests/fuzz/<target>.options;
# its own environment, NAME=value a line, in tests/fuzz/<target>.env (a
# sanitizer's *_OPTIONS are added to those already set).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=build-fuzz
JOBS=${KELVARA_JOBS:-$(nproc)}
LAUNCHER=()
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$OUT" -DCMAKE_BUILD_TYPE=Debug -DKELVARA_FUZZ=ON -DKELVARA_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${LAUNCHER[@]}" >/dev/null
cmake --build "$OUT" --target kelvara_fuzzers -j "$JOBS" >"$OUT/build.log" 2>&1 || {
  cat "$OUT/build.log"
  exit 1
}

TARGETS=()
for source in tests/fuzz/*Fuzzer.cpp; do
  TARGETS+=("$(basename "$source" .cpp)")
done
# Inputs reach past the 16 KB line limit of the settings files; memory and
# time per input are bounded so that a file that makes the start slow or
# large is found, not just one that crashes it.
OPTIONS=(-max_len=65536 -rss_limit_mb=1536 -timeout=25)

# The flags for one target: the common ones, then its own.
flags() {
  FLAGS=("${OPTIONS[@]}")
  if [ -f "tests/fuzz/$1.options" ]; then
    while read -r flag; do
      if [ -n "$flag" ]; then
        FLAGS+=("$flag")
      fi
    done <"tests/fuzz/$1.options"
  fi
}

# The environment for one target.
environment() {
  ENVIRONMENT=(env)
  if [ -f "tests/fuzz/$1.env" ]; then
    while IFS='=' read -r name value; do
      if [ -n "$name" ]; then
        if [[ "$name" == *_OPTIONS ]] && [ -n "${!name:-}" ]; then
          value="${!name}:$value"
        fi
        ENVIRONMENT+=("$name=$value")
      fi
    done <"tests/fuzz/$1.env"
  fi
}

# Copies a target's seeds into a corpus folder (libFuzzer writes new inputs
# into the folders it is given; the seeds in the repository stay as they are).
seed() {
  mkdir -p "$2"
  if [ -d "tests/fuzz/seeds/$1" ]; then
    cp -n "tests/fuzz/seeds/$1"/* "$2"/ 2>/dev/null || true
  fi
}

if [ "${1:-}" = "long" ]; then
  seconds=${2:-3600}
  for target in "${TARGETS[@]}"; do
    if [ -n "${3:-}" ] && [ "$3" != "$target" ]; then
      continue
    fi
    echo "== fuzzing $target for $seconds s"
    seed "$target" "$OUT/corpus/$target"
    flags "$target"
    environment "$target"
    "${ENVIRONMENT[@]}" "$OUT/tests/fuzz/$target" "${FLAGS[@]}" -max_total_time="$seconds" "$OUT/corpus/$target"
  done
  exit 0
fi

# The short run: a fixed seed and a time limit keep it brief; its corpus
# starts afresh every time.
status=0
for target in "${TARGETS[@]}"; do
  corpus="$OUT/short/$target"
  rm -rf "$corpus"
  seed "$target" "$corpus"
  flags "$target"
  environment "$target"
  if "${ENVIRONMENT[@]}" "$OUT/tests/fuzz/$target" "${FLAGS[@]}" -seed=1 -max_total_time=20 "$corpus" \
      >"$OUT/short-$target.log" 2>&1; then
    echo "$target: $(grep -E '^(#[0-9]+|Done)' "$OUT/short-$target.log" | tail -n 1)"
  else
    cat "$OUT/short-$target.log"
    echo "$target: FAILED (log in $OUT/short-$target.log)"
    status=1
  fi
done
exit $status
